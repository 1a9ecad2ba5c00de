#pragma once
// Practice texts into question lines.
//
// Design: three converters read a text file character by character and fill the question
// store. The kana converter keeps the kana typed in kana input and writes every voiced kana
// as its plain kana followed by its mark (the mark is a key stroke of its own); the alphabet
// converter keeps printable ASCII; the romaji converter turns kana into kana numbers of the
// romaji table and then has buildRomajiLines() spell them with the learner's spellings.
//
// Files are streamed in small chunks, never loaded whole, and reading stops as soon as the
// store (or the line range) is full, so a huge or binary file costs little. The encoding is
// sniffed from the first bytes: a UTF-16 byte-order mark means UTF-16, valid UTF-8 (with or
// without a mark) means UTF-8, anything else is code page 932. A line ends at CR LF, a lone
// CR or a lone LF, the same lines the file dialog's preview counts.
//
// The converters show their failure messages themselves (through the MessageBoxes passed
// in) and report the outcome; what follows from it (emptying a file-menu slot, registering
// the practice file, the wait pointer, sending the menu keys) is the caller's.
#include "romaji/question_store.h"
#include "romaji/romaji_table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace keyrova::platform {
class MessageBoxes;
}

namespace keyrova::romaji {

// Where a converter reads from. Paths are Windows-style ("\" separators).
struct TextSource {
    QString path; // a bare name such as "AGyou.txt" or a full path
    QString questionFolder; // MondaiFolder: where bare names and missing files are looked up
    // True: the whole file (built-in texts), one question line allowed per file line, at
    // most 400. False: the file-menu slot's range, questionStartLine up to (not including)
    // questionEndLine, as FileMenuStart/FileMenuEnd hold it (romaji position learning reads
    // the slot of course mode 0 in mode 4 too).
    bool wholeFileQuestion = true;
    int questionStartLine = 1;
    int questionEndLine = 401;
};

struct ConversionResult {
    bool startAborted = false; // a message was shown and the course must not start
    QString pathUsed; // the path actually read (Windows-style)
    QString courseRecordName; // platform::windowsFileName(pathUsed): the course name in the records
    int questionStartLine = 1; // the range that applied
    int questionEndLine = 1;
    int linesStored = 0; // question lines produced
    // True when the course came from a file-menu slot and failed: the caller empties the
    // slot (FileMenuPath = "", FileMenuUsed = False).
    bool emptyFileMenuSlot = false;
};

// Kana input. Fills QuestionLines from line 1; the caller has cleared the store
// (ClearMondai) and counts the lines afterwards (countQuestionChars).
ConversionResult kanaFileToQuestion(
    const TextSource &source, QuestionStore &store, platform::MessageBoxes &messages);

// Alphabet keys. As above. The caller registers courseRecordName as a practice file
// (registerPracticeFile) when the course has no record identity yet.
ConversionResult alphabetFileToQuestion(
    const TextSource &source, QuestionStore &store, platform::MessageBoxes &messages);

// Romaji input. Fills the kana grid (LineKanaNumbers, LineKanaCounts) and then builds the
// lines with buildRomajiLines(). tsuDoubleConsonant is the member's TsuDoubleConsonant.
ConversionResult romajiFileToQuestion(const TextSource &source, const RomajiTable &table,
    bool tsuDoubleConsonant, QuestionStore &store, platform::MessageBoxes &messages);

// Spells the kana grid of lines 1..lineCount (LineKanaNumbers with LineKanaCounts = filled
// positions + 1) into QuestionLines, QuestionLineLengths and KanaEndMark with the table's shown
// spellings, and ends the list with an empty line after lineCount. lineCount is bounded to
// the store (a count of 401 builds lines 1 to 400). Called by romajiFileToQuestion and by the
// syllable-list generators, which fill the grid themselves.
//
// KanaEndMark(line, 0) is 150; at every letter that completes a kana it is 150, at the
// letters before it inside the same kana 0. A doubling っ (211) is typed as the first letter
// of the next kana's spelling; where that is no consonant letter (a vowel, a mark, the end
// of the line) or tsuDoubleConsonant is false, the cell becomes 98 and っ is typed with its
// own spelling.
//
// The caller resets the judge's romaji position afterwards (LineNo = 1, KanaPos = 1,
// LastMissKanaPos = 0, MissRowCount = 1, MissRowItems cleared).
void buildRomajiLines(
    const RomajiTable &table, bool tsuDoubleConsonant, QuestionStore &store, int lineCount);

// --- Helpers ------------------------------------------------------------------------------

// True when the Windows-style path names an existing file (any error counts as false).
bool fileExists(const QString &path);
// questionFolder & "\" & the file name of path (platform::windowsFileName).
QString inQuestionFolder(const QString &questionFolder, const QString &path);

// The encoding a practice file is read in, judged from its first bytes.
enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Cp932, Binary };
// Byte-order marks first; then NUL bytes mean UTF-16 without a mark when they sit on one
// parity only, else a binary file (read as holding no text); then valid UTF-8 (a sequence
// cut at the end of head is allowed); else code page 932.
TextEncoding detectTextEncoding(const QByteArray &head);

// --- For readers of their own (the kanji-reading rule) -------------------------------------

// The lines of the source's range as text without their line ends, found, decoded and
// bounded as the converters read them (at most questionEndLine - questionStartLine lines, 400
// for a whole file). A missing or unreadable file shows the converters' message and gives
// startAborted (with emptyFileMenuSlot for a file-menu slot).
ConversionResult readSourceLines(
    const TextSource &source, platform::MessageBoxes &messages, QStringList &lines);
// The message of a kana (romaji false) or romaji file without usable text.
void showNoTextMessage(platform::MessageBoxes &messages, bool romaji, const QString &pathUsed);
// The characters the kana converter keeps, and the form it types them in (a voiced kana as
// its plain kana and mark).
bool isKanaInputChar(QChar c);
QString kanaInputSpelling(QChar c);
// The characters the romaji converter keeps; the small kana that combine with the kana
// before them.
bool isRomajiTextChar(QChar c);
bool combinesWithKanaBefore(QChar c);

// Fills the kana grid of a romaji text line by line, at most 16 kana a line, by the romaji
// converter's rules: characters outside its set are skipped (they still count as the
// character before the next one), a CR ends the line, small kana combine with the kana
// before them, っ doubles the next consonant where it can.
class RomajiGridWriter {
public:
    RomajiGridWriter(const RomajiTable &table, bool tsuDoubleConsonant, QuestionStore &store);

    void take(QChar c); // a character, or '\r' for the end of a line
    int finishedLines() const { return line_ - 1; }
    int currentLine() const { return line_; }
    int position() const { return pos_; } // where the next kana goes (1..16)

private:
    static constexpr int MaxKana = 16;

    KanaNo kanaBefore() const;
    void put(KanaNo kanaNo);
    void endLine();
    void startNextLine();

    const RomajiTable &table_;
    bool tsuDouble_;
    QuestionStore &store_;
    int line_ = 1;
    int pos_ = 1;
    QChar previous_; // null: none
};

} // namespace keyrova::romaji
