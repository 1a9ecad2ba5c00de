// The child of the crash-safety test: crash_child <folder> (a native path). Saves Keyrova.dat
// (saveSettingsFile) and Romajiset.dat (the atomic writer), alternating between two known contents,
// and appends a record to Strok.dat and Max.dat, over and over until it is killed. Prints
// "ready" after the first round, so that kills land in the saves and not in the start-up.
//
// crash_child <folder> torn <Strok.dat|Max.dat>: appends whole records for a round, then
// writes the next record of the named file in two calls, as a nearly full disk or an
// interrupted system call may, through a double of the write call: the first call takes ten
// of the 21 bytes, and the process is killed (SIGKILL) before the second. The file is left
// with a cut record at its end, which a kill between whole writes can never leave.
#include "platform/atomic_file.h"
#include "platform/winpath.h"
#include "tests/records/crash_contents.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <cstdio>

using namespace keyrova;
using namespace keyrova::records;

namespace {

// Makes the next write of `fileName` short (ten bytes) and kills the process at the write
// call after it.
void tearNextRecordOf(const QString &fileName)
{
    platform::setFileCallDouble(
        [fileName, calls = 0](platform::FileCall call, const QString &path, qint64 &bytes) mutable {
            if (call != platform::FileCall::Write || QFileInfo(path).fileName() != fileName)
                return 0;
            if (++calls == 1) {
                bytes = 10;
                return 0;
            }
            std::raise(SIGKILL);
            return 0;
        });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool torn = argc == 4 && QByteArray(argv[2]) == "torn";
    if (argc != 2 && !torn)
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
        if (!saveSettingsFile(folders, settings).ok()
            || !platform::replaceFileAtomically(romajiPath, crashtest::romajiContent(which)).ok()
            || !appendTrialRecord(
                folders.AppDataFolder, crashtest::appendedRecord(crashtest::ChildMember))
                    .ok()
            || !saveMaxRecord(folders.AppDataFolder, best).ok())
            return 1;
        if (round == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
            if (torn)
                tearNextRecordOf(QString::fromLocal8Bit(argv[3]));
        }
    }
}
