#pragma once
// The preview of the file dialog: the first lines of a practice file in six labels over a
// scroll bar, and the marking of the lines to practise.
//
// Marking: a click on a label marks that line alone (a second click anywhere unmarks all);
// while marking, scrolling down marks every line that passes under the clicked label, and
// scrolling up past the top (values 0 to -5) marks the lines above it one by one. OK takes
// the first run of marked lines; with no click at all it is lines 1 to 400.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace keyrova::courses {

constexpr std::uint32_t MarkedColor = 0xFF0000; // &HFF0000 (blue)
constexpr std::uint32_t UnmarkedColor = 0x80000013; // the system colour of inactive caption text
constexpr std::uint32_t MarkedLabelBack = 0xF0F0F0;
constexpr int PreviewLabels = 6;
constexpr int PreviewMaxLines = 400;
constexpr int PreviewCharsPerLine = 90;
// The preview never keeps more than this of one line, nor scans more than this of a file.
constexpr qsizetype PreviewLineBytes = 4 * 1024;
constexpr qsizetype PreviewScanBytes = 2 * 1024 * 1024;

// The first lines of a file as the preview shows them.
struct PreviewText {
    // lines[n] = " " & the first 90 characters of file line n (n = 1..400); "" past the end.
    // Lines end at CR LF, CR or LF (platform/line_ends.h), as the text readers count them.
    std::array<QString, PreviewMaxLines + 1> lines;
    int linesRead = 0;
    bool readable = true; // false: the file could not be opened or read
};

// Reads at most 400 lines, at most PreviewScanBytes of the file and PreviewLineBytes of each
// line, in the encoding the text readers detect (UTF-8, UTF-16 or code page 932; a binary
// file has no lines).
PreviewText loadPreview(const QString &nativePath);

// The range OK takes, or none (the course does not start).
struct MarkedRange {
    int start = 1; // FileMenuStart
    int end = 1; // FileMenuEnd: the line after the last
};

// The marking state of the dialog: PreviewColor, the scroll bar VScroll1 (-6..400, value -5
// at load), PreviewTopLine, LineMarking, ClickedLabel and its saved copy, and MarkAnchor.
class PreviewMarking {
public:
    static constexpr int ScrollMinimum = -6;
    static constexpr int ScrollMaximum = 400;
    static constexpr int ScrollAtLoad = -5;

    PreviewMarking();

    // A file was chosen: its lines, every line marked, the view back at line 1.
    void load(const PreviewText &text);
    // The preview emptied (a new folder, pattern or drive).
    void clear();

    void labelClick(int label);
    // Moves the scroll bar (clamped to its range); the change handler runs when it moved.
    void setScrollValue(int value);
    void scrollBy(int delta) { setScrollValue(scroll_ + delta); }
    void pageDown() { scrollBy(largeChange_); }
    void pageUp() { scrollBy(-largeChange_); }

    // OK: the first contiguous run of marked lines, or none when nothing is marked.
    std::optional<MarkedRange> markedRange() const;

    // What label i (0..5) shows.
    QString labelText(int label) const { return line(topLine_ + label); }
    std::uint32_t labelColor(int label) const { return color(topLine_ + label); }
    // The label the learner clicked while marking (painted on a grey ground); -1 for none.
    int highlightedLabel() const { return highlighted_; }

    int scrollValue() const { return scroll_; }
    int largeChange() const { return largeChange_; }
    int topLine() const { return topLine_; }
    bool lineMarking() const { return lineMarking_; }
    int linesRead() const { return linesRead_; }
    std::uint32_t color(int line) const;
    QString line(int line) const;

private:
    static constexpr int ColorSlots = 407; // PreviewColor(0 To 406)
    void scrollChanged();
    void setColor(int line, std::uint32_t value);

    std::array<QString, PreviewMaxLines + 1> lines_;
    std::array<std::uint32_t, ColorSlots> colors_ {};
    int linesRead_ = 0;
    int scroll_ = ScrollAtLoad;
    int largeChange_ = 5;
    int topLine_ = 1;
    bool lineMarking_ = false;
    int clickedLabel_ = 0;
    int clickedLabelCopy_ = 0;
    int markAnchor_ = 0;
    int highlighted_ = -1;
};

} // namespace keyrova::courses
