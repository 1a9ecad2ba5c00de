// Writes seeds that the initial data lacks: a Keyrova.dat as a save writes it (every value,
// members, practice-file slots), a record history, a practice-file list, and weak-key figures
// (as a save writes them, and as a reader must also take them: lines in any order, a later
// line for a key replacing an earlier one, the largest numbers, blank lines).
// Usage: make_fuzz_seeds <fuzz build folder>
#include "records/key_figures.h"
#include "records/settings_file.h"
#include "records/trial_records.h"
#include "records/value_file.h"

#include <QDir>
#include <QFile>
#include <QString>

using namespace keyrova::records;

namespace {

// A short write counts as a failure. The result of mkpath is not looked at, because a folder that
// could not be made shows up as a failed open.
bool writeSeed(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    QFile file(folder + u'/' + name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray savedSettings()
{
    SettingsData settings;
    settings.DataMarker = DataMarkerText;
    settings.RunState = RunStateRunning;
    settings.UserMaxNo = 3;
    settings.LifetimeKeyCount = 123456;
    // Kana, plain letters, half-width kana and an empty name, so the text encoding of a save meets
    // different kinds of characters.
    const char *names[] = { "たろう", "Hana", "ｹﾝ", "" };
    for (int m = 0; m < 4; ++m) {
        settings.UserName[std::size_t(m)] = QString::fromUtf8(names[m]);
        settings.TrainingPattern[std::size_t(m)] = QStringLiteral("FFS");
        settings.FingerSpeed[std::size_t(m)] = 60;
    }
    // One practice-file slot is filled in; the others keep the defaults of SettingsData.
    settings.FileMenuPath[0][0][0][0] = QStringLiteral("C:\\練習\\b-fox.txt");
    settings.FileMenuUsed[0][0][0][0] = true;
    settings.FileMenuStart[0][0][0][0] = 1;
    settings.FileMenuEnd[0][0][0][0] = 401;
    return encodeValues(buildKeyrovaValues(settings, KeyrovaForm::Save));
}

QByteArray recordHistory()
{
    QByteArray bytes;
    const int codes[][2] = { { 5, 5 }, { 1024, 24 }, { 2005, 1001 }, { 1, 1002 } };
    for (const auto &code : codes) {
        TrialRecord record;
        record.MemberNo = std::uint8_t(code[0] % 4);
        record.RecordDate = 46000.5;
        record.CourseCode = std::int16_t(code[0]);
        record.CourseId = std::int16_t(code[1]);
        record.CorrectKeys = 300;
        record.MissKeys = 4;
        record.Seconds = 60;
        bytes += encodeTrialRecord(record);
    }
    return bytes;
}

QByteArray savedKeyFigures()
{
    KeyFigures figures;
    *figures.mutableFigure(keyrova::platform::CourseSet::Alphabet, 26) = { 120, 7, 110, 39000 };
    *figures.mutableFigure(keyrova::platform::CourseSet::Kana, 42) = { 5, 5, 0, 0 };
    *figures.mutableFigure(keyrova::platform::CourseSet::Romaji, 78) = { 1, 0, 1, 250 };
    return encodeKeyFigures(figures);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    const bool written = writeSeed(out + QStringLiteral("/fuzz_keyrova_dat_seeds"),
                             QStringLiteral("saved.dat"), savedSettings())
        && writeSeed(out + QStringLiteral("/fuzz_strok_dat_seeds"), QStringLiteral("history.dat"),
            recordHistory())
        && writeSeed(out + QStringLiteral("/fuzz_filename_dat_seeds"), QStringLiteral("list.dat"),
            QByteArray("\r\n\\amf(b-fox[txt.dat\r\n\\ksf(iroha[txt.dat\r\n\\rsf(\x97\xfb\x8f\x4b["
                       "txt.dat\r\n"))
        && writeSeed(out + QStringLiteral("/fuzz_key_figures_seeds"), QStringLiteral("saved.txt"),
            savedKeyFigures())
        && writeSeed(out + QStringLiteral("/fuzz_key_figures_seeds"), QStringLiteral("edges.txt"),
            KeyFiguresHeader
                + "\n2 78 4294967295 4294967295 4294967295 18446744073709551615\r\n\r\n"
                  "0 1 3 1 2 900\n0 1 4 0 4 1200\n1 49 0 2 0 0\n");
    return written ? 0 : 1;
}
