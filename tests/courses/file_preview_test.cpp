// The preview of the file dialog: what it reads of odd files, and the line marking driven by
// clicks and scrolls.
#include "courses/file_listing.h"
#include "courses/file_preview.h"
#include "platform/cp932.h"
#include "platform/file_names.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace keyrova::courses;
using keyrova::testing::TempDir;

namespace {

// Makes a preview without a file. Lines count from 1, so index 0 stays unused, and each text
// starts with a space just as loadPreview() delivers it.
PreviewText lines(int count)
{
    PreviewText text;
    for (int n = 1; n <= count; ++n)
        text.lines[std::size_t(n)] = QStringLiteral(" line %1").arg(n);
    text.linesRead = count;
    return text;
}

// One step of the learner in the preview: a label click (0..5), a scroll by an arrow (±1),
// a click in the trough (page up or down), or OK.
struct Step {
    // Set moves the scroll bar straight to a value; it does not confirm anything.
    enum Kind { Click, Arrow, Page, Set } kind;
    // Read according to kind: the label index for Click, the signed distance for Arrow, the sign
    // of the direction for Page and the new scroll value for Set.
    int value;
};
Step set(int value)
{
    return { Step::Set, value };
}
Step click(int label)
{
    return { Step::Click, label };
}
Step arrow(int delta)
{
    return { Step::Arrow, delta };
}
Step page(int direction)
{
    return { Step::Page, direction };
}

// Replays each sequence on a fresh marking and compares the range at the end. A range without a
// value means that nothing is marked.
TEST(PreviewMarking, ClickAndScrollSequencesGiveTheRange)
{
    struct Case {
        const char *name;
        std::vector<Step> steps;
        std::optional<MarkedRange> range;
    };
    const Case cases[] = {
        { "no click: lines 1 to 400", {}, MarkedRange { 1, 401 } },
        { "line 3 clicked once", { click(2) }, MarkedRange { 3, 4 } },
        { "a second click unmarks everything", { click(2), click(2) }, std::nullopt },
        { "a third click marks again", { click(2), click(2), click(4) }, MarkedRange { 5, 6 } },
        // At the top (-5) the first arrow down moves to -4: still line 1 on top, the clicked
        // line marked again; from value 1 on each step marks the line under the label.
        { "scrolling down marks what passes under the label",
            { click(1), arrow(1), arrow(1), arrow(1), arrow(1), arrow(1), arrow(1), arrow(1),
                arrow(1) },
            MarkedRange { 2, 5 } },
        { "page down moves one line while marking",
            { click(0), page(1), page(1), page(1), page(1), page(1), page(1), page(1) },
            MarkedRange { 1, 3 } },
        // Line 3 on top, label 3 (line 6); back up past the top marks 5, 4, 3, 2, 1.
        { "scrolling up past the top marks the lines above",
            { set(3), click(3), arrow(-1), arrow(-1), arrow(-1), arrow(-1), arrow(-1), arrow(-1) },
            MarkedRange { 1, 7 } },
        { "the scroll bar's lowest value jumps back to -2", { click(2), arrow(-1), arrow(-1) },
            MarkedRange { 3, 4 } },
        { "a click after scrolling marks the line it shows",
            { page(1), page(1), page(1), click(0) }, MarkedRange { 10, 11 } },
    };
    for (const Case &c : cases) {
        PreviewMarking marking;
        // Twenty lines are loaded, yet the case without a click expects 401: the unmarked-by-hand
        // range spans all 400 places, not the lines read.
        marking.load(lines(20));
        for (const Step &step : c.steps) {
            switch (step.kind) {
            case Step::Click:
                marking.labelClick(step.value);
                break;
            case Step::Arrow:
                marking.scrollBy(step.value);
                break;
            case Step::Page:
                // Just the sign counts here; the marking itself decides how far a page goes.
                step.value > 0 ? marking.pageDown() : marking.pageUp();
                break;
            case Step::Set:
                marking.setScrollValue(step.value);
                break;
            }
        }
        const std::optional<MarkedRange> range = marking.markedRange();
        // This has to stop the test on a mismatch, because the block below reads c.range whenever
        // range has a value.
        ASSERT_EQ(range.has_value(), c.range.has_value()) << c.name;
        if (range) {
            EXPECT_EQ(range->start, c.range->start) << c.name;
            EXPECT_EQ(range->end, c.range->end) << c.name;
        }
    }
}

TEST(PreviewMarking, LabelsShowTheLinesUnderTheScrollBar)
{
    PreviewMarking marking;
    marking.load(lines(20));
    EXPECT_EQ(marking.scrollValue(), -5);
    EXPECT_EQ(marking.largeChange(), 5);
    EXPECT_EQ(marking.labelText(0), QStringLiteral(" line 1"));
    EXPECT_EQ(marking.labelColor(0), MarkedColor);
    marking.labelClick(1);
    // While a click is pending a page shrinks from 5 lines to 1, so that paging cannot jump over
    // lines that should be marked.
    EXPECT_EQ(marking.largeChange(), 1);
    EXPECT_EQ(marking.highlightedLabel(), 1);
    // The first click clears the marks that loading had set on everything and leaves just the
    // clicked line.
    EXPECT_EQ(marking.labelColor(0), UnmarkedColor);
    EXPECT_EQ(marking.labelColor(1), MarkedColor);
    marking.setScrollValue(400); // the far end: labels past the last line show nothing
    EXPECT_EQ(marking.topLine(), 400);
    EXPECT_EQ(marking.labelText(5), QString());
    EXPECT_EQ(marking.color(401), MarkedColor); // line 400 + label 1, inside PreviewColor
    // The second click ends the marking whichever label it hits; here it is label 0 although label
    // 1 was the one clicked first.
    marking.labelClick(0);
    EXPECT_FALSE(marking.lineMarking());
    EXPECT_EQ(marking.largeChange(), 5);
    EXPECT_EQ(marking.highlightedLabel(), -1);
    // A new file starts over: everything marked, the first line on top, no click pending.
    marking.labelClick(0);
    // Loading happens in the middle of a marking on purpose, to show that the pending click does
    // not carry over to the new file.
    marking.load(lines(3));
    EXPECT_FALSE(marking.lineMarking());
    EXPECT_EQ(marking.topLine(), 1);
    EXPECT_EQ(marking.markedRange()->end, 401);
}

// --- loadPreview ------------------------------------------------------------------------------

TEST(LoadPreview, ReadsTheFirst400LinesCutTo90Characters)
{
    TempDir dir;
    QByteArray text;
    // Both limits are exceeded: 450 lines against 400, and over 100 characters in each line
    // against 90.
    for (int n = 1; n <= 450; ++n)
        text += QByteArray("line ") + QByteArray::number(n) + QByteArray(100, 'x') + "\r\n";
    dir.write(QStringLiteral("long.txt"), text);
    const PreviewText preview = loadPreview(dir.file(QStringLiteral("long.txt")));
    EXPECT_EQ(preview.linesRead, 400);
    EXPECT_EQ(preview.lines[1].size(), 91); // " " and 90 characters
    EXPECT_TRUE(preview.lines[400].startsWith(QStringLiteral(" line 400x")));
}

TEST(LoadPreview, EncodingsAndLineEnds)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList expected;
    };
    const QString kana = QStringLiteral("あいう");
    // Builds little-endian UTF-16 by hand: the byte order mark FF FE, then the low byte of each
    // unit before the high one.
    QByteArray utf16;
    utf16 += "\xFF\xFE";
    for (const QChar c : QStringLiteral("あ\r\nい"))
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    // An empty line inside the text counts and becomes a single space, while a line end at the
    // very end of the file opens no further line: "a\rb\r" gives two. The binary bytes need their
    // length of 8 spelled out, because a plain literal would end at its first zero byte.
    const Case cases[] = {
        { "UTF-8", kana.toUtf8() + "\r\nabc",
            { QStringLiteral(" あいう"), QStringLiteral(" abc") } },
        { "UTF-8 with a mark", "\xEF\xBB\xBF" + kana.toUtf8(), { QStringLiteral(" あいう") } },
        { "code page 932", keyrova::platform::toCp932(kana) + "\n\nx",
            { QStringLiteral(" あいう"), QStringLiteral(" "), QStringLiteral(" x") } },
        { "UTF-16", utf16, { QStringLiteral(" あ"), QStringLiteral(" い") } },
        { "lone CR", "a\rb\r", { QStringLiteral(" a"), QStringLiteral(" b") } },
        { "binary", QByteArray("\x00\x01\x00\x00\x02\x00\x00\x00", 8), {} },
        { "empty", QByteArray(), {} },
    };
    for (const Case &c : cases) {
        TempDir dir;
        dir.write(QStringLiteral("f.txt"), c.bytes);
        const PreviewText preview = loadPreview(dir.file(QStringLiteral("f.txt")));
        // Binary and empty files count as readable too; they merely yield no lines.
        EXPECT_TRUE(preview.readable) << c.name;
        // Stops before the loop on a wrong count, since expected.at(n - 1) must stay within the
        // list.
        ASSERT_EQ(preview.linesRead, c.expected.size()) << c.name;
        for (int n = 1; n <= preview.linesRead; ++n)
            EXPECT_EQ(preview.lines[std::size_t(n)], c.expected.at(n - 1)) << c.name;
    }
}

