/*
 * Exercises the desktop side of the platform layer: message boxes, help and text files, window
 * focus, display server rules and sound, then the fakes that stand in for these services and the
 * real Linux set. Widget tests drive Qt's event loop by hand, because activation, queued clicks
 * and the sound module's answer arrive only while events are processed. File tests work in a
 * temporary folder and convert its paths to the backslash form that the services take. The sound
 * tests follow one order: create the output, start it, wait for its answer, then play.
 */
#include "platform/display_server.h"
#include "platform/fake_platform.h"
#include "platform/qt_desktop.h"
#include "platform/qt_message_boxes.h"
#include "platform/sound_module.h"
#include "platform/winpath.h"
#include "resources/sound/sound_clips.h"
#include "tests/support/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace keyrova::platform;

TEST(MessageBoxes, JapaneseButtonsInWindowsOrder)
{
    // `dismissed` is the answer when the box goes away without a click: the negative choice where
    // there is one, and OK for a box with only that button.
    struct Case {
        Buttons buttons;
        QStringList texts;
        Answer dismissed;
    };
    const Case cases[] = {
        { Buttons::Ok, { QStringLiteral("OK") }, Answer::Ok },
        { Buttons::OkCancel, { QStringLiteral("OK"), QStringLiteral("キャンセル") },
            Answer::Cancel },
        { Buttons::YesNo, { QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)") },
            Answer::No },
        { Buttons::RetryCancel, { QStringLiteral("再試行(&R)"), QStringLiteral("キャンセル") },
            Answer::Cancel },
    };
    for (const Case &c : cases) {
        const auto box
            = buildMessageBox({ QStringLiteral("本文"), {}, c.buttons, Icon::None }, nullptr);
        const QList<QAbstractButton *> buttons = box->buttons();
        QStringList texts;
        // The order of the texts is read from buttonChoices; the box itself is then checked for
        // the number of its buttons and for the first text being its default.
        for (const ButtonChoice &choice : buttonChoices(c.buttons))
            texts << choice.text;
        EXPECT_EQ(texts, c.texts);
        ASSERT_EQ(buttons.size(), c.texts.size());
        EXPECT_EQ(box->defaultButton()->text(), c.texts.first());
        // The box was never run, so no button has been clicked and answerOf has to fall back to
        // the dismissed answer.
        EXPECT_EQ(answerOf(*box, c.buttons), c.dismissed); // closed without a button
        EXPECT_EQ(dismissAnswer(c.buttons), c.dismissed);
    }
}

TEST(MessageBoxes, TitleIconModalityAndTheClickedAnswer)
{
    // The empty title stands for the program's own name, and the CR LF pair must become one line
    // break, not two.
    MessageRequest request { QStringLiteral("一行目\r\n二行目"), {}, Buttons::RetryCancel,
        Icon::Critical };
    auto box = buildMessageBox(request, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Keyrova"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->text(), QStringLiteral("一行目\n二行目"));

    // Clicking 再試行 while the box runs answers Retry.
    QMetaObject::invokeMethod(
        box.get(),
        [&] {
            // This runs from the queue once exec() has started its event loop; a direct click here
            // would come before the box was running. The button is found by its text, so the label
            // must match the one in buttonChoices exactly.
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == QStringLiteral("再試行(&R)"))
                    button->click();
            }
        },
        Qt::QueuedConnection);
    // Returns only after the queued click has closed the box, which also keeps the captured
    // references valid while the lambda runs.
    box->exec();
    EXPECT_EQ(answerOf(*box, request.buttons), Answer::Retry);

    // The same request is used again with only the title and icon changed; a title that is given
    // replaces the default one, and Exclamation maps to Qt's Warning icon.
    request.title = QStringLiteral("確認");
    request.icon = Icon::Exclamation;
    box = buildMessageBox(request, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("確認"));
    EXPECT_EQ(box->icon(), QMessageBox::Warning);

    request.text
        = QStringLiteral("書き込みが出来ません。\r外してください。"); // a lone CR breaks too
    EXPECT_EQ(buildMessageBox(request, nullptr)->text(),
        QStringLiteral("書き込みが出来ません。\n外してください。"));
}

