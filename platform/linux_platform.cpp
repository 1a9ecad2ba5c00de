// makeLinuxPlatform(): the real services, chosen once at start.
#include "platform/atomic_file.h"
#include "platform/data_file_limits.h"
#include "platform/keyboard_type.h"
#include "platform/qt_desktop.h"
#include "platform/qt_message_boxes.h"
#include "platform/settings.h"
#include "platform/sound_module.h"
#include "platform/system_services.h"
#include "platform/winpath.h"
#include "platform/x11_keyboard.h"
#include "platform/xdg_folders.h"

#include <QCoreApplication>
#include <QFile>

namespace keyrova::platform {
namespace {

std::optional<QString> readDefaultKeyboardFile()
{
    QByteArray bytes;
    // A failed read gives nullopt rather than an empty text, so the decision sees a missing
    // source.
    if (!readWholeFile(QStringLiteral("/etc/default/keyboard"), bytes, limits::SmallTextFile).ok())
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

bool detectJapaneseKeyboard(const PlatformSettings &settings)
{
    // An explicit setting wins before the X property or the file is read, which is why the call
    // below passes nullopt for it.
    if (settings.japaneseKeyboard)
        return *settings.japaneseKeyboard;
    return resolveJapaneseKeyboard(std::nullopt, readXkbRulesNames(), readDefaultKeyboardFile());
}

} // namespace

Platform makeLinuxPlatform()
{
    // Loaded first, because both the Windows version and the keyboard type are derived from it.
    const PlatformSettings settings = loadPlatformSettings();
    const QString programDir = QCoreApplication::applicationDirPath();
    Platform platform;
    platform.version = std::make_shared<FixedVersionSource>(osVersionFor(settings.family));
    platform.folders = std::make_shared<XdgSpecialFolders>();
    platform.sound = std::make_shared<SoundModuleOutput>(soundModulePath(programDir));
    // The layout is looked up once and FixedKeyboardType keeps the answer, so a layout changed
    // while the program runs is not noticed.
    platform.keyboardType = std::make_shared<FixedKeyboardType>(detectJapaneseKeyboard(settings));
    platform.messages = std::make_shared<QtMessageBoxes>();
    platform.clock = std::make_shared<SystemClock>();
    platform.desktop = std::make_shared<QtDesktop>(programDir);
    platform.instance = std::make_shared<LockFileInstanceLock>();
    // The services above take programDir as a native path; the two folders in the bundle are
    // converted, since code above this layer expects Windows-style paths.
    platform.programFolder = toWindowsPath(programDir);
    platform.programDataFolder = toWindowsPath(programDataDir(programDir));
    return platform;
}

} // namespace keyrova::platform
