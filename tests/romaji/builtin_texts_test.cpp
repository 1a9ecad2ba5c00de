// Every built-in practice text converts, in each course set that reads it, without a
// message and without losing a character or a line: the texts are read whole, one question
// line per file line, so a line too long for a question line would silently lose the rest.
#include "platform/cp932.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "romaji/text_conversion.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

using namespace keyrova::romaji;

namespace {

// One bit per course set, so that a text can belong to several: Romaji | Kana is 3. Each
// conversion test picks its texts with a bitwise and; a new set needs the next free bit, 8.
enum Sets { Kana = 1, Romaji = 2, Alphabet = 4 };

struct BuiltInText {
    const char *name; // as the course tables spell it
    int sets;
    int minChars; // enough to type for the course: trials need long texts
};

// Position learning: one pass. Speed-up: one pass. Trials repeat the text, but a ten-minute
// trial should not come round again after a minute or two.
const BuiltInText Texts[] = {
    { "AGyou.txt", Romaji, 30 },
    { "KaGyou.txt", Romaji, 30 },
    { "SaGyou.txt", Romaji, 30 },
    { "TaGyou.txt", Romaji, 30 },
    { "NaGyou.txt", Romaji, 30 },
    { "HaGyou.txt", Romaji, 30 },
    { "MaGyou.txt", Romaji, 30 },
    { "YaGyou.txt", Romaji, 30 },
    { "Step2St1.txt", Romaji, 50 },
    { "Step2St2.txt", Romaji, 50 },
    { "AKaSa1.txt", Romaji, 30 },
    { "NaHaMa1.txt", Romaji, 30 },
    { "iroha.txt", Romaji | Kana, 45 },
    { "IRoHa.txt", Romaji, 45 },
    { "lalilu.txt", Romaji, 30 },
    { "KyaKyu.txt", Romaji, 30 },
    { "GaGiGu.txt", Romaji, 30 },
    { "AKaSaTa.txt", Romaji, 100 },
    { "AKaKiKU.txt", Romaji, 150 },
    { "hyakuni.txt", Romaji, 300 },
    { "kenpou.txt", Romaji, 300 },
    { "AMeNiMo.txt", Romaji | Kana, 300 },
    { "山の手線.txt", Romaji | Kana, 150 },
    { "ことわざ.txt", Romaji | Kana, 1500 },
    { "東海道.txt", Romaji | Kana, 1200 },
    { "aiueo.txt", Kana, 100 },
    { "b-fox.txt", Alphabet, 300 },
    { "program.txt", Alphabet, 200 },
    { "Gov.txt", Alphabet, 1400 },
    { "string1.txt", Alphabet, 2000 },
};

QString sourceFolder()
{
    return keyrova::testing::sourceDir() + QStringLiteral("/resources/mondai");
}

QStringList sourceTexts()
{
    QStringList names = QDir(sourceFolder()).entryList({ QStringLiteral("*.txt") }, QDir::Files);
    // The *.txt filter would take the build script for a practice text, and the listing test would
    // then fail because Texts has no such row.
    names.removeAll(QStringLiteral("CMakeLists.txt"));
    return names;
}

// The source lines as the build encodes them.
QStringList sourceLines(const QString &name)
{
    // A file that cannot be opened gives no lines, just as an empty one does. The minChars checks
    // keep that from passing as a good conversion.
    QFile file(sourceFolder() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Carriage returns go before the split, so a source checked out with either kind of line end
    // gives the same lines.
    QStringList lines
        = QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    // A newline at the end of the file makes split return one empty piece too many: "a\nb\n" gives
    // a, b and "". One piece is dropped, so a real blank line before it still counts.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Kana input types a voiced kana as its plain kana and a spacing mark.
QString kanaInputForm(const QString &line)
{
    // Form D takes が apart into か and the combining mark U+3099, and ぱ into は and U+309A. The
    // replacements turn those marks into the spacing ones, so each such kana fills two places in
    // the line.
    QString form = line.normalized(QString::NormalizationForm_D);
    form.replace(QChar(0x3099), QChar(0x309B)).replace(QChar(0x309A), QChar(0x309C));
    return form;
}

// Each test gets a new fixture, so files, recorded messages and store carry over between the texts
// of one test but not between tests.
class BuiltInTexts : public ::testing::Test {
protected:
    keyrova::testing::TempDir dir;
    keyrova::platform::FakeMessageBoxes messages;
    RomajiTable table;
    std::unique_ptr<QuestionStore> store = std::make_unique<QuestionStore>();

    void SetUp() override
    {
        // The sources are read as UTF-8, but the converters are given CP932 files. Each copy keeps
        // the name it has in the source folder, which may differ in case from the name in Texts.
        for (const QString &name : sourceTexts())
            dir.write(name, keyrova::platform::joinCp932Lines(sourceLines(name)));
    }
    TextSource whole(const char *name) const
    {
        return TextSource { QString::fromUtf8(name), keyrova::platform::toWindowsPath(dir.path()) };
    }
    int storedLines() const
    {
        int n = 0;
        while (n < QuestionStore::LastLine && !store->line(n + 1).isEmpty())
            ++n;
        return n;
    }
};

// Checks both ways: a source file without a row in Texts would be converted by no test here, and a
// row without a file would name a text no course can read. Case is ignored in both directions.
TEST_F(BuiltInTexts, EveryFileIsListedAndEncodable)
{
    QStringList listed;
    for (const BuiltInText &text : Texts)
        listed << QString::fromUtf8(text.name).toLower();
    const QStringList names = sourceTexts();
    EXPECT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        EXPECT_TRUE(listed.contains(name.toLower())) << name.toStdString();
        // A character outside CP932 could not survive the encoding done in SetUp.
        for (const QString &line : sourceLines(name))
            EXPECT_TRUE(keyrova::platform::fitsCp932(line))
                << name.toStdString() << line.toStdString();
    }
    for (const BuiltInText &text : Texts) {
        EXPECT_TRUE(names.contains(QString::fromUtf8(text.name), Qt::CaseInsensitive)) << text.name;
    }
}

TEST_F(BuiltInTexts, KanaTextsConvertLineForLine)
{
    for (const BuiltInText &text : Texts) {
        if (!(text.sets & Kana))
            continue;
        // The store serves every text of the loop, so lines left from a longer text would be
        // counted with those of a shorter one.
        store->clearQuestion();
        const ConversionResult result = kanaFileToQuestion(whole(text.name), *store, messages);
        ASSERT_FALSE(result.startAborted) << text.name;
        const QStringList lines = sourceLines(QString::fromUtf8(text.name));
        // Blank source lines are not filtered out here, as they are for the other two sets.
        // storedLines stops at the first empty line, so a blank line inside a kana text fails this
        // check.
        ASSERT_EQ(storedLines(), lines.size()) << text.name;
        int chars = 0;
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(store->line(i + 1), kanaInputForm(lines[i]))
                << text.name << " line " << i + 1;
            // Counts the stored form, in which a voiced kana is two characters: が adds 2 towards
            // minChars.
            chars += int(store->line(i + 1).size());
        }
        EXPECT_GE(chars, text.minChars) << text.name;
    }
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(BuiltInTexts, RomajiTextsConvertLineForLine)
{
    // The flag changes how っ is spelled, not which kana the line holds, so both rounds expect the
    // same kana.
    for (const bool tsuDouble : { true, false }) {
        for (const BuiltInText &text : Texts) {
            if (!(text.sets & Romaji))
                continue;
            store->clearQuestion();
            const ConversionResult result
                = romajiFileToQuestion(whole(text.name), table, tsuDouble, *store, messages);
            ASSERT_FALSE(result.startAborted) << text.name;
            QStringList lines;
            // The expected lines come from the file the converter says it read. Texts holds both
            // iroha.txt and IRoHa.txt, and sourceLines needs the exact name where the file system
            // minds case.
            const QString onDisk
                = QFileInfo(keyrova::platform::toNativePath(result.pathUsed)).fileName();
            for (const QString &line : sourceLines(onDisk)) {
                if (!line.isEmpty())
                    lines << line;
            }
            ASSERT_EQ(storedLines(), lines.size()) << text.name;
            int kanaCount = 0;
            for (int i = 1; i <= lines.size(); ++i) {
                QString kana; // every character of the line has its place in the grid
                // kanaCount is one more than the number of kana, so a line of three kana has count
                // 4 and j runs from 1 to 3.
                for (int j = 1; j < store->kanaCount(i); ++j)
                    kana += table.kanaChr(store->kanaNo(i, j));
                EXPECT_EQ(kana, lines[i - 1]) << text.name << " line " << i;
                // The doubling っ has '*' in place of a spelling. One left in the line would mean
                // that a っ was never turned into keys.
                EXPECT_FALSE(store->line(i).contains(QLatin1Char('*'))) << text.name;
                kanaCount += store->kanaCount(i) - 1;
            }
            // Kana are counted here, not letters, so the bar is lower. Multiplying first matters
            // in integers: 50 * 2 / 3 is 33, while 2 / 3 alone would be 0.
            EXPECT_GE(kanaCount, text.minChars * 2 / 3) << text.name;
        }
    }
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(BuiltInTexts, AlphabetTextsConvertLineForLine)
{
    for (const BuiltInText &text : Texts) {
        if (!(text.sets & Alphabet))
            continue;
        store->clearQuestion();
        const ConversionResult result = alphabetFileToQuestion(whole(text.name), *store, messages);
        ASSERT_FALSE(result.startAborted) << text.name;
        QStringList lines;
        for (const QString &line : sourceLines(QString::fromUtf8(text.name))) {
            // The alphabet conversion is expected to trim both ends of a line and to skip lines of
            // nothing but blanks; spaces between words must stay.
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        }
        ASSERT_EQ(storedLines(), lines.size()) << text.name;
        int chars = 0;
        for (int i = 1; i <= lines.size(); ++i) {
            EXPECT_EQ(store->line(i), lines[i - 1]) << text.name << " line " << i;
            chars += int(store->line(i).size());
        }
        EXPECT_GE(chars, text.minChars) << text.name;
    }
    // Messages pile up over the whole loop, so one check at the end covers every text.
    EXPECT_TRUE(messages.requests().isEmpty());
}

} // namespace
