// Writes the initial data set the installation places in the data folder: the settings file
// with its first-run header, the empty history and best records, the empty practice-file
// list and the standard romaji spellings. Usage: make_initial_data <output folder>
#include "platform/atomic_file.h"
#include "platform/winpath.h"
#include "records/records.h"
#include "romaji/romaji_settings.h"
#include "romaji/romaji_table.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_initial_data <output folder>\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(folder);
    const QString windowsFolder = keyrova::platform::toWindowsPath(folder);
    keyrova::platform::FileStatus status = keyrova::records::writeInstalledDataSet(windowsFolder);
    if (status.ok())
        status = keyrova::platform::replaceFileAtomically(
            folder + QStringLiteral("/Romajiset.dat"), keyrova::romaji::standardRomajiSetBytes());
    if (!status.ok()) {
        std::fprintf(stderr, "cannot write the initial data into %s: error %d, %s\n", argv[1],
            status.errorNumber, qPrintable(status.detail));
        return 1;
    }
    return 0;
}