// Memory and time stay bounded whatever the file.
TEST(LoadPreview, HugeFilesAreReadOnlyInPart)
{
    TempDir dir;
    {
        // Both files are written inside this block so that their destructors close them, and
        // buffered bytes reach the disk before loadPreview() opens them.
        QFile line(dir.file(QStringLiteral("line.txt"))); // one line of 50 MB
        ASSERT_TRUE(line.open(QIODevice::WriteOnly));
        const QByteArray block(1024 * 1024, 'a');
        for (int i = 0; i < 50; ++i)
            line.write(block);
        QFile sparse(dir.file(QStringLiteral("sparse.txt"))); // 2 GB of nothing
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        // Growing a file by resize() writes no data; the new part reads as zero bytes.
        ASSERT_TRUE(sparse.resize(qint64(2) * 1024 * 1024 * 1024));
    }
    const PreviewText line = loadPreview(dir.file(QStringLiteral("line.txt")));
    EXPECT_EQ(line.linesRead, 1);
    EXPECT_EQ(line.lines[1], QLatin1Char(' ') + QString(90, QLatin1Char('a')));
    const PreviewText sparse = loadPreview(dir.file(QStringLiteral("sparse.txt")));
    // Zero bytes are treated like the binary case above: no lines, but no read error either.
    EXPECT_EQ(sparse.linesRead, 0);
    EXPECT_TRUE(sparse.readable);
}

