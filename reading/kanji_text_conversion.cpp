/*
 * Fills the question store from a practice text. kanjiFileToQuestion reads the source lines, asks
 * for the analyser, loads the corrections, reads the lines into words and hands them to
 * layQuestionLines, which picks the kana or the romaji layout. Both layouts turn words into typed
 * characters with typedKana and record where each word begins on its line. The analyser is
 * requested only after the source was read, so a file that fails to read does not load a
 * dictionary.
 */
#include "reading/kanji_text_conversion.h"

#include "platform/platform.h"
#include "platform/winpath.h"
#include "reading/reading_corrections.h"

#include <algorithm>

namespace keyrova::reading {
namespace {

constexpr int KanaLineLimit = 26; // the kana converter's longest line
constexpr int RomajiLineKana = 16;
const QChar Vu(0x30F4);
const QChar VoicedMark(0x309B);

// Kana of the romaji grid the text takes (a small kana that combines takes none).
int romajiKanaCount(const QString &kana)
{
    int count = 0;
    for (const QChar c : kana) {
        if (!romaji::combinesWithKanaBefore(c))
            ++count;
    }
    return count;
}

int layKana(const QList<SentenceLine> &lines, romaji::QuestionStore &store)
{
    int stored = 0;
    QString line;
    QList<romaji::OriginalWord> originals;
    // Clears both buffers even when nothing is stored, so words that type nothing do not slip into
    // the next line.
    auto flush = [&] {
        if (!line.isEmpty() && stored < romaji::QuestionStore::LastLine) {
            ++stored;
            store.setLine(stored, line);
            store.setOriginalWords(stored, originals);
        }
        line.clear();
        originals.clear();
    };
    for (const SentenceLine &sentence : lines) {
        for (const Word &word : sentence) {
            QString typed = typedKana(word, platform::CourseSet::Kana);
            if (!line.isEmpty() && line.size() + typed.size() > KanaLineLimit)
                flush();
            // Recorded after the possible flush, so the position counts on the line where the word
            // begins; continuation lines of a long word do not list it.
            originals.append({ word.text, int(line.size()) });
            while (line.size() + typed.size() > KanaLineLimit) {
                // A word longer than a line: cut where the line is full, never before a mark.
                qsizetype take = KanaLineLimit - line.size();
                if (take < typed.size()
                    && (typed.at(take) == VoicedMark || typed.at(take).unicode() == 0x309C))
                    --take;
                line += typed.left(take);
                typed.remove(0, take);
                flush();
            }
            line += typed;
        }
        flush();
        if (stored >= romaji::QuestionStore::LastLine)
            break;
    }
    // The empty line ends the list; after a full store this writes index LastLine + 1.
    store.setLine(stored + 1, QString());
    return stored;
}

int layRomaji(
    const QList<SentenceLine> &lines, const KanjiTextRules &rules, romaji::QuestionStore &store)
{
    romaji::RomajiGridWriter grid(*rules.table, rules.tsuDoubleConsonant, store);
    // Indexed by line number from 1, hence the spare entries.
    QList<QList<romaji::OriginalWord>> originals(romaji::QuestionStore::LastLine + 2);
    for (const SentenceLine &sentence : lines) {
        if (grid.finishedLines() >= romaji::QuestionStore::LastLine)
            break;
        // The words of this text line, kept only for the lines that receive kana.
        QList<std::pair<int, romaji::OriginalWord>> pending;
        for (const Word &word : sentence) {
            const QString typed = typedKana(word, platform::CourseSet::Romaji);
            const int kana = romajiKanaCount(typed);
            // Positions start at 1: at position 11 ten kana are laid, so a word of 7 would make 17
            // and goes to the next line.
            if (grid.position() > 1 && grid.position() - 1 + kana > RomajiLineKana)
                grid.take(QLatin1Char('\r'));
            pending.append({ grid.currentLine(), { word.text, grid.position() } });
            for (const QChar c : typed)
                grid.take(c);
        }
        const int lastLine = grid.currentLine();
        const bool lastHasKana = grid.position() > 1;
        grid.take(QLatin1Char('\r'));
        // Words noted on a last line without kana are dropped, since that line has no question to
        // go with them.
        for (const auto &[line, word] : pending) {
            if ((line < lastLine || lastHasKana) && line <= romaji::QuestionStore::LastLine)
                originals[line].append(word);
        }
    }
    const int built = std::min(grid.currentLine(), int(romaji::QuestionStore::LastLine));
    romaji::buildRomajiLines(*rules.table, rules.tsuDoubleConsonant, store, grid.currentLine());
    int stored = 0;
    for (int i = 1; i <= built; ++i) {
        if (!store.line(i).isEmpty()) {
            store.setOriginalWords(i, originals[i]);
            stored = i;
        }
    }
    return stored;
}

} // namespace

QString typedKana(const Word &word, platform::CourseSet courseSet)
{
    // A word without a reading gives an empty string: it takes no room on the line but can still
    // be listed as original text.
    QString typed;
    for (const QChar c : word.reading) {
        if (courseSet == platform::CourseSet::Romaji) {
            if (romaji::isRomajiTextChar(c))
                typed += c;
        } else if (c == Vu) {
            typed += QStringLiteral("う") + VoicedMark;
        } else if (c != QLatin1Char(' ') && romaji::isKanaInputChar(c)) {
            typed += romaji::kanaInputSpelling(c);
        }
    }
    return typed;
}

int layQuestionLines(
    const QList<SentenceLine> &lines, const KanjiTextRules &rules, romaji::QuestionStore &store)
{
    // layRomaji dereferences the table, so without one the kana layout is used.
    if (rules.courseSet == platform::CourseSet::Romaji && rules.table)
        return layRomaji(lines, rules, store);
    return layKana(lines, store);
}

romaji::ConversionResult kanjiFileToQuestion(const romaji::TextSource &source,
    const KanjiTextRules &rules, AnalyserSource &analysers, romaji::QuestionStore &store,
    platform::MessageBoxes &messages)
{
    QStringList textLines;
    romaji::ConversionResult result = romaji::readSourceLines(source, messages, textLines);
    if (result.startAborted)
        return result;
    Analyser *analyser = analysers.analyser();
    if (!analyser) {
        platform::MessageRequest request;
        request.text = NoAnalyserText + QStringLiteral("\r\n") + analysers.unavailableReason()
            + QStringLiteral("\r\n\rメニューに戻ります。\r\n\r")
            + platform::toNativePath(result.pathUsed);
        request.title = NoAnalyserTitle;
        request.buttons = platform::Buttons::Ok;
        request.icon = platform::Icon::Exclamation;
        messages.show(request);
        result.startAborted = true;
        return result;
    }
    const CorrectionsLoad corrections = loadCorrections(platform::toNativePath(result.pathUsed));
    // A problem here is only reported: the course goes on with the corrections that could be read.
    if (!corrections.problem.isEmpty()) {
        platform::MessageRequest request;
        request.text = corrections.problem;
        request.buttons = platform::Buttons::Ok;
        request.icon = platform::Icon::Exclamation;
        messages.show(request);
    }
    QList<SentenceLine> sentences;
    sentences.reserve(textLines.size());
    for (const QString &line : textLines)
        sentences.append(readSentence(line, analyser, corrections.corrections));
    result.linesStored = layQuestionLines(sentences, rules, store);
    if (result.linesStored == 0 || store.line(1).isEmpty()) {
        romaji::showNoTextMessage(
            messages, rules.courseSet == platform::CourseSet::Romaji, result.pathUsed);
        result.startAborted = true;
        result.emptyFileMenuSlot = !source.wholeFileQuestion;
    }
    return result;
}

} // namespace keyrova::reading
