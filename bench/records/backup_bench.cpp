// Saving a whole data folder into a backup and reading it back, with a Strok.dat of 100,000
// trials (2.1 MB) among the 23 files; every file goes through a flushed temporary file.
#include "bench/support/trial_history.h"
#include "platform/winpath.h"
#include "records/backup.h"
#include "records/settings_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

using namespace keyrova::records;

namespace {

// Says OK to every question ("上書きしますか?", "読み込みますか。").
class AgreeingView : public BackupView {
public:
    // The view draws nothing and waits for nobody, so the time measured is the transfer's own
    // work.
    void showProgress(const QString &) override { }
    void hideProgress() override { }
    void setBusy(bool) override { }
    keyrova::platform::Answer ask(const keyrova::platform::MessageRequest &) override
    {
        return keyrova::platform::Answer::Ok;
    }
    bool closing() const override { return false; }
};

struct BackupScene {
    // Must stay the first member: the paths below are initialised from it in order of declaration,
    // and folders in turn from data. It is also destroyed last, taking the whole scene with it.
    QTemporaryDir root;
    QString data = root.filePath(QStringLiteral("data"));
    QString stick = root.filePath(QStringLiteral("stick"));
    DataFolders folders { keyrova::platform::toWindowsPath(data), QString(),
        WindowsFamily::Family95 };
    SettingsData settings;

    BackupScene()
    {
        // mkpath creates missing parents too, so this loop is also what makes the data folder
        // itself. It has to run before the settings and record files are written there.
        for (const QString &sub : { QStringLiteral("oldData"), QStringLiteral("User_0"),
                 QStringLiteral("User_1"), QStringLiteral("User_2"), QStringLiteral("User_3") })
            QDir().mkpath(data + QLatin1Char('/') + sub);
        QDir().mkpath(stick);
        settings.UserMaxNo = 3;
        settings.UserName[0] = QStringLiteral("Ann");
        if (!saveSettingsFile(folders, settings).ok())
            std::abort(); // no scene to measure
        keyrova::bench::writeHistory(
            data + QStringLiteral("/Strok.dat"), keyrova::bench::HistoryRecords);
        keyrova::bench::writeHistory(
            data + QStringLiteral("/Max.dat"), keyrova::bench::BestRecords);
        if (!writeEmptyFileNameList(folders.AppDataFolder).ok())
            std::abort();
        QFile romaji(data + QStringLiteral("/Romajiset.dat"));
        romaji.open(QIODevice::WriteOnly);
        // 211 * 12 = 2,532 bytes of filler. The file is closed when the constructor returns,
        // before any transfer starts.
        romaji.write(QByteArray(211 * 12, 'a'));
    }
    // Each run gets a new transfer, and the folder must be chosen before the action is started.
    // The view is declared first, so it outlives the transfer that is given it.
    void run(BackupMode mode, const QString &folder)
    {
        AgreeingView view;
        BackupTransfer transfer(mode, folders, settings, view);
        transfer.setChosenFolder(folder);
        transfer.actionClicked();
    }
};

void BM_SaveBackupWith100kTrials(benchmark::State &state)
{
    // Built outside the timed loop. The first iteration saves into an empty folder, and later ones
    // save over the backup left by the one before.
    BackupScene scene;
    for (auto _ : state)
        scene.run(BackupMode::Save, scene.stick);
}
BENCHMARK(BM_SaveBackupWith100kTrials)->Unit(benchmark::kMillisecond);

void BM_RestoreBackupWith100kTrials(benchmark::State &state)
{
    BackupScene scene;
    // Makes the backup to be read, once and untimed. Every iteration then restores that same
    // backup into the same data folder.
    scene.run(BackupMode::Save, scene.stick);
    for (auto _ : state)
        scene.run(BackupMode::Restore, scene.stick);
}
BENCHMARK(BM_RestoreBackupWith100kTrials)->Unit(benchmark::kMillisecond);

} // namespace
