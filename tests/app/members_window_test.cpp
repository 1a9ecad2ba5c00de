// The main window's member list and the settings items of its options menu.
#include "app/keyboard_window.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace keyrova;
using platform::Answer;

namespace {

// Acts on a dialog once it is shown (the dialogs are modal).
class OnShow : public QObject {
public:
    // The filter goes on the application, not on a dialog, because the dialogs are created inside
    // the code under test and there is nothing to attach to beforehand. They are recognised by
    // object name when their Show event passes.
    OnShow(QString name, std::function<void(QDialog *)> act)
        : name_(std::move(name))
        , act_(std::move(act))
    {
        qApp->installEventFilter(this);
    }
    ~OnShow() override { qApp->removeEventFilter(this); }
    int shown = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && event->type() == QEvent::Show && watched->objectName() == name_) {
            ++shown;
            // Show arrives before the dialog is waiting for its result, so the action is queued
            // and runs from the event loop that the modal dialog spins. With the dialog as
            // context, the call is dropped if the dialog is destroyed first.
            QTimer::singleShot(0, dialog, [this, dialog] { act_(dialog); });
        }
        return false;
    }

private:
    QString name_;
    std::function<void(QDialog *)> act_;
};

class MembersWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write(QStringLiteral("AppData/nomal.dat"), readFile(KEYROVA_TEST_NOMAL));
        dir.write(QStringLiteral("AppData/RightOne.dat"), readFile(KEYROVA_TEST_RIGHTONE));
        session.platform = fake.platform();
        session.env.windowsFamily = keyrova::platform::WindowsFamily::Family95;
        session.env.appDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("AppData")));
        session.env.userDataFolder = session.env.appDataFolder;
        session.data.UserMaxNo = 3;
        session.data.UserName[0] = QStringLiteral("Taro");
        session.data.UserName[1] = QStringLiteral("Hana");
        session.data.UserEntered[0] = session.data.UserEntered[1] = true;
        session.data.CourseKind.fill(2);
        session.data.CourseKind[1] = 0;
        session.data.HomePositionAsk.fill(false);
        session.data.TrainingPattern.fill(QStringLiteral("FFS"));
        session.data.TrainingPattern[1] = QStringLiteral("S");
        session.data.FingerSpeed.fill(60);
        window = std::make_unique<app::KeyboardWindow>(session);
        ASSERT_TRUE(window->load());
        window->show();
        window->activateWindow();
        QApplication::processEvents();
        list = window->findChild<QComboBox *>(QStringLiteral("Combo1"));
        ASSERT_NE(list, nullptr);
    }

    // A file that cannot be opened gives empty bytes, so a wrong path surfaces later, when the
    // window loads its data.
    static QByteArray readFile(const char *path)
    {
        QFile file(QString::fromLocal8Bit(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void openList() { window->menus().action(QStringLiteral("UserChange"))->trigger(); }

    keyrova::testing::TempDir dir;
    platform::FakePlatform fake;
    app::Session session;
    std::unique_ptr<app::KeyboardWindow> window;
    QComboBox *list = nullptr;
};

} // namespace

TEST_F(MembersWindow, ListOffersEveryMemberAndTheSameOneChangesNothing)
{
    EXPECT_TRUE(window->menus().isVisible(QStringLiteral("UserChange")));
    openList();
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->currentText(), QStringLiteral("1=Taro"));
    // Emitting the signal stands in for the learner's choice; the row travels as the argument. Row
    // 0 is already the current member, so no question may be asked.
    emit list->activated(0);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(session.data.UserNo, 0);
    EXPECT_TRUE(fake.messages->requests().isEmpty());
}

