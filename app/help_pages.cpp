/*
 * Finds the help page for a window and lets F1 open the help while a modal window is in front. A
 * widget is traced to its top-level window, whose name is looked up in a fixed table, and the page
 * found can then be joined to the help file's name. The event filter chooses no page itself: it
 * only runs the function it was given.
 */
#include "app/help_pages.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QWidget>

namespace keyrova::app {

QString helpPageForWindow(const QString &windowName)
{
    // objectNames of the windows, and class names for windows that carry none.
    static const QHash<QString, QString> pages {
        { QStringLiteral("FormKeyboard"), QStringLiteral("main_window.html") },
        { QStringLiteral("UserNameInputForm"), QStringLiteral("name_entry.html") },
        { QStringLiteral("CouseSeting"), QStringLiteral("course_kind.html") },
        { QStringLiteral("HomePositionChice"), QStringLiteral("home_position.html") },
        { QStringLiteral("RomajiKanaTebleChenge"), QStringLiteral("romaji_spelling.html") },
        { QStringLiteral("Resultform"), QStringLiteral("result.html") },
        { QStringLiteral("Graph"), QStringLiteral("graph.html") },
        { QStringLiteral("MondaiGetfromFile"), QStringLiteral("practice_file.html") },
        { QStringLiteral("FileToMenu"), QStringLiteral("practice_file_menu.html") },
        { QStringLiteral("SoundControlForm"), QStringLiteral("sound.html") },
        { QStringLiteral("FormSetAdviseTiming"), QStringLiteral("finger_speed.html") },
        { QStringLiteral("FormInputTrainingPatan"), QStringLiteral("training_pattern.html") },
        { QStringLiteral("DataClear"), QStringLiteral("data_clear.html") },
        { QStringLiteral("frmVersion"), QStringLiteral("version.html") },
        { QStringLiteral("BackupModeChoice"), QStringLiteral("data_transfer.html") },
        { QStringLiteral("DataFileReardWrite"), QStringLiteral("data_transfer.html") },
        { QStringLiteral("RomajiBasicMenu"), QStringLiteral("romaji_basic_menu.html") },
        { QStringLiteral("WeakKeysWindow"), QStringLiteral("weak_keys.html") },
        { QStringLiteral("ChartWindow"), QStringLiteral("chart.html") },
    };
    // The match is exact, including case, and an empty name ends at the index too.
    return pages.value(windowName, QStringLiteral("index.html"));
}

QString helpPageForWidget(const QWidget *widget)
{
    if (widget == nullptr)
        return helpPageForWindow(QString());
    const QWidget *window = widget->window();
    // A class name loses its namespaces, because the table holds bare names: a class
    // keyrova::app::ChartWindow would be looked up as ChartWindow.
    const QString name = window->objectName().isEmpty()
        ? QString::fromLatin1(window->metaObject()->className()).section(QLatin1String("::"), -1)
        : window->objectName();
    return helpPageForWindow(name);
}

const QWidget *windowInFront(const QWidget *fallback)
{
    // The modal window is asked for first, so it wins even if another window counts as active.
    if (const QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (const QWidget *active = QApplication::activeWindow())
        return active;
    return fallback;
}

QString helpFileWithPage(const QString &helpFile, const QString &page)
{
    return helpFile + QStringLiteral("::/") + page;
}

HelpKeyInModalWindows::HelpKeyInModalWindows(std::function<void()> openHelp, QObject *owner)
    : QObject(owner)
    , openHelp_(std::move(openHelp))
{
    // Installed on the application, the filter sees the events of every widget, which is why
    // eventFilter tests the event type first.
    qApp->installEventFilter(this);
}

HelpKeyInModalWindows::~HelpKeyInModalWindows()
{
    qApp->removeEventFilter(this);
}

bool HelpKeyInModalWindows::eventFilter(QObject *watched, QEvent *event)
{
    // The key comes to the widget with the focus in the modal window; a press held down
    // repeats, and only the first opens the help.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && QApplication::activeModalWidget() != nullptr) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        // The keypad flag is masked out, so it does not matter; F1 with Shift, Ctrl or Alt is not
        // taken and goes on to the widget.
        if (key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == 0) {
            if (!key->isAutoRepeat())
                openHelp_();
            // Repeats are swallowed as well, so a held F1 does not reach the dialog.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace keyrova::app
