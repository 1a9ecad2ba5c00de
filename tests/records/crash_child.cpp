// The child of the crash-safety test: crash_child <folder> (a native path). Saves Keyrova.dat
// (SaveAllData) and Romajiset.dat (the atomic writer), alternating between two known contents,
// and appends a record to Strok.dat and Max.dat, over and over until it is killed. Prints
// "ready" after the first round, so that kills land in the saves and not in the start-up.
#include "platform/atomic_file.h"
#include "platform/winpath.h"
#include "tests/records/crash_contents.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace keyrova;
using namespace keyrova::records;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString native = QString::fromLocal8Bit(argv[1]);
    DataFolders folders;
    folders.WindowsFamily = WindowsFamily::Family95;
    folders.AppDataFolder = platform::toWindowsPath(native);
    folders.UserDataFolder = folders.AppDataFolder;
    const QString romajiPath = QDir(native).filePath(QStringLiteral("Romajiset.dat"));

    for (long round = 0;; ++round) {
        const int which = int(round % 2);
        SettingsData settings = crashtest::keyrovaSettings(which);
        MaxRecords best;
        best.MemberBestRecord = crashtest::appendedRecord(crashtest::ChildMember);
        if (!SaveAllData(folders, settings).ok()
            || !platform::replaceFileAtomically(romajiPath, crashtest::romajiContent(which)).ok()
            || !AppendStrokRecord(
                folders.AppDataFolder, crashtest::appendedRecord(crashtest::ChildMember))
                    .ok()
            || !SaveMaxRecord(folders.AppDataFolder, best).ok())
            return 1;
        if (round == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}
