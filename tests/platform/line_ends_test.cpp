#include "platform/display_text.h"
#include "platform/line_ends.h"

#include <QByteArray>
#include <QStringList>
#include <gtest/gtest.h>

using namespace keyrova::platform;

namespace {

QChar asChar(char byte)
{
    return QLatin1Char(byte);
}
QChar asChar(QChar c)
{
    return c;
}

// The lines of a text as every reader of lines cuts them; a last line without a line end
// counts, a final line end adds no empty line.
template <typename Units> QStringList linesOf(const Units &units)
{
    QStringList lines;
    QString current;
    bool inLine = false;
    LineEnds ends;
    for (const auto unit : units) {
        switch (ends.take(unit)) {
        case LineUnit::Text:
            current.append(asChar(unit));
            inLine = true;
            break;
        case LineUnit::LineEnd:
            lines << current;
            current.clear();
            inLine = false;
            break;
        case LineUnit::SecondHalfOfCrLf:
            break;
        }
    }
    if (inLine)
        lines << current;
    return lines;
}

} // namespace

TEST(LineEnds, CrLfLoneCrAndLoneLfEachEndOneLine)
{
    struct Case {
        const char *text;
        QStringList lines;
        const char *shown; // withDisplayLineBreaks
    };
    const Case cases[] = {
        { "a\r\nb", { "a", "b" }, "a\nb" },
        { "a\rb", { "a", "b" }, "a\nb" },
        { "a\nb", { "a", "b" }, "a\nb" },
        { "a\r\rb", { "a", "", "b" }, "a\n\nb" }, // two lone CRs
        { "a\n\rb", { "a", "", "b" }, "a\n\nb" }, // LF CR is two line ends
        { "a\r\n\nb", { "a", "", "b" }, "a\n\nb" },
        { "a\r\n\r\nb", { "a", "", "b" }, "a\n\nb" },
        { "a\r\n\rb", { "a", "", "b" }, "a\n\nb" }, // the program's blank line: CR LF then CR
        { "a\r\n", { "a" }, "a\n" },
        { "\r\n", { "" }, "\n" },
        { "\n", { "" }, "\n" },
        { "a", { "a" }, "a" },
        { "", {}, "" },
    };
    for (const Case &c : cases) {
        const QByteArray bytes(c.text);
        const QString text = QString::fromLatin1(bytes);
        EXPECT_EQ(linesOf(bytes), c.lines) << c.text;
        EXPECT_EQ(linesOf(QStringView(text)), c.lines) << c.text;
        EXPECT_EQ(withDisplayLineBreaks(text), QString::fromLatin1(c.shown)) << c.text;
    }
}
