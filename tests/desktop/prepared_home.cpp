// keyrova-prepared-home <home>: lays out a learner's home in which the first member is already
// registered, so that the program opens its main window at once (no name dialog to answer).
// The folders follow XDG_DATA_HOME=<home>/share and XDG_CONFIG_HOME=<home>/config.
// keyrova-prepared-home --history <records folder> <count>: puts <count> earlier trials of
// the course of the last record in Strok.dat before it, one a day at its time of day, the
// speed growing from 350 to 830 strokes a minute, so that the progress windows have a history
// to show.
#include "platform/atomic_file.h"
#include "platform/winpath.h"
#include "records/records.h"
#include "romaji/romaji_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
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
        platform::toWindowsPath(config), platform::WindowsFamily::Nt,
        platform::toWindowsPath(home + QStringLiteral("/share/keyrova/records")) };
    records::SettingsData settings;
    // The standard romaji spellings were written above.
    const auto romajiStep = [] { return records::FileStatus::success(); };
    return records::readDataHeader(folders, settings).ok()
        && records::initialiseFirstRun(folders, QStringLiteral("Ken"), settings, romajiStep).ok();
}

bool addHistory(const QString &folder, int count)
{
    const QString historyFile = folder + QStringLiteral("/Strok.dat");
    std::vector<records::TrialRecord> trials;
    if (count < 1 || !records::readTrialRecords(historyFile, trials).ok() || trials.empty())
        return false;
    const records::TrialRecord last = trials.back();
    QByteArray bytes;
    for (const records::TrialRecord &trial : trials)
        bytes += records::encodeTrialRecord(trial);
    QByteArray history;
    for (int i = 0; i < count; ++i) {
        records::TrialRecord earlier = last;
        // Whole days before the last trial, so that the chart places every point the same way
        // whatever the time of day the pictures are taken at.
        earlier.RecordDate = last.RecordDate - (count - i) + 0.02 * (i % 5);
        // From 350 to 830 strokes a minute, with ups and downs on the way: the same figures
        // whatever the last trial was.
        const double speed = 350 + 480.0 * i / std::max(1, count - 1) + ((i % 3) - 1) * 30;
        earlier.Seconds = float(last.CorrectKeys * 60.0 / speed);
        earlier.MissKeys = std::int16_t((count - i) % 4);
        history += records::encodeTrialRecord(earlier);
    }
    return platform::replaceFileAtomically(historyFile, history + bytes).ok();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--history") {
        if (addHistory(QFile::decodeName(argv[2]), QByteArray(argv[3]).toInt()))
            return 0;
        std::fprintf(stderr, "could not add a history to %s/Strok.dat\n", argv[2]);
        return 1;
    }
    if (argc != 2) {
        std::fputs("usage: keyrova-prepared-home <home>\n"
                   "       keyrova-prepared-home --history <live data folder> <count>\n",
            stderr);
        return 2;
    }
    if (!prepare(QFile::decodeName(argv[1]))) {
        std::fprintf(stderr, "could not prepare the home %s\n", argv[1]);
        return 1;
    }
    return 0;
}
