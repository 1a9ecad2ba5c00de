// The options items of keeping and resetting the data, run through the main window.
#include "app/keyboard_window.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "records/data_windows.h"
#include "records/records.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

using namespace keyrova;

namespace {

// A file that cannot be opened gives an empty array, not a failure, so a wrong fixture path shows
// itself only later, once the window loads what was written from it.
QByteArray readFile(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the modal dialog that opens next.
template <typename Dialog> void whenShown(std::function<void(Dialog &)> act)
{
    // The timer is set before the dialog exists and fires inside the dialog's own event loop, so
    // this has to be called ahead of the trigger that opens it. If the active modal widget is of
    // another type, nothing is done to it.
    QTimer::singleShot(0, [act] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget()))
            act(*dialog);
    });
}

class DataMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write(QStringLiteral("AppData/nomal.dat"), readFile(KEYROVA_TEST_NOMAL));
        dir.write(QStringLiteral("AppData/RightOne.dat"), readFile(KEYROVA_TEST_RIGHTONE));
        session.platform = fake.platform();
        session.env.windowsFamily = keyrova::platform::WindowsFamily::Family95;
        session.env.appDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("AppData")));
        session.data.UserMaxNo = 3;
        for (int m = 0; m < 2; ++m) {
            session.data.UserName[m] = QStringLiteral("Member%1").arg(m);
            session.data.UserEntered[m] = true;
        }
        // These values differ from what the clearing test expects afterwards, so a reset that did
        // nothing cannot pass. Member 1 is made current, and member 0 stays as the one who must
        // not change.
        session.data.CourseKind.fill(2);
        session.data.TrainingPattern.fill(QStringLiteral("FSS"));
        session.data.HomePositionNo[1] = 1;
        session.data.UserNo = 1;
        // This writes session.data as it stands, so the members and their choices have to be
        // filled in above.
        ASSERT_TRUE(records::saveSettingsFile(session.folders(), session.data).ok());
        dir.write(QStringLiteral("AppData/filename.dat"), QByteArray("\r\n"));
        window = std::make_unique<app::KeyboardWindow>(session);
        ASSERT_TRUE(window->load());
    }

    // Members are destroyed from the last up: the window goes first, while the session it works
    // on, the fake platform and the folder still exist.
    keyrova::testing::TempDir dir;
    platform::FakePlatform fake;
    app::Session session;
    std::unique_ptr<app::KeyboardWindow> window;
};

// The weak-key items come after these, at the very end.
TEST_F(DataMenus, TheOptionsMenuGoesOnWithClearingHomePositionAndVersion)
{
    QStringList names;
    for (const QAction *item :
        window->menus().menuWithItems(QStringLiteral("mnuOption"))->actions())
        names << item->objectName();
    const qsizetype clearing = names.indexOf(QStringLiteral("mnuRenshuDataClear"));
    // An absent item gives -1, which must stop the test before it is used as a start position
    // below.
    ASSERT_GE(clearing, 0);
    EXPECT_EQ(names.mid(clearing, 3),
        QStringList({ "mnuRenshuDataClear", "mnuHomePositionChoice", "mnuVersion" }));
    EXPECT_EQ(window->menus().action(QStringLiteral("mnuVersion"))->text(),
        QStringLiteral("バージョン情報(&J&ﾏ)"));
}

TEST_F(DataMenus, ClearingResetsTheMembersSpellingsHomePositionAndRecords)
{
    // Member 1 chose another spelling for the first kana that has one.
    int kana = 1;
    while (session.romajiTable.choices(kana).size() < 2)
        ++kana;
    ASSERT_TRUE(session.romajiTable.chooseSpelling(kana, 2));
    // The second spelling is stored for member 1 as well, so the reset has to change the file and
    // not only the table in memory.
    ASSERT_TRUE(session.romajiSettings.saveRomajiSettings(session.romajiLocation(), 1).ok());
    QByteArray history;
    // Each record is 21 bytes, the member number and 20 more. The three make 63 bytes; dropping
    // member 1's, which lies between the others, leaves 42.
    for (int member : { 0, 1, 0 })
        history.append(QByteArray(1, char(member)) + QByteArray(20, '\x01'));
    dir.write(QStringLiteral("AppData/Strok.dat"), history);

    whenShown<records::DataClearDialog>([](records::DataClearDialog &d) { d.clickClear(); });
    window->menus().action(QStringLiteral("mnuRenshuDataClear"))->trigger();

    EXPECT_EQ(fake.messages->requests().size(), 1); // the question, answered OK
    EXPECT_EQ(dir.read(QStringLiteral("AppData/Strok.dat")).size(), 42);
    EXPECT_EQ(session.romajiTable.shownChoice(kana), 1);
    romaji::RomajiTable stored;
    romaji::RomajiSettings reread(stored);
    // The fresh table is first moved to choice 2, so only a load that really brings back the first
    // spelling can give 1 below.
    stored.chooseSpelling(kana, 2);
    reread.loadRomajiSettings(session.romajiLocation(), 1);
    EXPECT_EQ(stored.shownChoice(kana), 1); // the reset outlasts a new start
    EXPECT_EQ(session.data.HomePositionNo[1], 0);
    EXPECT_EQ(window->keyboardPictureNo(), 100);
    // Member 0 keeps the pattern from the setup; only the current member's is put back.
    EXPECT_EQ(session.data.TrainingPattern[0], QStringLiteral("FSS"));
    EXPECT_EQ(session.data.TrainingPattern[1], QStringLiteral("FFS"));
    EXPECT_EQ(session.data.UserNo, 1);
}

TEST_F(DataMenus, TheVersionWindowShowsTheProgramsVersion)
{
    QString shown;
    whenShown<records::VersionWindow>([&shown](records::VersionWindow &w) {
        shown = w.findChild<QLabel *>(QStringLiteral("VersionLabel"))->text();
        // Closing the window lets the trigger below return. The label is copied out before that,
        // and if no window came up the text stays empty and the check fails.
        w.reject();
    });
    window->menus().action(QStringLiteral("mnuVersion"))->trigger();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Version  3.2"))) << shown.toStdString();
}

} // namespace
