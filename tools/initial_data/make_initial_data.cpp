// Writes the initial data set the installation places in the data folder: the settings file
// with its first-run header, the empty history and best records, the empty practice-file
// list and the standard romaji spellings. Usage: make_initial_data <output folder>
#include "platform/winpath.h"
#include "records/records.h"
#include "romaji/romaji_settings.h"
#include "romaji/romaji_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
    if (!keyrova::records::writeInstalledDataSet(windowsFolder).ok()) {
        std::fprintf(stderr, "cannot write the initial data into %s\n", argv[1]);
        return 1;
    }
    QFile romajiSet(folder + QStringLiteral("/Romajiset.dat"));
    if (!romajiSet.open(QIODevice::WriteOnly)
        || romajiSet.write(keyrova::romaji::standardRomajiSetBytes()) < 0) {
        std::fprintf(stderr, "cannot write Romajiset.dat\n");
        return 1;
    }
    return 0;
}