TEST_F(MembersWindow, ChangeBringsTheMembersCourseSetCaptionAndPattern)
{
    openList();
    fake.messages->queueAnswer(Answer::Ok);
    emit list->activated(1);
    ASSERT_EQ(fake.messages->requests().size(), 1);
    EXPECT_EQ(fake.messages->requests()[0].text, QStringLiteral("Hanaさんの練習に変更します。"));
    EXPECT_EQ(session.data.UserNo, 1);
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("    Hana")));
    EXPECT_TRUE(window->menus().isVisible(QStringLiteral("mnuAlphSpeedup"))); // Hana's set
    EXPECT_EQ(window->engine().pattern().SavedTrainingPattern, QStringLiteral("S"));

    // Cancelling the change keeps Hana.
    openList();
    fake.messages->queueAnswer(Answer::Cancel);
    emit list->activated(0);
    EXPECT_EQ(session.data.UserNo, 1);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("    Hana")));
}

// While "…さんの練習に変更します。" is open the window still shows the member before the
// change: the caption and the course-set menus change once the learner has answered OK,
// also when the new member's name was just entered.
TEST_F(MembersWindow, TheCaptionChangesOnceTheChangeIsConfirmed)
{
    struct Case {
        int slot;
        QString name;
        Answer change; // the answer to the change message
        const char *speedMenu; // of the course set shown afterwards
    };
    const Case cases[] = {
        { 1, QStringLiteral("Hana"), Answer::Ok, "mnuAlphSpeedup" }, // entered, alphabet
        { 2, QStringLiteral("Jiro"), Answer::Ok, "mnuKanaSpeedup" }, // named first, kana
        { 3, QStringLiteral("Saburo"), Answer::Cancel, "mnuRoMaJiSpeedUp" }, // Taro stays
    };
    session.data.CourseKind[2] = session.data.CourseKind[3] = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        session.data.UserNo = 0;
        window->activate(); // Taro, romaji
        QString captionDuringMessage;
        bool romajiMenusDuringMessage = false;
        fake.messages->onShow = [&](const platform::MessageRequest &request) {
            if (request.text.endsWith(QStringLiteral("さんの練習に変更します。"))) {
                captionDuringMessage = window->windowTitle();
                romajiMenusDuringMessage
                    = window->menus().isVisible(QStringLiteral("mnuRoMaJiSpeedUp"));
            }
        };
        OnShow nameDialog(QStringLiteral("UserNameInputForm"), [&c](QDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(c.name);
            dialog->findChild<QPushButton *>(QStringLiteral("Command2"))->click(); // ＯＫ
        });
        openList();
        if (!session.data.UserEntered[c.slot]) {
            fake.messages->queueAnswer(Answer::Ok); // to the notice of a new member
            fake.messages->queueAnswer(Answer::Ok); // to the question whether the name is right
        }
        fake.messages->queueAnswer(c.change);
        emit list->activated(c.slot);
        fake.messages->onShow = nullptr;
        EXPECT_TRUE(captionDuringMessage.endsWith(QStringLiteral("    Taro")))
            << captionDuringMessage.toStdString();
        EXPECT_TRUE(romajiMenusDuringMessage);
        const QString shown = c.change == Answer::Ok ? c.name : QStringLiteral("Taro");
        EXPECT_EQ(session.data.UserName[session.data.UserNo], shown);
        EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("    ") + shown));
        EXPECT_TRUE(window->menus().isVisible(QString::fromLatin1(c.speedMenu)));
    }
}

TEST_F(MembersWindow, NewMemberCancelledShowsNoChangeMessage)
{
    openList();
    fake.messages->queueAnswer(Answer::Ok); // to the name dialog
    // The watcher must exist before the row is chosen: the emit returns only after the modal name
    // dialog has closed.
    OnShow cancelName(QStringLiteral("UserNameInputForm"), [](QDialog *dialog) {
        dialog->reject(); // Cancel with an empty box
    });
    emit list->activated(2);
    EXPECT_EQ(cancelName.shown, 1);
    EXPECT_EQ(session.data.UserNo, 0);
    ASSERT_EQ(fake.messages->requests().size(), 1); // only the notice for a new member
    EXPECT_FALSE(session.data.UserEntered[2]);
}

