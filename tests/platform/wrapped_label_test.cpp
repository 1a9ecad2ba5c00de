// Wrapping labels and message boxes show Japanese text in lines a reader expects, as Qt
// lays them out on the screen.
#include "platform/qt_message_boxes.h"
#include "platform/wrapped_label.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

const QString NoLineStart = QStringLiteral("。、）」ー！？ぁぃぅぇぉっゃゅょァィゥェォッャュョ");

// The lines Qt draws for a text wrapped at `width` pixels in `font`.
QStringList drawnLines(const QString &text, const QFont &font, double width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

void expectReadable(const QStringList &lines, const QStringList &wholeWords)
{
    const QString all = lines.join(QLatin1Char('|'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.isEmpty())
            continue;
        EXPECT_FALSE(NoLineStart.contains(line.front())) << all.toStdString();
        QString letters = line;
        letters.remove(QRegularExpression(QStringLiteral("[。、！？）」 ]")));
        const bool lastOfParagraph = i + 1 == lines.size() || lines[i + 1].isEmpty();
        if (lastOfParagraph && i > 0 && !lines[i - 1].isEmpty())
            EXPECT_GT(letters.size(), 2) << all.toStdString();
    }
    for (const QString &word : wholeWords)
        EXPECT_TRUE(all.contains(word)) << word.toStdString() << " split in " << all.toStdString();
}

} // namespace

// At every width the label is given, the lines it draws keep words whole ("タッ / チパッド")
// and leave no lone "か。" at the end.
TEST(WrappedLabel, LinesStayReadableAtEveryWidth)
{
    const QString text = QStringLiteral(
        "別のアプリケーションに制御が移りました。 タッチパッドなどに無意識に手が触れてもこの表示が"
        "出ることがあります。\n正解です。指はホームポジションに戻していますか。");
    QLabel label;
    QFont font = label.font();
    font.setPixelSize(16);
    label.setFont(font);
    keyrova::platform::setJapaneseWrappedText(label, text);
    label.show();
    for (int width = 180; width <= 520; width += 7) {
        SCOPED_TRACE(width);
        label.resize(width, 200);
        const QStringList lines
            = drawnLines(label.text(), label.font(), label.contentsRect().width());
        expectReadable(
            lines, { QStringLiteral("タッチパッド"), QStringLiteral("ホームポジション") });
    }
}

// A message's paragraphs are broken before the box lays them out: no line is left to Qt.
TEST(WrappedMessage, LongParagraphsAreBrokenWhereAReaderExpects)
{
    keyrova::platform::MessageRequest request;
    request.text = QStringLiteral(
        "かな入力は「右手ワンシフト」のホームポジションで練習されるようお勧めします｡\r\n\r\n"
        "「はい」を押すとホームポジションの選択画面に進み、さらにそこで解説いたします。");
    auto box = keyrova::platform::buildMessageBox(request, nullptr);
    const QFontMetricsF metrics(box->font());
    const QStringList lines = box->text().split(QLatin1Char('\n'));
    EXPECT_GT(lines.size(), 3);
    for (const QString &line : lines)
        EXPECT_LE(
            metrics.horizontalAdvance(line), 30 * metrics.horizontalAdvance(QStringLiteral("あ")));
    expectReadable(
        lines, { QStringLiteral("解説いたします。"), QStringLiteral("ホームポジション") });
}
