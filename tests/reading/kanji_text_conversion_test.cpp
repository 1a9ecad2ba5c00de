/*
 * Turns Japanese text files into typing questions and checks the lines, the kana grid and the
 * original words that the store holds afterwards. A test writes a practice file into a temporary
 * folder and calls read(), which empties the store and converts the file with a small fake
 * dictionary; messages are recorded instead of shown. The later tests put a side file of
 * corrections beside the practice file, and its readings win over the dictionary's.
 */
#include "platform/cp932.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "reading/fake_analyser.h"
#include "reading/kanji_text_conversion.h"
#include "reading/mecab_analyser.h"
#include "reading/reading_corrections.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

using namespace keyrova::reading;
using keyrova::platform::CourseSet;
using keyrova::platform::FakeMessageBoxes;
using keyrova::romaji::OriginalWord;
using keyrova::romaji::QuestionStore;
using keyrova::romaji::RomajiTable;
using keyrova::romaji::TextSource;

namespace {

// The analyser source holds a pointer to the analyser, so the analyser must stay declared before
// it: members are made in the order they are declared and destroyed in reverse.
class KanjiText : public ::testing::Test {
protected:
    keyrova::testing::TempDir dir;
    FakeMessageBoxes messages;
    RomajiTable table;
    FakeAnalyser analyser { {
        { QStringLiteral("漢字"), QStringLiteral("カンジ") },
        { QStringLiteral("学校"), QStringLiteral("ガッコウ") },
        { QStringLiteral("行く"), QStringLiteral("イク") },
        { QStringLiteral("東京"), QStringLiteral("トウキョウ") },
        { QStringLiteral("山田"), QStringLiteral("ヤマダ") },
        { QStringLiteral("切符"), QStringLiteral("キップ") },
    } };
    FakeAnalyserSource analysers { &analyser };
    std::unique_ptr<QuestionStore> store = std::make_unique<QuestionStore>();

