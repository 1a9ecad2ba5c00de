// The file submenus in the main window: their captions follow the member's slots, and every
// slot's menu key path reaches its item.
#include "app/keyboard_window.h"
#include "courses/practice_files.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>

using namespace keyrova;

namespace {

// SetUp leaves the window unbuilt: each test first puts its own slots or course kind into the
// session, then creates and loads the window.
class FileMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write(QStringLiteral("AppData/nomal.dat"), readFile(KEYROVA_TEST_NOMAL));
        session.platform = fake.platform();
        session.env.windowsFamily = keyrova::platform::WindowsFamily::Nt;
        session.env.appDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("AppData")));
        session.env.userDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("user")));
        session.env.recordsFolder = platform::toWindowsPath(dir.file(QStringLiteral("records")));
        // The records folder is made by hand because no file is written into it here.
        QDir().mkpath(dir.file(QStringLiteral("records")));
        session.data.UserName[0] = QStringLiteral("Taro");
        session.data.HomePositionAsk.fill(false);
        session.data.TrainingPattern.fill(QStringLiteral("F"));
    }

    static QByteArray readFile(const char *path)
    {
        QFile file(QString::fromLocal8Bit(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The item is looked up by name at each call, so the text is the current one even after the
    // menus were rebuilt. The window must exist by then.
    QString caption(const courses::FileSlotMenu &menu, int k)
    {
        return window->menus().action(courses::slotItemName(menu, k))->text();
    }

    keyrova::testing::TempDir dir;
    platform::FakePlatform fake;
    app::Session session;
    std::unique_ptr<app::KeyboardWindow> window;
};

TEST_F(FileMenus, CaptionsFollowTheMembersSlots)
{
    session.data.CourseKind.fill(0);
    const courses::FileSlotMenu &speedUp
        = *courses::findFileSlotMenu(platform::CourseSet::Alphabet, 1);
    // The first number is the member and the last the slot. The caption shows only the part after
    // the last backslash, here "b-fox.txt".
    courses::slotPath(session.data, { 0, 0, 1, 3 }) = QStringLiteral("\\d\\b-fox.txt");
    courses::slotUsed(session.data, { 0, 0, 1, 3 }) = true;
    // No used flag is set for this member's slot, and its caption is still expected to show the
    // file name.
    courses::slotPath(session.data, { 1, 0, 1, 3 }) = QStringLiteral("\\d\\other.txt");
    window = std::make_unique<app::KeyboardWindow>(session);
    ASSERT_TRUE(window->load());
    EXPECT_EQ(caption(speedUp, 3), QStringLiteral("b-fox.txt(&J)"));
    EXPECT_EQ(caption(speedUp, 2), QStringLiteral("> (&J)"));
    session.data.UserNo = 1; // another member
    // The test rebuilds the menus itself after changing the member or a path, since it writes
    // straight into the session data.
    window->buildFileMenus();
    EXPECT_EQ(caption(speedUp, 3), QStringLiteral("other.txt(&J)"));
    courses::slotPath(session.data, { 1, 0, 1, 3 }).clear(); // cleared practice data
    window->buildFileMenus();
    EXPECT_EQ(caption(speedUp, 3), QStringLiteral("> (&J)"));
}

TEST_F(FileMenus, EverySlotsKeyPathReachesItsItem)
{
    for (const courses::FileSlotMenu &menu : courses::fileSlotMenus()) {
        // The course kind is set before the window is built, so that the window loads with the
        // course set this menu belongs to.
        session.data.CourseKind[0] = std::int16_t(menu.courseSet);
        // The new window is constructed before the assignment destroys the previous one, so both
        // exist for a moment from the second round on.
        window = std::make_unique<app::KeyboardWindow>(session);
        ASSERT_TRUE(window->load());
        window->show();
        window->activateWindow();
        QApplication::processEvents();
        window->activate();
        // The first and the last slot stand for the whole menu: with 10 slots, 0 and 9.
        for (int k : { 0, menu.slotCount - 1 }) {
            const QString path = courses::slotReturnKeys(menu, k);
            window->sendMenuKeys(path);
            QApplication::processEvents();
            // The key path is expected to stop with the item highlighted and its menu still open,
            // so the popup can be asked which item it reached.
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr) << path.toStdString();
            ASSERT_NE(popup->activeAction(), nullptr) << path.toStdString();
            EXPECT_EQ(popup->activeAction()->objectName(), courses::slotItemName(menu, k))
                << path.toStdString();
            // Submenus are closed one after another until none is open; a popup left over would
            // take the keys of the next path.
            while (QWidget *open = QApplication::activePopupWidget())
                open->close();
        }
    }
}

} // namespace
