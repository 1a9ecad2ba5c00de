// From a click on an options-menu item to its dialog being shown, in the real main window on
// fake platform services: the menu handler, the dialog's construction and its opening
// (values read, controls set). The member list is timed from its menu click to the list
// being shown. Target: every dialog within 50 ms. Runs on the offscreen platform; with
// KEYROVA_BENCH_ON_X=1 on the X display of $DISPLAY.
#include "app/keyboard_window.h"
#include "courses/menu_tree.h"
#include "platform/fake_platform.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace keyrova;

namespace {

// Notes when a window with the given object name is shown, and closes it again.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(QString name)
        : name_(std::move(name))
    {
        qApp->installEventFilter(this);
    }
    ~ShowWatch() override { qApp->removeEventFilter(this); }

    QElapsedTimer clock;
    qint64 shownAtNs = -1;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == name_ && shownAtNs < 0) {
            shownAtNs = clock.nsecsElapsed();
            if (auto *dialog = qobject_cast<QDialog *>(watched))
                QTimer::singleShot(0, dialog, &QDialog::reject);
        }
        return false;
    }

private:
    QString name_;
};

struct Window {
    Window()
    {
        session.platform = fake.platform();
        session.env.windowsFamily = keyrova::platform::WindowsFamily::Family95;
        session.data.UserMaxNo = 3;
        session.data.UserName[0] = QStringLiteral("Ken");
        session.data.UserEntered[0] = true;
        session.data.CourseKind.fill(2);
        session.data.FingerSpeed.fill(60);
        session.data.TrainingPattern.fill(QStringLiteral("FFS"));
        form = std::make_unique<app::KeyboardWindow>(session);
        form->load();
        form->show();
        form->stopGuidance();
    }
    platform::FakePlatform fake;
    app::Session session;
    std::unique_ptr<app::KeyboardWindow> form;
};

// Clicks the item and returns the time until the named window was shown (-1: never).
qint64 timeToShow(Window &window, const char *item, const char *shown)
{
    ShowWatch watch { QString::fromLatin1(shown) };
    watch.clock.start();
    window.form->menus().action(QString::fromLatin1(item))->trigger();
    return watch.shownAtNs;
}

void BM_MenuItemToDialog(benchmark::State &state, const char *item, const char *shown)
{
    Window window;
    for (auto _ : state) {
        const qint64 ns = timeToShow(window, item, shown);
        if (ns < 0) {
            state.SkipWithError("the dialog was not shown");
            return;
        }
        state.SetIterationTime(double(ns) / 1e9);
        QCoreApplication::processEvents();
    }
}

// The training-pattern dialog is made at its first opening and kept afterwards.
void BM_FirstTrainingPatternDialog(benchmark::State &state)
{
    for (auto _ : state) {
        Window window;
        const qint64 ns = timeToShow(window, "TrainingPatan", "FormInputTrainingPatan");
        if (ns < 0) {
            state.SkipWithError("the dialog was not shown");
            return;
        }
        state.SetIterationTime(double(ns) / 1e9);
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_MenuItemToDialog, SoundControlForm, "mnuVoiceOnOff", "SoundControlForm")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    BM_MenuItemToDialog, FormSetAdviseTiming, "SetUbiMoveSpeed", "FormSetAdviseTiming")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    BM_MenuItemToDialog, FormInputTrainingPatan, "TrainingPatan", "FormInputTrainingPatan")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MenuItemToDialog, MemberList, "UserChange", "Combo1")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstTrainingPatternDialog)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("KEYROVA_BENCH_ON_X")) // else the display of $DISPLAY
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
