// keyrova-prepared-home <home>: lays out a learner's home in which the first member is already
// registered, so that the program opens its main window at once (no name dialog to answer).
// The folders follow XDG_DATA_HOME=<home>/share and XDG_CONFIG_HOME=<home>/config.
#include "platform/atomic_file.h"
#include "platform/winpath.h"
#include "records/records.h"
#include "romaji/romaji_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace keyrova;

namespace {

bool copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

bool prepare(const QString &home)
{
    const QString appData = home + QStringLiteral("/share/Keyrova/KeyrovaV3/AppData");
    const QString config = home + QStringLiteral("/config/Keyrova");
    if (!QDir().mkpath(appData) || !QDir().mkpath(config))
        return false;
    const QByteArray romajiSet = romaji::standardRomajiSetBytes();
    if (!records::writeInstalledDataSet(platform::toWindowsPath(appData)).ok()
        || !platform::replaceFileAtomically(appData + QStringLiteral("/Romajiset.dat"), romajiSet)
                .ok()
        || !copyFile(QStringLiteral(KEYROVA_TEST_NOMAL), appData + QStringLiteral("/nomal.dat"))
        || !copyFile(
            QStringLiteral(KEYROVA_TEST_RIGHTONE), appData + QStringLiteral("/RightOne.dat")))
        return false;
    const records::DataFolders folders { platform::toWindowsPath(appData),
        platform::toWindowsPath(config), platform::WindowsFamily::Nt };
    records::SettingsData settings;
    // The standard romaji spellings were written above.
    const auto romajiStep = [] { return records::FileStatus::success(); };
    return records::ReadDataHeader(folders, settings).ok()
        && records::FirstRunInit(folders, QStringLiteral("Ken"), settings, romajiStep).ok();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: keyrova-prepared-home <home>\n", stderr);
        return 2;
    }
    if (!prepare(QFile::decodeName(argv[1]))) {
        std::fprintf(stderr, "could not prepare the home %s\n", argv[1]);
        return 1;
    }
    return 0;
}
