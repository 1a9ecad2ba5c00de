#include "platform/line_breaking.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <gtest/gtest.h>

using keyrova::platform::breakJapaneseParagraph;
using keyrova::platform::withJapaneseLineBreaks;

namespace {

// A fixed-pitch measure: a full-width character is 1 wide, a half-width one 0.5.
double cells(const QString &text)
{
    double w = 0;
    for (const QChar c : text)
        w += c.unicode() < 0x100 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) ? 0.5 : 1;
    return w;
}

const QString NoLineStart
    = QStringLiteral("。、）」』ー・！？ぁぃぅぇぉっゃゅょァィゥェォッャュョ");
const QString NoLineEnd = QStringLiteral("（「『");

// The rules every broken text keeps: no line wider than the width, none starting with
// closing punctuation or a small kana, none ending with an opening bracket, no last line of
// one or two characters with their punctuation, and nothing lost.
void expectReadableLines(const QString &text, const QStringList &lines, double width)
{
    QString all;
    for (const QString &line : lines) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_LE(cells(line), width);
        ASSERT_FALSE(line.isEmpty());
        EXPECT_FALSE(NoLineStart.contains(line.front()));
        EXPECT_FALSE(NoLineEnd.contains(line.back()));
        all += line;
    }
    if (lines.size() > 1) {
        QString last = lines.last();
        last.remove(QRegularExpression(QStringLiteral("[。、！？）」]")));
        EXPECT_GT(last.size(), 2) << lines.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(all.remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
}

} // namespace

// The texts that broke badly, at the widths where they did ("…戻しています / か。",
// "…解説いたしま / す。", "タッ / チパッド"): each line ends where a reader expects.
TEST(JapaneseLineBreaking, TheProgramsTextsBreakWhereAReaderExpects)
{
    struct Case {
        const char *text;
        double width;
        QStringList lines;
    };
    const Case cases[] = {
        { "正解です。指はホームポジションに戻していますか。", 23,
            { "正解です。指はホームポジションに", "戻していますか。" } },
        { "正解です。指はホームポジションに戻していますか。", 12,
            { "正解です。", "指はホームポジションに", "戻していますか。" } },
        { "「はい」を押すとホームポジションの選択画面に進み、さらにそこで解説いたします。", 37,
            { "「はい」を押すとホームポジションの選択画面に進み、",
                "さらにそこで解説いたします。" } },
        { "別のアプリケーションに制御が移りました。 タッチパッドなどに無意識に手が触れてもこの"
          "表示が出ることがあります。",
            30,
            { "別のアプリケーションに制御が移りました。",
                "タッチパッドなどに無意識に手が触れてもこの表示が", "出ることがあります。" } },
        { "別のアプリケーションに制御が移りました。 タッチパッドなどに無意識に手が触れてもこの"
          "表示が出ることがあります。",
            18,
            { "別のアプリケーションに制御が", "移りました。 タッチパッドなどに",
                "無意識に手が触れてもこの表示が", "出ることがあります。" } },
        { "ホームポジションのタッチパッド", 11, { "ホームポジションの", "タッチパッド" } },
        { "選択したフォルダに「Keyrova登録済データ」を作ります。", 14,
            { "選択したフォルダに", "「Keyrova登録済データ」を", "作ります。" } },
        { "短い文です。", 10, { "短い文です。" } },
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        const QStringList lines = breakJapaneseParagraph(text, cells, c.width);
        EXPECT_EQ(lines, c.lines) << lines.join(QStringLiteral(" / ")).toStdString();
        expectReadableLines(text, lines, c.width);
    }
}

// Every width from narrow to wide keeps the rules, also for a word wider than a line (cut by
// characters that may start a line) and a run of punctuation and small kana.
TEST(JapaneseLineBreaking, EveryWidthKeepsTheRules)
{
    const QString texts[] = {
        QStringLiteral(
            "かな入力は「右手ワンシフト」のホームポジションで練習されるようお勧めします｡"),
        QStringLiteral("ちょっと、ぁぃぅ。ーー」「あいう」えおかきくけこさしすせそっ。"),
        QStringLiteral("スーパーカリフラジリスティックエクスピアリドーシャスです。"),
        QStringLiteral("Keyrova登録済データフォルダが見当たりません。 User_0\\Strok.dat"),
    };
    for (const QString &text : texts) {
        for (double width = 10; width <= 40; width += 0.5) {
            SCOPED_TRACE(width);
            expectReadableLines(text, breakJapaneseParagraph(text, cells, width), width);
        }
    }
}

// Paragraphs keep their own line ends; each is broken on its own, in the font's widths.
TEST(JapaneseLineBreaking, ParagraphsAreBrokenEachOnItsOwn)
{
    const QString text
        = QStringLiteral("短い行。\n\n正解です。指はホームポジションに戻していますか。");
    EXPECT_EQ(withJapaneseLineBreaks(text, cells, 23),
        QStringLiteral("短い行。\n\n正解です。指はホームポジションに\n戻していますか。"));
    const QFontMetricsF metrics { QFont() };
    const double width
        = metrics.horizontalAdvance(QStringLiteral("正解です。指はホームポジションに"));
    const QStringList lines = withJapaneseLineBreaks(text, metrics, width).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    for (const QString &line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), width);
}
