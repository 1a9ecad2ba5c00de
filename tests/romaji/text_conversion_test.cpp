/*
 * Writes small files into a temporary folder, turns them into question lines as kana, alphabet or
 * romaji, and compares what the store then holds. A test describes its input with whole() or
 * range() and calls kana(), alphabet() or romaji(), which empty the question before converting;
 * lines() and kanaNos() read the result back. Store, spelling table and recorded message boxes are
 * shared by all steps of one test, so messages add up and a changed spelling stays in force until
 * the test ends. Encoding detection and the building of romaji lines are also called directly.
 */
#include "platform/cp932.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "romaji/text_conversion.h"
#include "tests/support/temp_dir.h"

#include <QStringEncoder>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace keyrova::romaji;
using keyrova::platform::FakeMessageBoxes;
using keyrova::platform::toCp932;
using keyrova::platform::toWindowsPath;

namespace {

// Ends a text line in most of the files written below.
const QString CrLf = QStringLiteral("\r\n");

// googletest makes a new object of this class for each test, so folder, store, table and messages
// start fresh there, but not between the cases of a loop inside one test.
class TextConversion : public ::testing::Test {
protected:
    keyrova::testing::TempDir dir;
    // Records the message boxes. The list is not emptied between conversions, so a check for an
    // empty list covers all those run before it.
    FakeMessageBoxes messages;
    RomajiTable table;
    std::unique_ptr<QuestionStore> store = std::make_unique<QuestionStore>();

    // The conversions are given Windows paths, so the folder is translated here; the expected
    // pathUsed is put together from the same form.
    QString folder() const { return toWindowsPath(dir.path()); }

    // The tests write the same name again for each case, so a file holds only the text of the
    // latest one.
    void writeCp932(const QString &name, const QString &text) { dir.write(name, toCp932(text)); }

    TextSource whole(const QString &name) const
    {
        return TextSource { name, folder(), true, 1, 401 };
    }
    TextSource range(const QString &name, int start, int end) const
    {
        return TextSource { name, folder(), false, start, end };
    }

    // Reads up to the first empty line, so anything stored after a gap would not show up here.
    QStringList lines() const
    {
        QStringList out;
        for (int i = 1; i <= QuestionStore::LastLine && !store->line(i).isEmpty(); ++i)
            out << store->line(i);
        return out;
    }
    // The stored count is one more than the number of kana (three kana have a count of 4), hence
    // the strict comparison.
    std::vector<int> kanaNos(int line) const
    {
        std::vector<int> out;
        for (int j = 1; j < store->kanaCount(line); ++j)
            out.push_back(store->kanaNo(line, j));
        return out;
    }