    // The converter takes a Windows path, so the native path of the temporary file is turned round
    // first. A test that needs another range of lines changes the copy it gets.
    TextSource source(const QString &name) const
    {
        return TextSource { keyrova::platform::toWindowsPath(dir.file(name)), {}, false, 1, 401 };
    }
    // Emptying the store first lets one test convert several times: lines() then shows the last
    // conversion without rests of the one before. The source of the analyser is a parameter so
    // that a test can pass one that has none.
    keyrova::romaji::ConversionResult read(const QString &name, CourseSet set, AnalyserSource &from)
    {
        store->clearQuestion();
        return kanjiFileToQuestion(source(name), { set, &table, true }, from, *store, messages);
    }
    keyrova::romaji::ConversionResult read(const QString &name, CourseSet set)
    {
        return read(name, set, analysers);
    }
    // Question lines count from 1, and the first empty one ends the list, so a line behind a gap
    // would not be seen here.
    QStringList lines() const
    {
        QStringList out;
        for (int i = 1; i <= QuestionStore::LastLine && !store->line(i).isEmpty(); ++i)
            out << store->line(i);
        return out;
    }
};

TEST_F(KanjiText, KanaLinesTypeTheReadingsWithTheOriginalWordsAbove)
{
    dir.write(
        QStringLiteral("a.txt"), QStringLiteral("学校へ行く。\r\n\r\nＡＢＣ\r\n東京").toUtf8());
    const auto result = read(QStringLiteral("a.txt"), CourseSet::Kana);
    ASSERT_FALSE(result.startAborted);
    // Voiced kana as kana and mark; a line of Latin letters only types nothing and is left out.
    EXPECT_EQ(lines(),
        (QStringList { QStringLiteral("か゛っこうへいく。"), QStringLiteral("とうきょう") }));
    // In the kana course a word's position counts characters from 0, with the voicing mark as a
    // character of its own: か゛っこう takes 0 to 4, へ is at 5, いく begins at 6 and 。 is at 8.
    EXPECT_EQ(store->originalWords(1),
        (QList<OriginalWord> { { QStringLiteral("学校"), 0 }, { QStringLiteral("へ"), 5 },
            { QStringLiteral("行く"), 6 }, { QStringLiteral("。"), 8 } }));
    EXPECT_EQ(store->originalWords(2), (QList<OriginalWord> { { QStringLiteral("東京"), 0 } }));
}

TEST_F(KanjiText, RomajiLinesFillTheKanaGridAndAlignTheWordsByKana)
{
    // The same line and grid as the romaji converter makes of the text in kana.
    dir.write(QStringLiteral("kana.txt"), QStringLiteral("きっぷとかんじ").toUtf8());
    // This call goes round read(), so the store is emptied by hand. The lines and the grid are
    // copied out before the second conversion, which empties the store again.
    store->clearQuestion();
    keyrova::romaji::romajiFileToQuestion(
        source(QStringLiteral("kana.txt")), table, true, *store, messages);
    const QStringList expected = lines();
    const std::vector<int> expectedGrid { store->kanaNo(1, 1), store->kanaNo(1, 2),
        store->kanaNo(1, 3) };
    ASSERT_EQ(expected.size(), 1);

    dir.write(QStringLiteral("r.txt"), QStringLiteral("切符と漢字").toUtf8());
    const auto result = read(QStringLiteral("r.txt"), CourseSet::Romaji);
    ASSERT_FALSE(result.startAborted);
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ((std::vector<int> { store->kanaNo(1, 1), store->kanaNo(1, 2), store->kanaNo(1, 3) }),
        expectedGrid);
    // き っ ぷ | と | か ん じ: the words begin at kana 1, 4 and 5.
    EXPECT_EQ(store->originalWords(1),
        (QList<OriginalWord> { { QStringLiteral("切符"), 1 }, { QStringLiteral("と"), 4 },
            { QStringLiteral("漢字"), 5 } }));
}

TEST_F(KanjiText, LongSentencesAreCutBetweenWords)
{
    // 8 x 学校 = 8 x 4 kana (が っ こ う): two words fill a romaji line of 16 kana... and
    // the kana line of 26 characters holds four (か゛っこう is 5 characters).
    dir.write(QStringLiteral("long.txt"), QStringLiteral("学校学校学校学校学校学校").toUtf8());
    read(QStringLiteral("long.txt"), CourseSet::Romaji);
    ASSERT_EQ(lines().size(), 2);
    EXPECT_EQ(store->kanaCount(1), 17); // 16 kana + the end
    EXPECT_EQ(store->originalWords(2).size(), 2);
    EXPECT_EQ(store->originalWords(2).first().firstPosition, 1);

    read(QStringLiteral("long.txt"), CourseSet::Kana);
    EXPECT_EQ(lines(),
        (QStringList { QStringLiteral("か゛っこうか゛っこうか゛っこうか゛っこうか゛っこう"),
            QStringLiteral("か゛っこう") }));
}

TEST_F(KanjiText, TheSlotsRangeChoosesTheFileLines)
{
    dir.write(QStringLiteral("range.txt"), QStringLiteral("山田\n東京\n漢字\n学校\n").toUtf8());
    TextSource from = source(QStringLiteral("range.txt"));
    from.questionStartLine = 2;
    from.questionEndLine = 4;
    store->clearQuestion();
    kanjiFileToQuestion(from, { CourseSet::Kana, &table, true }, analysers, *store, messages);
    EXPECT_EQ(lines(), (QStringList { QStringLiteral("とうきょう"), QStringLiteral("かんし゛") }));
}

TEST_F(KanjiText, CodePage932FilesAreReadToo)
{
    // Nothing handed to the converter names the encoding, so it has to be found from the file
    // itself.
    dir.write(QStringLiteral("sjis.txt"), keyrova::platform::toCp932(QStringLiteral("東京へ\r\n")));
    read(QStringLiteral("sjis.txt"), CourseSet::Kana);
    EXPECT_EQ(lines(), (QStringList { QStringLiteral("とうきょうへ") }));
}

TEST_F(KanjiText, WithoutAnAnalyserTheCourseDoesNotStartAndTheSlotKeepsItsFile)
{
    dir.write(QStringLiteral("a.txt"), QStringLiteral("東京").toUtf8());
    // The file is good and the analyser is what is missing, so the start is given up but the menu
    // slot must not be emptied.
    FakeAnalyserSource none(nullptr, NoMecabLibraryReason);
    const auto result = read(QStringLiteral("a.txt"), CourseSet::Romaji, none);
    EXPECT_TRUE(result.startAborted);
    EXPECT_FALSE(result.emptyFileMenuSlot);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().first().title, NoAnalyserTitle);
    EXPECT_TRUE(messages.requests().first().text.contains(NoMecabLibraryReason));
    // The message names the native path, though the converter was given the Windows one.
    EXPECT_TRUE(messages.requests().first().text.contains(dir.file(QStringLiteral("a.txt"))));
}