TEST(LoadPreview, MissingOrUnreadableFiles)
{
    TempDir dir;
    EXPECT_FALSE(loadPreview(dir.file(QStringLiteral("gone.txt"))).readable);
    // A folder is neither readable nor does it yield lines, although its path exists.
    EXPECT_FALSE(loadPreview(dir.path()).readable || loadPreview(dir.path()).linesRead > 0);
    // Root may read a file whatever its mode, so the last check would fail there. The checks above
    // have already run by then.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    dir.write(QStringLiteral("secret.txt"), "abc\r\n");
    // Leaves the owner write permission alone, so opening the file for reading is refused.
    QFile::setPermissions(dir.file(QStringLiteral("secret.txt")), QFileDevice::WriteOwner);
    EXPECT_FALSE(loadPreview(dir.file(QStringLiteral("secret.txt"))).readable);
}

// --- Folder listings ---------------------------------------------------------------------------

TEST(FolderListing, PatternsFoldersAndOddNames)
{
    TempDir dir;
    for (const char *name :
        { "b.txt", "A.TXT", "c.html", "d.htm", "e.cpp", "noext", ".hidden.txt" })
        dir.write(QString::fromUtf8(name), "x");
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    // A name that is no valid UTF-8 (code page 932 bytes) does not break the listing, and keeps
    // its bytes.
    const QByteArray oddName = QFile::encodeName(dir.path() + QStringLiteral("/")) + "\x82\xa0.txt";
    // Created through the C library, which takes the name as bytes and does not convert it.
    FILE *odd = std::fopen(oddName.constData(), "w");
    ASSERT_NE(odd, nullptr);
    std::fputs("odd\r\n", odd);
    std::fclose(odd);

    FolderListing txt = listFolder(dir.path(), QStringLiteral("*.txt"));
    EXPECT_TRUE(txt.readable);
    // Listed folders carry no slash here and are not filtered by the pattern.
    EXPECT_EQ(txt.folders, QStringList { QStringLiteral("sub") });
    EXPECT_EQ(
        txt.files.mid(0, 2), (QStringList { QStringLiteral("A.TXT"), QStringLiteral("b.txt") }));
    // The three are A.TXT, b.txt and the odd name. The pattern ignores case, and .hidden.txt is
    // left out although it matches.
    EXPECT_EQ(txt.files.size(), 3); // the odd name is listed last
    EXPECT_EQ(txt.files.last(), keyrova::platform::decodeFileName("\x82\xa0.txt"));
    EXPECT_EQ(listFolder(dir.path(), QStringLiteral("*.htm;*.html")).files,
        (QStringList { QStringLiteral("c.html"), QStringLiteral("d.htm") }));
    // Six plain names and the odd one make 7. noext counts although it has no dot, while the
    // hidden file and the folder sub do not.
    EXPECT_EQ(listFolder(dir.path(), QStringLiteral("*.*")).files.size(), 7);
    EXPECT_FALSE(listFolder(dir.file(QStringLiteral("missing")), QStringLiteral("*.txt")).readable);
    // The odd name opens by its own bytes.
    const PreviewText oddPreview = loadPreview(dir.path() + QLatin1Char('/') + txt.files.last());
    EXPECT_TRUE(oddPreview.readable);
    EXPECT_EQ(oddPreview.linesRead, 1);
    // Removed by its raw bytes before the temporary folder is cleaned up.
    std::remove(oddName.constData());
}