// Whatever help-file name the program uses, the help is the one folder installed beside the
// program's data.
TEST(HelpPages, EveryHelpFileNameOpensTheOneHelpFolderBesideTheProgram)
{
    // The help path is derived from the program folder alone: /opt/keyrova/bin leads to its
    // sibling /opt/keyrova/share/keyrova, and help/index.html is added to that.
    const QString bin = QStringLiteral("/opt/keyrova/bin");
    const QString help = QStringLiteral("/opt/keyrova/share/keyrova/help/index.html");
    EXPECT_EQ(
        helpPageFor(QStringLiteral("\\opt\\keyrova\\bin\\KeyrovaH\\keyrovaH.chm"), bin), help);
    EXPECT_EQ(helpPageFor(QStringLiteral("KeyrovaHS\\keyrovaHS.chm"), bin), help);
    EXPECT_EQ(helpPageFor(QStringLiteral("KeyrovaHP.chm"), bin), help);
    EXPECT_EQ(helpPageFor(QStringLiteral("..\\x.chm"), bin), help); // the name picks no folder
    // A name without a file part, whether empty or just a separator, gives no page at all instead
    // of the usual one.
    EXPECT_EQ(helpPageFor(QString(), bin), QString());
    EXPECT_EQ(helpPageFor(QStringLiteral("\\"), bin), QString());
    EXPECT_EQ(programDataDir(bin), QStringLiteral("/opt/keyrova/share/keyrova"));
}