TEST_F(KanjiText, AFileWithNothingToTypeGetsTheConvertersMessage)
{
    dir.write(QStringLiteral("latin.txt"), QByteArray("Hello, world\r\n"));
    // Here the file itself is at fault: Latin letters type nothing, no question line is left, and
    // the slot is to be emptied.
    const auto result = read(QStringLiteral("latin.txt"), CourseSet::Romaji);
    EXPECT_TRUE(result.startAborted);
    EXPECT_TRUE(result.emptyFileMenuSlot);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_TRUE(messages.requests().first().text.startsWith(
        QStringLiteral("このファイルにはローマ字に変換出来る練習文が見当たりません。")));
}

// --- The side file of corrections ---------------------------------------------------------

TEST_F(KanjiText, CorrectionsInTheSideFileAreTypedEveryTime)
{
    // The corrections are saved under the native path while read() passes the Windows path, and
    // both must lead to the same side file.
    const QString practice = dir.file(QStringLiteral("names.txt"));
    dir.write(QStringLiteral("names.txt"), QStringLiteral("山田と東京").toUtf8());
    ASSERT_TRUE(
        saveCorrections(practice, { { QStringLiteral("山田"), QStringLiteral("ヤマタ") } }).ok());
    // The ending is added to the full file name, so names.txt gets names.txt.yomi. The reading
    // saved as ヤマタ is typed in hiragana.
    EXPECT_EQ(correctionsPath(practice), practice + QStringLiteral(".yomi"));
    read(QStringLiteral("names.txt"), CourseSet::Kana);
    EXPECT_EQ(lines(), (QStringList { QStringLiteral("やまたととうきょう") }));
    // The side file is text a learner can read.
    const QString written = QString::fromUtf8(dir.read(QStringLiteral("names.txt.yomi")));
    EXPECT_TRUE(written.startsWith(QString::fromUtf8(CorrectionsHeader) + QStringLiteral("\r\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("山田\tヤマタ\r\n")));
}

TEST_F(KanjiText, ASideFileEditedByHandIsReadAndItsBadLinesNamed)
{
    const QString practice = dir.file(QStringLiteral("hand.txt"));
    dir.write(QStringLiteral("hand.txt"), QStringLiteral("山田と東京").toUtf8());
    // Comment and empty lines are skipped but still counted, so the line with a space in place of
    // the tab is number 4. 山田 stands twice and the later reading, やまた, wins.
    dir.write(QStringLiteral("hand.txt.yomi"),
        keyrova::platform::toCp932(
            QStringLiteral("# mine\n山田\tやまだ\n\n東京 とうきょう\n山田\tやまた\n")));
    const CorrectionsLoad load = loadCorrections(practice);
    EXPECT_EQ(
        load.corrections, (Corrections { { QStringLiteral("山田"), QStringLiteral("やまた") } }));
    EXPECT_TRUE(load.problem.contains(QStringLiteral("4 行目")));
    EXPECT_TRUE(load.problem.contains(correctionsPath(practice)));

    // The refused line gives no correction, so 東京 gets its reading from the dictionary.
    read(QStringLiteral("hand.txt"), CourseSet::Kana);
    EXPECT_EQ(lines(), (QStringList { QStringLiteral("やまたととうきょう") }));
    ASSERT_EQ(messages.requests().size(), 1); // the bad line is named, the course still starts
    EXPECT_TRUE(messages.requests().first().text.contains(QStringLiteral("4 行目")));
}

TEST_F(KanjiText, ASaveThatFailsNamesTheSideFile)
{
    // The folder "gone" is not made, so the side file cannot be written.
    const QString practice = dir.file(QStringLiteral("gone/keep.txt"));
    const auto status
        = saveCorrections(practice, { { QStringLiteral("山田"), QStringLiteral("やまた") } });
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.path, correctionsPath(practice));
}

TEST(Corrections, EncodeAndDecodeGiveTheSameCorrections)
{
    const Corrections corrections { { QStringLiteral("山田"), QStringLiteral("やまた") },
        { QStringLiteral("東海林"), QStringLiteral("しょうじ") } };
    EXPECT_EQ(decodeCorrections(encodeCorrections(corrections)), corrections);
    // A byte order mark in front must be skipped and not taken as part of the first line.
    EXPECT_EQ(decodeCorrections(QByteArray("\xEF\xBB\xBF") + encodeCorrections(corrections)),
        corrections);
}

} // namespace
