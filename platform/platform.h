#pragma once
// The operating-system services the tutor relies on, one small interface each.
//
// The services the program relies on (version query, special folders, wave output,
// keyboard type, input method, cursor, foreground window, help files, the text editor),
// each named after the Windows call that specifies it, live here behind interfaces. Code
// above this layer receives a `Platform` bundle and never calls the desktop directly, so a
// test can answer message boxes, fix the clock, point the folders at a temporary directory
// and report any Windows version.
//
// Libraries:
//   keyrova_platform          these interfaces and what needs no window: settings.h (Windows
//                             family and keyboard settings), xdg_folders.h, keyboard_type.h,
//                             virtual_keys.h, system_services.h (clock, single running copy),
//                             file_status.h and atomic_file.h (the one file writer),
//                             termination_signals.h (SIGTERM, SIGHUP, SIGINT), version.h, and the
//                             text, path and arithmetic helpers.
//   keyrova_platform_desktop  sound_module.h, qt_message_boxes.h, qt_desktop.h and
//                             makeLinuxPlatform() (Widgets, libX11).
//   keyrova_sound             the sound backend (the sound server's sample cache, ALSA), a
//                             module loaded at run time (sound_backend.h).
//   keyrova_platform_fakes    fake_platform.h, for tests.
//
// How the Linux answers are chosen (Windows family, keyboard layout) is described in
// settings.h and keyboard_type.h; the folders in xdg_folders.h.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace keyrova::platform {

// --- Version (GetVersionExA) ---------------------------------------------------------
struct OsVersion {
    int platformId = 2; // 0 Win32s, 1 the 95 family, 2 the NT family
    int major = 10;
    int minor = 0;
};

// On Linux: NT 10.0 by default, Windows 98 with `windows-family=95` (settings.h).
class VersionSource {
public:
    virtual ~VersionSource() = default;
    virtual OsVersion version() const = 0;
};

// --- Special folders (SHGetFolderPathA) ----------------------------------------------
namespace csidl {
constexpr int CommonAppData = 0x23;
constexpr int AppData = 0x1A;
constexpr int LocalAppData = 0x1C;
constexpr int Personal = 0x05;
} // namespace csidl

constexpr std::uint32_t ResultOk = 0;
constexpr std::uint32_t ResultFalse = 1;
constexpr std::uint32_t ResultInvalidArg = 0x80070057u;
constexpr std::uint32_t ResultFail = 0x80004005u; // E_FAIL: no home folder to resolve from

class SpecialFolders {
public:
    virtual ~SpecialFolders() = default;
    // Fills path (a Windows-style path with "\" separators, no trailing separator) and
    // returns ResultOk, or returns ResultFalse / ResultInvalidArg / another failure code.
    virtual std::uint32_t folderPath(int csidl, QString &path) const = 0;
};

// --- Sound (waveOutGetNumDevs, sndPlaySoundA) ----------------------------------------
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // The number of output devices; std::nullopt until the sound system has started.
    virtual std::optional<int> deviceCount() const = 0;
    // Starts the sound system, off the start-up path (the program calls it once its main
    // window is painted): the clips named are made ready to play at once, then whenStarted
    // runs, when deviceCount() has its answer. Only the first call starts anything.
    virtual void start(const QStringList &readyClips, std::function<void()> whenStarted) = 0;
    // Plays a clip built in as a Qt resource (":/sound/1001.flac"), asynchronously; a
    // new sound stops the previous one. Nothing plays when there is no output device.
    virtual void playClip(const QString &resourcePath) = 0;
    // Makes these clips ready to play at once (decoded, at the output's rate, uploaded), one
    // at a time while the program has nothing else to do, so that the call itself returns at
    // once. Before start() they only wait for it; a clip made ready before is not again.
    virtual void prepareClips(const QStringList &resourcePaths) = 0;
    // Plays a WAV file (a Windows-style path), asynchronously; false when it cannot.
    virtual bool playFile(const QString &windowsPath) = 0;
    // Stops whatever plays.
    virtual void stop() = 0;
};

// --- Keyboard type (GetKeyboardType) -------------------------------------------------
class KeyboardTypeSource {
public:
    virtual ~KeyboardTypeSource() = default;
    // which 0: the type (7 = Japanese, 4 = 101/102 keys); which 1: the subtype (2 on the
    // Japanese keyboard, 0 otherwise); which 2: function keys (12).
    virtual int keyboardType(int which) const = 0;
};

// --- Message boxes -------------------------------------------------------------------
enum class Buttons { Ok, OkCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct MessageRequest {
    QString text;
    QString title; // empty: the program's name
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
};

// The answer of a box closed without a button (Esc, the title bar, or the program's close).
inline Answer dismissAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::RetryCancel:
        break;
    }
    return Answer::Cancel;
}

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual Answer show(const MessageRequest &request, QWidget *parent = nullptr) = 0;
};

// --- Clock ---------------------------------------------------------------------------
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Seconds since midnight with centisecond steps, as the Timer function gives them.
    virtual double secondsSinceMidnight() const = 0;
};

// --- Desktop: pointer, foreground, input method, help, text editor --------------------
class Desktop {
public:
    virtual ~Desktop() = default;
    // SetCursorPos: screen pixels.
    virtual void setPointer(int x, int y) = 0;
    // GetForegroundWindow() == window
    virtual bool isForeground(const QWidget *window) const = 0;
    // ImmSetOpenStatus(false): the window's input method never composes.
    virtual void closeInputMethod(QWidget *window) = 0;
    // Opens the program's help for a help-file name such as "KeyrovaH\keyrovaH.chm", at the
    // page named after "::/" when there is one ("KeyrovaH\keyrovaH.chm::/graph.html").
    virtual bool openHelp(const QString &helpFile) = 0;
    // Opens a text file in the desktop's text editor (stands for notepad.exe).
    virtual bool openTextEditor(const QString &windowsPath) = 0;
};

// --- Single running copy -------------------------------------------------------------
struct InstanceLockResult {
    enum class Outcome {
        Held, // this is the only running copy; the lock is held until destruction
        AnotherCopyRunning, // a running copy holds the lock
        Unusable, // the lock could not be taken for another reason, given in `reason`
    };
    Outcome outcome = Outcome::Held;
    QString lockPath; // the lock file (a native path)
    QString reason; // why an unusable lock could not be taken, in words the learner reads
    bool held() const { return outcome == Outcome::Held; }
};

class InstanceLock {
public:
    virtual ~InstanceLock() = default;
    virtual InstanceLockResult acquire() = 0;
};

// The bundle handed to the program's start-up.
struct Platform {
    std::shared_ptr<VersionSource> version;
    std::shared_ptr<SpecialFolders> folders;
    std::shared_ptr<SoundOutput> sound;
    std::shared_ptr<KeyboardTypeSource> keyboardType;
    std::shared_ptr<MessageBoxes> messages;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Desktop> desktop;
    std::shared_ptr<InstanceLock> instance;
    QString programFolder; // Windows-style path of the executable's folder
    // Windows-style path of the program's own files beside the data of the desktop
    // (<prefix>/share/keyrova, in the build tree as once installed): the guidance voices
    // "SOUND\<file>.wav" and the help.
    QString programDataFolder;
};

// The real services of this Linux desktop (keyrova_platform_desktop). Reads the settings and
// the keyboard layout once; needs a QApplication. The instance lock is not yet taken: the
// start-up asks `instance->acquire()` first of all and keeps the Platform alive while the
// program runs.
Platform makeLinuxPlatform();

} // namespace keyrova::platform
