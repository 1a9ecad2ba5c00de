/*
 * Checks how a sentence is cut into words and how the words get hiragana readings. readSentence()
 * takes the text, an analyser that may be null and, if wanted, corrections; joinedText() and
 * joinedReading() then put the shown text and the reading together from the words. A correction
 * wins over ruby, ruby wins over the analyser, and kana and numbers are read without one. Most
 * tests use a small fixed dictionary; those that need the real MeCab are skipped where it cannot
 * be loaded.
 */
#include "reading/fake_analyser.h"
#include "reading/mecab_analyser.h"
#include "reading/sentence_reading.h"

#include <gtest/gtest.h>

using namespace keyrova::reading;

namespace {

// One row of a reading table, used with the small dictionary and with the real one. The texts are
// UTF-8 and are converted in the loops; "what" is printed when the row fails.
struct SentenceCase {
    const char *what;
    const char *text;
    const char *reading; // the words' readings joined
};

// A small dictionary in place of MeCab's, with the words of the table.
FakeAnalyser smallDictionary()
{
    // The readings are in katakana, as the conversion to hiragana is part of what is tested. 鬱, 見
    // and 注 are missing, and tests below count on that.
    return FakeAnalyser({
        { QStringLiteral("今日"), QStringLiteral("キョウ") },
        { QStringLiteral("東京"), QStringLiteral("トウキョウ") },
        { QStringLiteral("行き"), QStringLiteral("イキ") },
        { QStringLiteral("美しい"), QStringLiteral("ウツクシイ") },
        { QStringLiteral("花"), QStringLiteral("ハナ") },
        { QStringLiteral("咲い"), QStringLiteral("サイ") },
        { QStringLiteral("冊"), QStringLiteral("サツ") },
        { QStringLiteral("本"), QStringLiteral("ホン") },
        { QStringLiteral("読ん"), QStringLiteral("ヨン") },
        { QStringLiteral("山田"), QStringLiteral("ヤマダ") },
        { QStringLiteral("太郎"), QStringLiteral("タロウ") },
        { QStringLiteral("文書"), QStringLiteral("ブンショ") },
        { QStringLiteral("作る"), QStringLiteral("ツクル") },
        { QStringLiteral("年"), QStringLiteral("ネン") },
    });
}

TEST(SentenceReading, WordsGetTheirReadingsAsHiragana)
{
    // Digits are read as a number without the dictionary: 2027年 is にせんにじゅうなな, and 年 adds ねん. A
    // kanji that is not in the dictionary adds nothing to the reading.
    const SentenceCase cases[] = {
        { "kanji compounds", "今日は東京へ行きました。", "きょうはとうきょうへいきました。" },
        { "okurigana", "美しい花が咲いた", "うつくしいはながさいた" },
        { "a full-width number and a counter", "３冊の本を読んだ", "さんさつのほんをよんだ" },
        { "a half-width number", "2027年", "にせんにじゅうななねん" },
        { "katakana words keep the long-vowel mark", "コンピューターとヴァイオリン",
            "こんぴゅーたーとヴぁいおりん" },
        { "half-width katakana", "ｺﾝﾋﾟｭｰﾀｰ", "こんぴゅーたー" },
        { "names", "山田太郎さん", "やまだたろうさん" },
        { "ruby wins over the analyser", "｜今日《こんにち》は", "こんにちは" },
        { "Latin letters are shown, not read", "PCで文書を作る", "でぶんしょをつくる" },
        { "full-width Latin letters too", "ＡＢＣと本", "とほん" },
        { "a kanji the analyser does not know", "鬱が", "が" },
    };
    for (const SentenceCase &c : cases) {
        // A new analyser for each row, so that no row can depend on an earlier one.
        FakeAnalyser analyser = smallDictionary();
        const SentenceLine words = readSentence(QString::fromUtf8(c.text), &analyser);
        EXPECT_EQ(joinedReading(words), QString::fromUtf8(c.reading)) << c.what;
    }
}

TEST(SentenceReading, TheShownTextIsTheTextWithoutItsMarkup)
{
    FakeAnalyser analyser = smallDictionary();
    const SentenceLine words = readSentence(
        QStringLiteral(
            "［＃ここから２字下げ］｜山田《やまだ》は花《はな》を見た［＃「見た」に傍点］"),
        &analyser);
    EXPECT_EQ(joinedText(words), QStringLiteral("山田は花を見た"));
    // The ruby's base becomes one word, and its source tells that the reading came from the ruby
    // and not from the analyser, which would also give やまだ.
    EXPECT_EQ(words.first(),
        (Word { QStringLiteral("山田"), QStringLiteral("やまだ"), Word::Source::Ruby }));
    // A word without a reading stays in the shown text, so the text and the reading may differ in
    // what they cover.
    EXPECT_EQ(
        joinedReading(words), QStringLiteral("やまだははなをた")); // 見 is not in the dictionary
}

TEST(SentenceReading, AozoraRubyAndNotes)
{
    struct RubyCase {
        const char *text;
        const char *shown;
        const char *reading;
    };
    // In 東京｜駅前《えきまえ》 the four kanji stand together, and without ｜ the ruby would cover them all.
    // The mark leaves 東京 to the dictionary.
    const RubyCase cases[] = {
        // Without ｜ the ruby belongs to the kanji just before it.
        { "むかし武蔵野《むさしの》に", "むかし武蔵野に", "むかしむさしのに" },
        // ｜ marks where the base begins, kana and all.
        { "｜お伽噺《おとぎばなし》", "お伽噺", "おとぎばなし" },
        { "東京｜駅前《えきまえ》", "東京駅前", "とうきょうえきまえ" },
        // Katakana ruby is typed as hiragana.
        { "倫敦《ロンドン》", "倫敦", "ろんどん" },
        // Notes are dropped, wherever they stand.
        { "花［＃「花」は底本では「華」］が", "花が", "はなが" },
        // A mark without its end is text (the signs are kept in the reading; what has no key
        // is left out when the line is typed).
        { "花《はな", "花《はな", "はな《はな" },
        { "花［＃注", "花［＃注", "はな［＃" }, // 注 is not in the dictionary
    };
    for (const RubyCase &c : cases) {
        FakeAnalyser analyser = smallDictionary();
        const SentenceLine words = readSentence(QString::fromUtf8(c.text), &analyser);
        EXPECT_EQ(joinedText(words), QString::fromUtf8(c.shown)) << c.text;
        EXPECT_EQ(joinedReading(words), QString::fromUtf8(c.reading)) << c.text;
    }
}

TEST(SentenceReading, CorrectionsWinOverRubyAndAnalyser)
{
    // 今日 has a ruby and an entry in the dictionary, and the correction beats both. PC would have
    // no reading at all without its correction.
    FakeAnalyser analyser = smallDictionary();
    const Corrections corrections { { QStringLiteral("山田"), QStringLiteral("ヤマタ") },
        { QStringLiteral("今日"), QStringLiteral("こんにち") },
        { QStringLiteral("PC"), QStringLiteral("ぴーしー") } };
    const SentenceLine words
        = readSentence(QStringLiteral("山田と｜今日《きょう》のPC"), &analyser, corrections);
    EXPECT_EQ(joinedReading(words), QStringLiteral("やまたとこんにちのぴーしー"));
    EXPECT_EQ(words.first().source, Word::Source::Correction);
}

TEST(SentenceReading, NumbersAreReadAsJapaneseNumbers)
{
    // The rows cover the sound changes (さんびゃく, ろっぴゃく, はっせん) and the missing いち: 1000 is せん, but
    // 10000 is いちまん. Larger numbers go by groups of four digits, so 12345 is 1 with まん, then 2345.
    const std::pair<const char *, const char *> cases[] = {
        { "0", "ぜろ" },
        { "10", "じゅう" },
        { "11", "じゅういち" },
        { "300", "さんびゃく" },
        { "600", "ろっぴゃく" },
        { "800", "はっぴゃく" },
        { "3000", "さんぜん" },
        { "8000", "はっせん" },
        { "1000", "せん" },
        { "10000", "いちまん" },
        { "２０２７", "にせんにじゅうなな" },
        { "100000000", "いちおく" },
        { "1000000000000", "いっちょう" },
        { "12345", "いちまんにせんさんびゃくよんじゅうご" },
        // Leading zeros and very long runs: digit by digit.
        { "007", "ぜろぜろなな" },
    };
    for (const auto &[digits, reading] : cases)
        EXPECT_EQ(numberReading(QString::fromUtf8(digits)), QString::fromUtf8(reading)) << digits;
}

TEST(SentenceReading, WithoutAnAnalyserOnlyKanaAndNumbersAreRead)
{
    // 今日 and 冊 get no reading but stay in the text; は reads as itself and 3 as さん.
    const SentenceLine words = readSentence(QStringLiteral("今日は3冊"), nullptr);
    EXPECT_EQ(joinedText(words), QStringLiteral("今日は3冊"));
    EXPECT_EQ(joinedReading(words), QStringLiteral("はさん"));
}

// --- MeCab -------------------------------------------------------------------------------

TEST(Mecab, AMissingLibraryOrDictionaryIsNamed)
{
    // The reason is empty until an analyser has been asked for, so analyser() has to be called
    // before unavailableReason().
    MecabAnalyserSource noLibrary({ QStringLiteral("libkeyrova-no-such-mecab.so.2") });
    EXPECT_EQ(noLibrary.analyser(), nullptr);
    EXPECT_EQ(noLibrary.unavailableReason(), NoMecabLibraryReason);

    // The missing dictionary can be told only when the library itself loads. Without this check
    // the source below could give the other reason, and the test would fail on a machine without
    // MeCab.
    MecabAnalyserSource real;
    if (!real.analyser())
        GTEST_SKIP()
            << "MeCab with a UTF-8 dictionary is not installed (libmecab2, mecab-ipadic-utf8): "
            << real.unavailableReason().toStdString();
    MecabAnalyserSource noDictionary(
        MecabAnalyserSource::defaultLibraryNames(), { QStringLiteral("/nonexistent/keyrova/dic") });
    EXPECT_EQ(noDictionary.analyser(), nullptr);
    EXPECT_EQ(noDictionary.unavailableReason(), NoMecabDictionaryReason);
}

TEST(Mecab, NothingIsLoadedBeforeTheFirstRequest)
{
    // Making the source must not load the library, and a source that has not been asked has no
    // reason to give.
    MecabAnalyserSource source;
    EXPECT_FALSE(source.loaded());
    EXPECT_EQ(source.unavailableReason(), QString());
}

TEST(Mecab, SentencesReadWithIpadic)
{
    MecabAnalyserSource source;
    Analyser *mecab = source.analyser();
    if (!mecab)
        GTEST_SKIP()
            << "MeCab with a UTF-8 dictionary is not installed (libmecab2, mecab-ipadic-utf8): "
            << source.unavailableReason().toStdString();
    // Several rows repeat those of the small dictionary with the same readings, so the fake and
    // the real analyser are held to the same results.
    const SentenceCase cases[] = {
        { "kanji compounds", "今日は東京へ行きました。", "きょうはとうきょうへいきました。" },
        { "a compound noun", "漢字を勉強する", "かんじをべんきょうする" },
        { "okurigana", "美しい花が咲いた", "うつくしいはながさいた" },
        { "a number and a counter", "３冊の本を読んだ", "さんさつのほんをよんだ" },
        { "a year", "2027年に", "にせんにじゅうななねんに" },
        { "a katakana word", "コンピューターを使う", "こんぴゅーたーをつかう" },
        { "a name", "山田太郎さん", "やまだたろうさん" },
        { "ruby", "｜東海林《しょうじ》さんが来た", "しょうじさんがきた" },
        { "mixed Latin", "PCで文書を作る", "でぶんしょをつくる" },
    };
    for (const SentenceCase &c : cases) {
        const SentenceLine words = readSentence(QString::fromUtf8(c.text), mecab);
        EXPECT_EQ(joinedReading(words), QString::fromUtf8(c.reading)) << c.what;
        // The shown text is the input without its markup. One row has ruby; for the others the two
        // removals change nothing.
        EXPECT_EQ(joinedText(words),
            QString::fromUtf8(c.text)
                .remove(QStringLiteral("｜"))
                .remove(QStringLiteral("《しょうじ》")))
            << c.what;
    }
}

} // namespace