TEST(TextEditor, OnlyPlainTextFilesAreHandedToTheDesktop)
{
    keyrova::testing::TempDir dir;
    dir.write(QStringLiteral("renshu.txt"), "abc\r\n");
    dir.write(QStringLiteral("new.txt"), QByteArray());
    // This is readable text too, but it is a launcher that the desktop could run instead of
    // showing, so being text is not enough to pass.
    dir.write(QStringLiteral("run.desktop"), "[Desktop Entry]\nType=Application\nExec=xterm\n");
    dir.write(QStringLiteral("run.txt"), "#!/bin/sh\necho hi\n");
    // The name ends in .txt like the accepted files; the execute permission set here and the
    // script line make this one something that could be run.
    QFile::setPermissions(dir.file(QStringLiteral("run.txt")),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(isEditableTextFile(dir.file(QStringLiteral("renshu.txt"))));
    // An empty file counts as editable, so a practice file that was just created can be opened.
    EXPECT_TRUE(isEditableTextFile(dir.file(QStringLiteral("new.txt"))));
    EXPECT_FALSE(isEditableTextFile(dir.file(QStringLiteral("run.desktop"))));
    EXPECT_FALSE(isEditableTextFile(dir.file(QStringLiteral("run.txt"))));
    EXPECT_FALSE(isEditableTextFile(dir.path()));
    EXPECT_FALSE(isEditableTextFile(dir.file(QStringLiteral("missing.txt"))));
    QtDesktop desktop(dir.path());
    // openTextEditor takes a backslash path, hence the conversion. Only names that must be refused
    // are passed to it, so the test expects no editor to start.
    EXPECT_FALSE(desktop.openTextEditor(toWindowsPath(dir.file(QStringLiteral("run.desktop")))));
    EXPECT_FALSE(desktop.openTextEditor(QString()));
}

TEST(DesktopServices, InputMethodIsClosedForTheWindowAndItsChildren)
{
    QWidget window;
    auto *child = new QWidget(&window);
    auto *grandchild = new QWidget(child);
    // The attribute is switched on explicitly for all three widgets, so finding it off later can
    // only be the work of closeInputMethod. The grandchild shows that the change reaches below the
    // direct children.
    for (QWidget *w : { &window, child, grandchild })
        w->setAttribute(Qt::WA_InputMethodEnabled, true);
    QtDesktop(QString()).closeInputMethod(&window);
    for (QWidget *w : { &window, child, grandchild })
        EXPECT_FALSE(w->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(QtDesktop(QString()).isForeground(nullptr));
}

// An open menu keeps the window it drops from in front, also when it opened before the
// window was active again (just after a modal dialog closed: Qt takes no activation while a
// menu is open). Another window of the program in front is not the window.
TEST(DesktopServices, TheWindowAMenuDropsFromStaysInFront)
{
    // The menus are nested, window to Speed Up to Minute Trial, so the innermost popup is two
    // steps away from the window it belongs to.
    QMainWindow window;
    QMenu *speedUp = window.menuBar()->addMenu(QStringLiteral("Speed Up(&S)"));
    QMenu *minute = speedUp->addMenu(QStringLiteral("Minute Trial(&J)"));
    minute->addAction(QStringLiteral("ABC(&J)"));
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    QDialog dialog(&window);
    // The zero timer fires once exec() runs its event loop, so the dialog opens and closes by
    // itself and leaves the window in the state that follows a modal dialog.
    QTimer::singleShot(0, &dialog, &QDialog::accept);
    dialog.exec();
    window.activateWindow();
    window.menuBar()->setActiveAction(speedUp->menuAction()); // at once, as the program does
    speedUp->setActiveAction(minute->menuAction());
    QApplication::processEvents();
    // The precondition of the checks below: the submenu, not the window, is the active popup, so
    // isForeground has to trace the popup back to the window it drops from.
    ASSERT_EQ(QApplication::activePopupWidget(), minute);
    const QtDesktop desktop { QString() };
    EXPECT_TRUE(desktop.isForeground(&window));
    EXPECT_FALSE(desktop.isForeground(&dialog));

    // Popups close from the innermost outwards: each close makes the one beneath it active, until
    // none is left. An open menu would keep the next window from being activated.
    while (QWidget *open = QApplication::activePopupWidget())
        open->close();
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    // Without this the two checks below could pass or fail because of the window system and not
    // because of isForeground.
    ASSERT_EQ(QApplication::activeWindow(), &other);
    EXPECT_FALSE(desktop.isForeground(&window));
    EXPECT_TRUE(desktop.isForeground(&other));
}

// Wayland lets no client move the pointer, and Qt's own Wayland input context must not be
// reset (it crashes when the compositor has no seat); an ibus or fcitx module may be.
TEST(DisplayServer, WaylandSkipsPointerMovesAndItsOwnInputContextReset)
{
    // `server` is the expected classification of the Qt platform name; the two flags are what the
    // program may do there.
    struct Case {
        const char *qtPlatform;
        const char *inputMethodModule;
        DisplayServer server;
        bool movePointer;
        bool resetInputMethod;
    };
    // Moving the pointer depends on the server alone, resetting the input method on server and
    // module together. So "wayland" with "ibus" allows the reset but still no pointer move, while
    // an empty module name and "wayland" are treated alike. "wayland-egl" shows that variants of
    // the name count as Wayland too.
    const Case cases[] = {
        { "xcb", "", DisplayServer::X11, true, true },
        { "xcb", "ibus", DisplayServer::X11, true, true },
        { "wayland", "", DisplayServer::Wayland, false, false },
        { "wayland", "wayland", DisplayServer::Wayland, false, false },
        { "wayland-egl", "", DisplayServer::Wayland, false, false },
        { "wayland", "ibus", DisplayServer::Wayland, false, true },
        { "wayland", "fcitx", DisplayServer::Wayland, false, true },
        { "offscreen", "", DisplayServer::Other, true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.qtPlatform) + " / " + c.inputMethodModule);
        const DisplayServer server = displayServerFor(QLatin1String(c.qtPlatform));
        EXPECT_EQ(server, c.server);
        EXPECT_EQ(canMovePointer(server), c.movePointer);
        EXPECT_EQ(
            canResetInputMethod(server, QLatin1String(c.inputMethodModule)), c.resetInputMethod);
    }
}

TEST(Sound, TheModuleAnswersOnlyOnceStartedAndAMissingFilePlaysNothing)
{
    SoundModuleOutput sound(QStringLiteral(KEYROVA_SOUND_MODULE));
    // No value means that the count is not known yet, which differs from 0, the answer when there
    // is no device.
    EXPECT_EQ(sound.deviceCount(), std::nullopt);
    sound.playClip(QStringLiteral(":/sound/1001.flac")); // not yet started: nothing, no crash
    int started = 0;
    sound.start({ QStringLiteral(":/sound/500.flac") }, [&started] { ++started; });
    // The backend looks for its output without waiting; the answer comes on the event loop.
    QElapsedTimer waited;
    waited.start();
    // The callback can run only while events are processed, so the loop pumps them in slices of at
    // most 50 ms and gives up after 10 seconds.
    while (started == 0 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(started, 1);
    ASSERT_TRUE(sound.deviceCount().has_value());
    // No events are processed between this call and the check, so the second callback must run
    // before start() returns.
    sound.start({}, [&started] { ++started; }); // started already: answered at once
    EXPECT_EQ(started, 2);
    EXPECT_FALSE(sound.playFile(QStringLiteral("\\no\\such\\SOUND\\pon.wav")));
    // Only on a machine without a sound device: even a file that exists is then refused. With a
    // device the outcome for this bare "RIFF" stub is not tested.
    if (*sound.deviceCount() == 0) {
        keyrova::testing::TempDir dir;
        dir.write(QStringLiteral("pon.wav"), "RIFF");
        EXPECT_FALSE(sound.playFile(toWindowsPath(dir.file(QStringLiteral("pon.wav")))));
    }
    sound.playClip(QStringLiteral(":/sound/1001.flac"));
    sound.stop();
}

// Under a PulseAudio server (Desktop.SoundUploadsMemory starts a private one): every clip
// goes into the server's sample cache once. The server must not keep the program's own
// shared memory for it, or the program grows by a block for every clip it has played.
TEST(Sound, ClipsInTheServersCacheDoNotHoldTheProgramsMemory)
{
    if (qEnvironmentVariableIsEmpty("KEYROVA_TEST_SOUND_SERVER"))
        GTEST_SKIP() << "no private sound server (Desktop.SoundUploadsMemory starts one)";
    SoundModuleOutput sound(QStringLiteral(KEYROVA_SOUND_MODULE));
    bool started = false;
    // The preload list is empty, so the clips this test adds to the cache are the ones it plays
    // itself.
    sound.start({}, [&started] { started = true; });
    while (!started)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // With no device there would be nothing to play to, and the memory figure below would prove
    // nothing.
    ASSERT_GT(sound.deviceCount().value_or(0), 0);
    // Until the server lists that many clips in its cache.
    const auto waitUntilCached = [](int clips) {
        // The short listing prints one line for each cached sample, so counting line ends counts
        // the clips. Events are processed between two polls so that work waiting on this program's
        // event loop can go on.
        for (;;) {
            QProcess pactl;
            pactl.start(QStringLiteral("pactl"),
                { QStringLiteral("list"), QStringLiteral("samples"), QStringLiteral("short") });
            pactl.waitForFinished();
            if (pactl.readAllStandardOutput().count('\n') >= clips)
                return;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    };
    // One clip after the other, as keys play them: the key voices 1001 to 1040, about 56 KB
    // each at 44.1 kHz.
    constexpr int Clips = 40;
    for (int clip = 1001; clip < 1001 + Clips; ++clip) {
        ASSERT_TRUE(keyrova::sound::soundClipExists(clip)) << clip;
        sound.playClip(keyrova::sound::soundClipPath(clip));
        // Clip 1001 waits for 1 entry and clip 1040 for 40, so each upload is in the cache before
        // the next clip is played.
        waitUntilCached(clip - 1000);
    }
    sound.stop();
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    ASSERT_TRUE(smaps.open(QIODevice::ReadOnly));
    long sharedKb = 0;
    bool inPool = false;
    // In smaps a header line with an address range starts each mapping, and lines such as "Rss:
    // 56 kB" follow it. `inPool` therefore holds from one header to the next, and the resident
    // sizes of the PulseAudio mappings are added up; the example adds 56.
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QByteArray first = line.left(line.indexOf(' '));
        if (first.contains('-') && !first.endsWith(':')) // a mapping: "<from>-<to> perms ..."
            inPool = line.contains("memfd:pulseaudio") || line.contains("pulse-shm");
        else if (inPool && line.startsWith("Rss:"))
            sharedKb += line.mid(4).trimmed().split(' ').value(0).toLong();
    }
    // If the server kept the program's blocks, 40 clips of about 56 KB would hold some 2240 KB,
    // well over this limit, which still leaves room for ordinary use of the pool.
    EXPECT_LT(sharedKb, 1024) << "the clips hold " << sharedKb << " KB of shared memory";
}

TEST(Sound, AModuleThatCannotBeLoadedLeavesTheProgramSilent)
{
    keyrova::testing::TempDir dir;
    dir.write(QStringLiteral("libkeyrova_sound.so"), "not a library");
    // Two ways to fail: a file that exists but is no library, and a path with no file. Both must
    // end in the same silent state.
    for (const QString &path : { dir.file(QStringLiteral("libkeyrova_sound.so")),
             dir.file(QStringLiteral("missing.so")) }) {
        SoundModuleOutput sound(path);
        bool started = false;
        // The callback must still run, and before start() returns, as no events are processed
        // here; a caller that waits for it would otherwise hang.
        sound.start({}, [&started] { started = true; });
        EXPECT_TRUE(started);
        // The count is 0 and not empty: the question has been answered, and there is no device.
        EXPECT_EQ(sound.deviceCount(), 0) << qPrintable(path);
        dir.write(QStringLiteral("pon.wav"), "RIFF");
        // The wave file does exist, so the refusal comes from the lack of a working output and not
        // from a missing file.
        EXPECT_FALSE(sound.playFile(toWindowsPath(dir.file(QStringLiteral("pon.wav")))));
    }
    EXPECT_EQ(soundModulePath(QStringLiteral("/usr/bin")),
        QStringLiteral("/usr/lib/keyrova/libkeyrova_sound.so"));
}

TEST(Fakes, MessageBoxesAnswerFromTheQueueThenTheDefault)
{
    FakePlatform fake;
    const Platform platform = fake.platform();
    // The queued answer is used up by the first box, and the second gets the default. The fake
    // does not match answers to buttons: Cancel comes back from a box that has only OK.
    fake.messages->queueAnswer(Answer::Yes);
    fake.messages->defaultAnswer = Answer::Cancel;
    EXPECT_EQ(platform.messages->show({ QStringLiteral("一"), {}, Buttons::YesNo, Icon::Question }),
        Answer::Yes);
    EXPECT_EQ(platform.messages->show({ QStringLiteral("二"), {}, Buttons::Ok, Icon::None }),
        Answer::Cancel);
    ASSERT_EQ(fake.messages->requests().size(), 2);
    EXPECT_EQ(fake.messages->requests().at(0).buttons, Buttons::YesNo);
    EXPECT_EQ(fake.messages->requests().at(1).text, QStringLiteral("二"));
}

TEST(Fakes, ClockFoldersAndSound)
{
    FakePlatform fake;
    fake.clock->set(QDateTime(QDate(2008, 5, 31), QTime(23, 59, 59, 500)));
    // 23:59:59.500 plus 600 ms passes midnight by 100 ms, so the date moves on to 1 June and the
    // seconds start again at 0.1.
    fake.clock->advanceMs(600);
    EXPECT_EQ(fake.clock->now().date(), QDate(2008, 6, 1));
    EXPECT_DOUBLE_EQ(fake.clock->secondsSinceMidnight(), 0.1);

    QString path = QStringLiteral("unchanged");
    // A folder that was never set is reported as an invalid argument, so a test has to set each
    // folder it relies on.
    EXPECT_EQ(fake.folders->folderPath(csidl::AppData, path), ResultInvalidArg);
    fake.folders->setFolder(csidl::AppData, QStringLiteral("\\home\\ann\\.config"));
    EXPECT_EQ(fake.folders->folderPath(csidl::AppData, path), ResultOk);
    EXPECT_EQ(path, QStringLiteral("\\home\\ann\\.config"));
    // A failure set later wins over the folder already stored for the same id.
    fake.folders->setFailure(csidl::AppData, ResultFalse);
    EXPECT_EQ(fake.folders->folderPath(csidl::AppData, path), ResultFalse);

    fake.sound->playClip(QStringLiteral(":/sound/500.flac"));
    // From here on the fake acts as a machine without sound: the second clip and the file are not
    // recorded, so the list keeps only 500.flac.
    fake.sound->devices = 0;
    fake.sound->playClip(QStringLiteral(":/sound/501.flac"));
    EXPECT_FALSE(fake.sound->playFile(QStringLiteral("\\SOUND\\pon.wav")));
    EXPECT_EQ(fake.sound->clipsPlayed, QStringList { QStringLiteral(":/sound/500.flac") });
    EXPECT_TRUE(fake.sound->filesPlayed.isEmpty());
}

TEST(LinuxPlatform, FillsEveryService)
{
    // These are the real services, so the test checks only that each is present and that the
    // program folder is in backslash form.
    const Platform platform = makeLinuxPlatform();
    EXPECT_TRUE(platform.version && platform.folders && platform.sound && platform.keyboardType
        && platform.messages && platform.clock && platform.desktop && platform.instance);
    EXPECT_EQ(platform.programFolder, toWindowsPath(QCoreApplication::applicationDirPath()));
    EXPECT_TRUE(platform.programFolder.startsWith(QLatin1Char('\\')));
    const int type = platform.keyboardType->keyboardType(0);
    // Either value passes, since the test does not control which keyboard the machine has.
    EXPECT_TRUE(type == 7 || type == 4) << type;
}