TEST(FolderListing, VolumesStartWithHomeAndFindTheirFolder)
{
    const QList<Volume> volumes = mountedVolumes(QStringLiteral("/home/ann"));
    // At least two, because the machine running the test may have more volumes mounted.
    ASSERT_GE(volumes.size(), 2);
    EXPECT_EQ(volumes.at(0).root, QStringLiteral("/home/ann"));
    EXPECT_EQ(volumes.at(1).root, QStringLiteral("/"));
    EXPECT_EQ(volumeOf(volumes, QStringLiteral("/home/ann/Documents")), 0);
    EXPECT_EQ(volumeOf(volumes, QStringLiteral("/etc")), 1);
    const QList<Volume> stick = { { QStringLiteral("/"), QStringLiteral("/") },
        { QStringLiteral("USB"), QStringLiteral("/media/ann/USB") } };
    // Both roots contain this path and / comes first in the list, so the deeper root must win, not
    // the first match.
    EXPECT_EQ(volumeOf(stick, QStringLiteral("/media/ann/USB/texts")), 1);
    // USB2 begins with the same letters as USB but is another folder, so whole path parts are
    // compared and the path falls to /.
    EXPECT_EQ(volumeOf(stick, QStringLiteral("/media/ann/USB2")), 0);
}

} // namespace