    ConversionResult kana(const TextSource &source)
    {
        // Without this, lines left by a longer conversion before would be read back as part of
        // this one.
        store->clearQuestion();
        return kanaFileToQuestion(source, *store, messages);
    }
    ConversionResult alphabet(const TextSource &source)
    {
        store->clearQuestion();
        return alphabetFileToQuestion(source, *store, messages);
    }
    // With tsuDouble false a っ before a consonant gets 98 instead of 211. The spellings come from
    // the fixture's table, so a test can change them before the call.
    ConversionResult romaji(const TextSource &source, bool tsuDouble = true)
    {
        store->clearQuestion();
        return romajiFileToQuestion(source, table, tsuDouble, *store, messages);
    }
};

// --- Romaji --------------------------------------------------------------------------------

TEST_F(TextConversion, RomajiKanaNumbersAndSpellings)
{
    struct Case {
        QString text;
        bool tsuDouble;
        std::vector<int> kanaNos;
        QString line;
    };
    // きって with doubling is 7, 211, 19 and reads kitte; without it the middle number is 98 and the
    // line reads kiltute. き・ゃ gives 7 and 201, not the 82 of きゃ, because the dropped ・ keeps the
    // two apart. A dropped character before っ does not matter: 漢っか still doubles to kka.
    const Case cases[] = {
        { QStringLiteral("きって"), true, { 7, 211, 19 }, QStringLiteral("kitte") },
        { QStringLiteral("きって"), false, { 7, 98, 19 }, QStringLiteral("kiltute") },
        { QStringLiteral("しゃしん"), true, { 106, 12, 46 }, QStringLiteral("syasinn") },
        { QStringLiteral("っあ"), true, { 98, 1 }, QStringLiteral("ltua") },
        { QStringLiteral("がっこう"), true, { 47, 211, 10, 3 }, QStringLiteral("gakkou") },
        { QStringLiteral("ぎゃ"), true, { 95 }, QStringLiteral("gya") },
        { QStringLiteral("ヴぁ"), true, { 181 }, QStringLiteral("va") },
        { QStringLiteral("ふぁ"), true, { 171 }, QStringLiteral("fwa") },
        { QStringLiteral("うぃ"), true, { 79 }, QStringLiteral("whi") },
        { QStringLiteral("ゃあ"), true, { 201, 1 }, QStringLiteral("lyaa") },
        { QStringLiteral("まっ"), true, { 31, 98 }, QStringLiteral("maltu") },
        // っ before a vowel, ん or a mark cannot double a consonant.
        { QStringLiteral("あっう"), true, { 1, 98, 3 }, QStringLiteral("altuu") },
        { QStringLiteral("あっ。"), true, { 1, 98, 169 }, QStringLiteral("altu.") },
        { QStringLiteral("えっー"), true, { 4, 98, 129 }, QStringLiteral("eltu-") },
        // A skipped character stands between: the small kana does not combine.
        { QStringLiteral("き・ゃ"), true, { 7, 201 }, QStringLiteral("kilya") },
        { QStringLiteral("漢っか"), true, { 211, 6 }, QStringLiteral("kka") },
        { QStringLiteral("「ヴ」、ー"), true, { 212, 183, 213, 167, 129 },
            QStringLiteral("[vu],-") },
        { QStringLiteral("きゃっきゅ"), true, { 82, 211, 84 }, QStringLiteral("kyakkyu") },
    };
    for (const Case &c : cases) {
        writeCp932(QStringLiteral("r.txt"), c.text + CrLf);
        const ConversionResult result = romaji(whole(QStringLiteral("r.txt")), c.tsuDouble);
        EXPECT_FALSE(result.startAborted) << c.text.toStdString();
        EXPECT_EQ(kanaNos(1), c.kanaNos) << c.text.toStdString();
        EXPECT_EQ(store->line(1), c.line) << c.text.toStdString();
        // The length is kept apart from the text, so it is compared too.
        EXPECT_EQ(store->lineLength(1), c.line.size());
    }
    // One check after the loop is enough, as the messages of all cases would still be in the list.
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(TextConversion, RomajiKanaEndMarks)
{
    // A mark of 150 stands at letter 0 and at each letter that completes a kana. In kitte these
    // are letters 2 (ki), 3 (the first t, which is っ) and 5 (te); in syasinn they are 3, 5 and 7.
    const std::pair<QString, std::vector<int>> cases[] = {
        // mark per letter 0..length
        { QStringLiteral("きって"), { 150, 0, 150, 150, 0, 150 } },
        { QStringLiteral("しゃしん"), { 150, 0, 0, 150, 0, 150, 0, 150 } },
        { QStringLiteral("っあ"), { 150, 0, 0, 150, 150 } },
    };
    for (const auto &[text, marks] : cases) {
        writeCp932(QStringLiteral("r.txt"), text + CrLf);
        // The marks of the case before must be gone: きって has one at letter 2, where しゃしん must have
        // none.
        store->clearKanaEndMarks();
        romaji(whole(QStringLiteral("r.txt")));
        for (size_t letter = 0; letter < marks.size(); ++letter)
            EXPECT_EQ(store->kanaEndMark(1, letter), marks[letter]) << text.toStdString() << letter;
    }
}

TEST_F(TextConversion, RomajiLineOf20KanaSplitsAt16)
{
    // 0x3042 is あ, so each kana is one letter and the line lengths can be read as kana counts.
    writeCp932(QStringLiteral("r.txt"), QString(20, QChar(0x3042)) + CrLf);
    // The end of 3 leaves room for two lines, just enough for 16 + 4 kana.
    romaji(range(QStringLiteral("r.txt"), 1, 3));
    EXPECT_EQ(lines(), (QStringList { QString(16, 'a'), QString(4, 'a') }));
    EXPECT_EQ(store->kanaCount(1), 17);
    // The entry after the 16th kana holds 214. kanaNos() stops before this place.
    EXPECT_EQ(store->kanaNo(1, 17), 214);

    // The same text taken as a whole file keeps the first 16 kana, and the other four are not
    // stored.
    romaji(whole(QStringLiteral("r.txt")));
    EXPECT_EQ(lines(), QStringList { QString(16, 'a') });
}

TEST_F(TextConversion, RomajiSplitLineNeverEndsWithDoublingAndSmallKanaStartsAlone)
{
    // 15 あ, then っ as the 16th kana, then か: the split turns っ into 98.
    writeCp932(QStringLiteral("r.txt"), QString(15, QChar(0x3042)) + QStringLiteral("っか") + CrLf);
    romaji(range(QStringLiteral("r.txt"), 1, 401));
    // The か that this っ would double is on the next line, so it needs a spelling of its own and
    // the next line starts with a plain "ka".
    EXPECT_EQ(store->kanaNo(1, 16), 98);
    EXPECT_EQ(
        lines(), (QStringList { QString(15, 'a') + QStringLiteral("ltu"), QStringLiteral("ka") }));

    // 16 kana ending in き, then ゃ: the き is on the closed line, ゃ stands alone.
    writeCp932(QStringLiteral("r.txt"), QString(15, QChar(0x3042)) + QStringLiteral("きゃ") + CrLf);
    romaji(range(QStringLiteral("r.txt"), 1, 401));
    EXPECT_EQ(
        lines(), (QStringList { QString(15, 'a') + QStringLiteral("ki"), QStringLiteral("lya") }));
}

TEST_F(TextConversion, RomajiLastLineWithoutLineEndAndEmptyLines)
{
    writeCp932(QStringLiteral("r.txt"), QStringLiteral("あ\r\n\r\n漢字\r\nい"));
    const ConversionResult result = romaji(whole(QStringLiteral("r.txt")));
    EXPECT_EQ(lines(), (QStringList { QStringLiteral("a"), QStringLiteral("i") }));
    EXPECT_EQ(result.linesStored, 2);
}

TEST_F(TextConversion, RomajiFillingTheWholeStoreBuildsOnly400Lines)
{
    // 450 lines are more than the store takes.
    QString text;
    for (int i = 0; i < 450; ++i)
        text += QStringLiteral("かきく") + CrLf;
    writeCp932(QStringLiteral("r.txt"), text);
    const ConversionResult result = romaji(whole(QStringLiteral("r.txt")));
    // Running out of room is not a failure: the first 400 lines stand, and the end line of 401 is
    // again one past the last.
    EXPECT_FALSE(result.startAborted);
    EXPECT_EQ(result.questionEndLine, 401);
    EXPECT_EQ(lines().size(), 400);
    EXPECT_EQ(store->line(400), QStringLiteral("kakiku"));
}

TEST_F(TextConversion, BuildRomajiLinesGuardsItsInput)
{
    // Lines as a generator leaves them: a doubling っ before the line end, before a vowel,
    // and a count beyond the grid.
    store->setKanaNo(1, 1, 31);
    store->setKanaNo(1, 2, 211);
    // Two kana, so the count is 3, the same one-more rule that the conversions follow.
    store->setKanaCount(1, 3);
    store->setKanaNo(2, 1, 211);
    store->setKanaNo(2, 2, 1);
    store->setKanaCount(2, 3);
    store->setKanaNo(3, 1, 211);
    store->setKanaNo(3, 2, 6);
    store->setKanaCount(3, 3);
    // A count far too large on a line that was given no kana. It must neither be followed past the
    // end of the line nor produce any text.
    store->setKanaCount(4, 999);
    buildRomajiLines(table, true, *store, 401);
    EXPECT_EQ(store->line(1), QStringLiteral("maltu"));
    EXPECT_EQ(store->line(2), QStringLiteral("ltua"));
    EXPECT_EQ(store->line(3), QStringLiteral("kka"));
    // The change from 211 to 98 is written back to the store, so the kana numbers and the spelled
    // text agree.
    EXPECT_EQ(store->kanaNo(2, 1), 98);

    // Without doubling every 211 is typed on its own.
    buildRomajiLines(table, false, *store, 3);
    EXPECT_EQ(store->line(3), QStringLiteral("ltuka"));
    EXPECT_TRUE(store->line(4).isEmpty());

    // The learner's spelling is what is typed.
    table.setShownSpelling(12, QStringLiteral("shi"));
    store->setKanaNo(5, 1, 211);
    store->setKanaNo(5, 2, 12);
    store->setKanaCount(5, 3);
    buildRomajiLines(table, true, *store, 5);
    // Doubling repeats the first letter of the spelling in force, so shi gives sshi where si would
    // give ssi.
    EXPECT_EQ(store->line(5), QStringLiteral("sshi"));
}

// --- Kana and alphabet ---------------------------------------------------------------------

TEST_F(TextConversion, KanaLines)
{
    struct Case {
        QString text;
        TextSource source;
        QStringList lines;
    };
    // Longer than the 26 characters at which a kana line is closed.
    const QString thirty(30, QChar(0x3042));
    // A voiced kana is stored as two characters, the plain kana and its mark, so が counts double.
    // The limit is tested before a kana is added: at 25 characters が still goes in and makes 27,
    // and い opens the next line. Spaces are cut at both ends but kept inside; kanji and katakana
    // are dropped, 、 stays. A last line without a line end is left out after あ, yet kept when it
    // is the only line.
    const Case cases[] = {
        { QStringLiteral("がっこう\r\n"), whole(QStringLiteral("k.txt")),
            { QStringLiteral("か゛っこう") } },
        { QStringLiteral("ぱ\r\n"), whole(QStringLiteral("k.txt")), { QStringLiteral("は゜") } },
        { thirty + CrLf, range(QStringLiteral("k.txt"), 1, 3),
            { QString(26, QChar(0x3042)), QString(4, QChar(0x3042)) } },
        { thirty + CrLf, whole(QStringLiteral("k.txt")), { QString(26, QChar(0x3042)) } },
        // A voiced kana appended at the 25th character gives 27.
        { QString(25, QChar(0x3042)) + QStringLiteral("がい\r\n"),
            range(QStringLiteral("k.txt"), 1, 3),
            { QString(25, QChar(0x3042)) + QStringLiteral("か゛"), QStringLiteral("い") } },
        { QStringLiteral("  あ い  \r\n"), whole(QStringLiteral("k.txt")),
            { QStringLiteral("あ い") } },
        { QStringLiteral("あいう"), whole(QStringLiteral("k.txt")), { QStringLiteral("あいう") } },
        { QStringLiteral("あ\r\nい"), whole(QStringLiteral("k.txt")), { QStringLiteral("あ") } },
        { QStringLiteral("漢字とカナ、ヴ\r\n"), whole(QStringLiteral("k.txt")),
            { QStringLiteral("と、") } },
    };
    // The sources in the table all name k.txt, so each case has to write its text under that name
    // before converting.
    for (const Case &c : cases) {
        writeCp932(QStringLiteral("k.txt"), c.text);
        const ConversionResult result = kana(c.source);
        EXPECT_FALSE(result.startAborted) << c.text.toStdString();
        EXPECT_EQ(lines(), c.lines) << c.text.toStdString();
    }
}

TEST_F(TextConversion, AlphabetLines)
{
    // Alphabet lines are closed at 46 characters. Kana are dropped, empty lines take no place, and
    // outer spaces are cut while the ones between the letters stay.
    const std::pair<QString, QStringList> cases[] = {
        { QStringLiteral("abc\r\n\r\ndef\r\n"), { QStringLiteral("abc"), QStringLiteral("def") } },
        { QStringLiteral(" x y ~\r\n"), { QStringLiteral("x y ~") } },
        { QStringLiteral("かなabc\r\n"), { QStringLiteral("abc") } },
        { QString(50, 'z') + CrLf, { QString(46, 'z') } },
        // Linux and old Mac line ends count too; nothing after a lone CR is dropped.
        { QStringLiteral("abc\ndef\n"), { QStringLiteral("abc"), QStringLiteral("def") } },
        { QStringLiteral("abc\rdef\r"), { QStringLiteral("abc"), QStringLiteral("def") } },
    };
    for (const auto &[text, expected] : cases) {
        writeCp932(QStringLiteral("a.txt"), text);
        alphabet(whole(QStringLiteral("a.txt")));
        EXPECT_EQ(lines(), expected) << text.toStdString();
    }
    // Taken as a range, the 4 letters beyond the limit become a second line instead of being lost.
    writeCp932(QStringLiteral("a.txt"), QString(50, 'z') + CrLf);
    alphabet(range(QStringLiteral("a.txt"), 1, 401));
    EXPECT_EQ(lines(), (QStringList { QString(46, 'z'), QString(4, 'z') }));
}

TEST_F(TextConversion, SlotRangeLimitsLines)
{
    // Each line carries its own number, so the result tells which lines of the file were taken.
    writeCp932(QStringLiteral("a.txt"), QStringLiteral("l1\r\nl2\r\nl3\r\nl4\r\nl5\r\nl6\r\n"));
    const ConversionResult result = alphabet(range(QStringLiteral("a.txt"), 3, 5));
    EXPECT_EQ(lines(), (QStringList { QStringLiteral("l3"), QStringLiteral("l4") }));
    EXPECT_EQ(result.questionStartLine, 3);
    EXPECT_EQ(result.questionEndLine, 5);

    // A range of nothing (or a broken one) gives no text.
    const ConversionResult empty = alphabet(range(QStringLiteral("a.txt"), 5, 5));
    EXPECT_TRUE(empty.startAborted);
    EXPECT_TRUE(empty.emptyFileMenuSlot);
}

// --- Finding the file and failing ----------------------------------------------------------

TEST_F(TextConversion, FileIsLookedUpInQuestionFolder)
{
    writeCp932(QStringLiteral("iroha.txt"), QStringLiteral("いろは\r\n"));
    // The file is written as iroha.txt, so the other two names are found only if case is ignored.
    // The last one names a folder that does not exist, so only its file name is looked up in the
    // question folder.
    for (const QString &name : { QStringLiteral("iroha.txt"), QStringLiteral("IRoHa.txt"),
             QStringLiteral("\\no\\such\\folder\\IROHA.TXT") }) {
        const ConversionResult result = romaji(whole(name));
        EXPECT_FALSE(result.startAborted) << name.toStdString();
        const QString fileName = keyrova::platform::windowsFileName(name);
        // The path reported keeps the letters as they were asked for, not as they are on disk.
        EXPECT_EQ(result.pathUsed, folder() + QStringLiteral("\\") + fileName);
        EXPECT_EQ(result.courseRecordName, fileName);
        EXPECT_EQ(lines(), QStringList { QStringLiteral("iroha") });
    }
    // A full path that exists is read where it is.
    keyrova::testing::TempDir other;
    other.write(QStringLiteral("mine.txt"), toCp932(QStringLiteral("abc\r\n")));
    const ConversionResult result
        = alphabet(whole(toWindowsPath(other.file(QStringLiteral("mine.txt")))));
    EXPECT_EQ(result.courseRecordName, QStringLiteral("mine.txt"));
    EXPECT_EQ(lines(), QStringList { QStringLiteral("abc") });
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(TextConversion, FailureMessages)
{
    writeCp932(QStringLiteral("kanji.txt"), QStringLiteral("漢字語句\r\n"));
    writeCp932(QStringLiteral("digits.txt"), QStringLiteral("１２３\r\n"));
    const QString kanji = dir.file(QStringLiteral("kanji.txt"));
    const QString digits = dir.file(QStringLiteral("digits.txt"));
    // The source asks for this file in another folder, but the message names the question folder,
    // where it was looked for last.
    const QString missing = dir.file(QStringLiteral("missing.txt"));
    // The order of CR and LF is part of the text compared, so it has to match exactly.
    const QString back = QStringLiteral("\r\n\rメニューに戻ります。\r\n\r");
    const QString noText = QStringLiteral("問題文字がありません");

    struct Case {
        // Held as a function so that the conversion runs inside the loop, after the messages have
        // been counted. Run while the table is built, all the messages would already be there.
        std::function<ConversionResult()> convert;
        QString text;
        QString title;
    };
    const Case cases[] = {
        { [&] { return kana(whole(QStringLiteral("digits.txt"))); },
            QStringLiteral("このファイルにはかな文字の練習文が見当たりません。") + back + digits,
            noText },
        { [&] { return romaji(whole(QStringLiteral("kanji.txt"))); },
            QStringLiteral("このファイルにはローマ字に変換出来る練習文が見当たりません。") + back
                + kanji,
            noText },
        { [&] { return alphabet(whole(QStringLiteral("kanji.txt"))); },
            QStringLiteral("このファイルにはアルファベットの文字が見当たりません。") + back + kanji,
            noText },
        { [&] { return kana(range(QStringLiteral("\\gone\\missing.txt"), 1, 401)); },
            QStringLiteral("ファイルが見当たりません。") + back + missing,
            QStringLiteral("エラーが発生しました") },
    };
    for (const Case &c : cases) {
        const qsizetype before = messages.requests().size();
        const ConversionResult result = c.convert();
        EXPECT_TRUE(result.startAborted);
        // Exactly one box per failure. This check is fatal because the next lines read the last
        // request, which must be the one from this case.
        ASSERT_EQ(messages.requests().size(), before + 1);
        const auto &request = messages.requests().last();
        EXPECT_EQ(request.text, c.text);
        EXPECT_EQ(request.title, c.title);
        EXPECT_EQ(request.icon, keyrova::platform::Icon::Exclamation);
        EXPECT_EQ(request.buttons, keyrova::platform::Buttons::Ok);
    }
    // Only a course from a file-menu slot empties its slot.
    EXPECT_FALSE(romaji(whole(QStringLiteral("kanji.txt"))).emptyFileMenuSlot);
    EXPECT_TRUE(romaji(range(QStringLiteral("kanji.txt"), 1, 401)).emptyFileMenuSlot);
}

// --- Encodings and bad input ---------------------------------------------------------------

QByteArray encodeAs(const QString &text, QStringConverter::Encoding encoding, bool bom)
{
    // Only the case that asks for a mark gets one; with the default flag the bytes start with the
    // text itself.
    QStringEncoder encoder(
        encoding, bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    // encode() gives back a proxy that does its work when it is converted to QByteArray, which
    // happens here while the encoder still exists.
    return encoder.encode(text);
}

TEST_F(TextConversion, EncodingsAreRecognised)
{
    // One line of kana and one of letters, so a single file serves all three conversions: each
    // must find its own line and pass over the other.
    const QString text = QStringLiteral("きょうはいいてんき。\r\nabc\r\n");
    struct Case {
        QByteArray bytes;
        TextEncoding encoding;
    };
    const Case cases[] = {
        { toCp932(text), TextEncoding::Cp932 },
        { encodeAs(text, QStringConverter::Utf8, false), TextEncoding::Utf8 },
        { encodeAs(text, QStringConverter::Utf8, true), TextEncoding::Utf8Bom },
        { encodeAs(text, QStringConverter::Utf16LE, true), TextEncoding::Utf16LE },
        { encodeAs(text, QStringConverter::Utf16BE, true), TextEncoding::Utf16BE },
    };
    // Detection is checked by itself first, then through the three conversions, which have to
    // decode the file correctly to give these lines.
    for (const Case &c : cases) {
        EXPECT_EQ(detectTextEncoding(c.bytes), c.encoding) << c.bytes.toHex().toStdString();
        dir.write(QStringLiteral("e.txt"), c.bytes);
        romaji(whole(QStringLiteral("e.txt")));
        EXPECT_EQ(lines(), QStringList { QStringLiteral("kyouhaiitennki.") });
        kana(whole(QStringLiteral("e.txt")));
        EXPECT_EQ(lines(), QStringList { QStringLiteral("きょうはいいてんき。") });
        alphabet(whole(QStringLiteral("e.txt")));
        EXPECT_EQ(lines(), QStringList { QStringLiteral("abc") });
    }
    // UTF-16 without a mark has its NUL bytes on one side; a binary file on both.
    EXPECT_EQ(detectTextEncoding(
                  encodeAs(QStringLiteral("abc def\r\n"), QStringConverter::Utf16LE, false)),
        TextEncoding::Utf16LE);
    EXPECT_EQ(detectTextEncoding(
                  encodeAs(QStringLiteral("abc def\r\n"), QStringConverter::Utf16BE, false)),
        TextEncoding::Utf16BE);
    // The literal is broken after \x7F because the E would otherwise be read as a further hex
    // digit. The length is given because the bytes contain NULs, at which a plain C string would
    // end.
    EXPECT_EQ(detectTextEncoding(QByteArray("\x7F"
                                            "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0",
                  20)),
        TextEncoding::Binary);
    // UTF-8 cut inside a character at the end of the sniffed head is still UTF-8.
    EXPECT_EQ(detectTextEncoding(QStringLiteral("あい").toUtf8().chopped(1)), TextEncoding::Utf8);
    // Pure ASCII reads the same in CP932, and the answer for it is UTF-8.
    EXPECT_EQ(detectTextEncoding(QByteArray("plain ascii")), TextEncoding::Utf8);
}

TEST_F(TextConversion, CharactersAndLineEndsCutByReadChunks)
{
    // The reader decodes 64 KiB at a time; put a double-byte kana and a CR LF on the seams.
    const int chunk = 64 * 1024;
    // The filler takes bytes 0 to 65534, so the two bytes of か are the last of the first chunk and
    // the first of the second. The x letters are no kana and drop out of the result.
    const QByteArray cp932Filler(chunk - 1, 'x');
    dir.write(QStringLiteral("seam.txt"), cp932Filler + toCp932(QStringLiteral("か\r\nき\r\n")));
    kana(range(QStringLiteral("seam.txt"), 1, 401));
    EXPECT_EQ(lines(), (QStringList { QStringLiteral("か"), QStringLiteral("き") }));

    // Two bytes less filler puts か at 65533 and 65534, CR at 65535 and LF at 65536, the first byte
    // of the next chunk.
    const QByteArray crFiller(chunk - 3, 'x');
    dir.write(QStringLiteral("seam.txt"), crFiller + toCp932(QStringLiteral("か\r\nき\r\n")));
    kana(range(QStringLiteral("seam.txt"), 2, 3)); // CR LF split: still one line end
    EXPECT_EQ(lines(), QStringList { QStringLiteral("き") });

    // In UTF-8 か has three bytes, so one is read with the first chunk and two with the second.
    const QByteArray utf8Filler(chunk - 1, 'x');
    dir.write(QStringLiteral("seam.txt"), utf8Filler + QStringLiteral("か\r\n").toUtf8());
    kana(range(QStringLiteral("seam.txt"), 1, 401));
    EXPECT_EQ(lines(), QStringList { QStringLiteral("か") });
}

TEST_F(TextConversion, BadInputGivesAMessageOrLinesNeverACrash)
{
    QByteArray binary(100000, '\0');
    // Gives the byte values 0 to 250 over and over in a fixed order, so a failure can be repeated.
    // The largest product is about 792 million, which still fits an int.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) % 251);
    dir.write(QStringLiteral("bin.dat"), binary);
    EXPECT_TRUE(kana(whole(QStringLiteral("bin.dat"))).startAborted);
    EXPECT_TRUE(romaji(range(QStringLiteral("bin.dat"), 1, 401)).startAborted);

    // A file of no bytes has no text, so it fails like a file without usable characters.
    dir.write(QStringLiteral("empty.txt"), QByteArray());
    EXPECT_TRUE(alphabet(whole(QStringLiteral("empty.txt"))).startAborted);

    // A folder with the name is not a file.
    dir.write(QStringLiteral("sub.txt/x"), "x");
    EXPECT_TRUE(alphabet(whole(QStringLiteral("sub.txt"))).startAborted);
    // The title is the one used for a file that cannot be found, not the one for a file without
    // practice text.
    EXPECT_EQ(messages.requests().last().title, QStringLiteral("エラーが発生しました"));

    // Stray trail bytes and a lead byte at the very end of a CP932 file.
    dir.write(QStringLiteral("odd.txt"),
        toCp932(QStringLiteral("あい\r\n")) + QByteArray("\xA0\xFD\x82"));
    // Neither the stray bytes nor the lead byte without its partner may add a kana or a line: only
    // あい comes out.
    romaji(range(QStringLiteral("odd.txt"), 1, 401));
    EXPECT_EQ(lines(), QStringList { QStringLiteral("ai") });
}

TEST_F(TextConversion, HugeFilesStopWhereTheStoreIsFull)
{
    // 50 MB: many lines of kana, and one long line of kanji without any line end.
    const QByteArray line = toCp932(QStringLiteral("あいうえおかきくけこ\r\n"));
    QByteArray many;
    many.reserve(50 * 1024 * 1024);
    // Makes about 2.4 million lines, of which the store can take 400.
    while (many.size() < 50 * 1024 * 1024)
        many += line;
    dir.write(QStringLiteral("many.txt"), many);
    // Gives the 50 MB back before the conversion starts; the file on disk is all that is needed
    // from here on.
    many.clear();
    kana(range(QStringLiteral("many.txt"), 1, 401));
    EXPECT_EQ(lines().size(), 400);
    romaji(whole(QStringLiteral("many.txt")));
    EXPECT_EQ(lines().size(), 400);

    QByteArray kanji = toCp932(QStringLiteral("漢字"));
    // Four bytes repeated about 13 million times, with no line end anywhere. No character of it is
    // usable either, so both conversions must get through this single line and report that there
    // is no text.
    kanji = kanji.repeated(50 * 1024 * 1024 / kanji.size());
    dir.write(QStringLiteral("kanji.txt"), kanji);
    kanji.clear();
    EXPECT_TRUE(romaji(whole(QStringLiteral("kanji.txt"))).startAborted);
    EXPECT_TRUE(kana(range(QStringLiteral("kanji.txt"), 1, 401)).startAborted);
}

} // namespace