TEST_F(MembersWindow, EachSettingsDialogReopensTheCourseMenu)
{
    session.data.CourseKind[0] = 0;
    window->activate(); // the alphabet set
    window->startPositionCourse(QStringLiteral("alphSFHK")); // its menu keys: "%P{right}"
    for (const char *item : { "mnuVoiceOnOff", "SetUbiMoveSpeed", "TrainingPatan" }) {
        SCOPED_TRACE(item);
        const QString names[]
            = { "SoundControlForm", "FormSetAdviseTiming", "FormInputTrainingPatan" };
        int shown = 0;
        std::vector<std::unique_ptr<OnShow>> watches;
        for (const QString &name : names) {
            watches.push_back(std::make_unique<OnShow>(name, [&shown](QDialog *dialog) {
                ++shown;
                dialog->reject();
            }));
        }
        window->menus().action(QString::fromLatin1(item))->trigger();
        EXPECT_EQ(shown, 1);
        QApplication::processEvents();
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->activeAction(), nullptr);
        EXPECT_EQ(popup->activeAction()->objectName(), QStringLiteral("alphSFHK"));
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
    }
}

// A learner who once left the pattern dialog with a click on Cancel finds it as at its first
// opening: the same focus and "ＯＫ" the default, so Enter in the pattern box keeps the
// typed pattern.
TEST_F(MembersWindow, APatternDialogCancelledOnceOpensAsTheFirstTime)
{
    const auto click = [](QWidget *button) {
        const QPointF at = QRectF(button->rect()).center();
        for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent event(type, at, button->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(button, &event);
        }
    };
    const auto openPatternDialog = [this] {
        window->menus().action(QStringLiteral("TrainingPatan"))->trigger();
        QApplication::processEvents();
        while (QWidget *open = QApplication::activePopupWidget())
            open->close(); // the course menu the dialog reopens
    };
    // Where each opening puts the keys at once, and its default button.
    QStringList openings;
    OnShow dialogs(QStringLiteral("FormInputTrainingPatan"), [&](QDialog *dialog) {
        QString state = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        for (auto *button : dialog->findChildren<QPushButton *>()) {
            if (button->isDefault())
                state += QStringLiteral(" default ") + button->text();
        }
        openings << state;
        if (dialogs.shown == 1) {
            click(dialog->findChild<QPushButton *>(QStringLiteral("Command2"))); // ｷｬﾝｾﾙ
            return;
        }
        QApplication::processEvents(); // the dialog puts the focus into the pattern box
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("Text1"));
        box->clear();
        for (const char *typed : { "s", "s", "\r" }) {
            const QString text = QString::fromLatin1(typed);
            QKeyEvent press(QEvent::KeyPress,
                text == QStringLiteral("s") ? Qt::Key_S : Qt::Key_Return, Qt::NoModifier, text);
            QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
        }
        if (dialog->isVisible())
            dialog->reject(); // Enter did not close it: the pattern check below fails
    });
    openPatternDialog();
    EXPECT_EQ(session.data.TrainingPattern[0], QStringLiteral("FFS"));
    openPatternDialog();
    ASSERT_EQ(openings.size(), 2);
    EXPECT_EQ(openings[1].toStdString(), openings[0].toStdString());
    EXPECT_TRUE(openings[0].endsWith(QStringLiteral(" default ＯＫ"))) << openings[0].toStdString();
    EXPECT_EQ(session.data.TrainingPattern[0], QStringLiteral("SS"));
    EXPECT_EQ(window->engine().pattern().SavedTrainingPattern, QStringLiteral("SS"));
}

TEST(MembersWindowNt, ListIsHiddenOnAPerUserLogin)
{
    platform::FakePlatform fake;
    app::Session session;
    session.platform = fake.platform();
    session.env.windowsFamily = keyrova::platform::WindowsFamily::Nt;
    app::KeyboardWindow window(session);
    ASSERT_TRUE(window.load());
    EXPECT_FALSE(window.menus().isVisible(QStringLiteral("UserChange")));
}
