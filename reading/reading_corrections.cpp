/*
 * Turns the corrections map into the bytes of the side file and back. loadCorrections finds the
 * file, reads and decodes it, and puts whatever the learner must be told into problem;
 * saveCorrections encodes the map and replaces the file in one step. Encoder and decoder have to
 * agree on the tab, the # comments and the line ends.
 */
#include "reading/reading_corrections.h"

#include "platform/atomic_file.h"
#include "platform/cp932.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace keyrova::reading {

QString correctionsPath(const QString &nativePracticePath)
{
    return nativePracticePath + QStringLiteral(".yomi");
}

QByteArray encodeCorrections(const Corrections &corrections)
{
    QByteArray out = CorrectionsHeader + "\r\n";
    out += QStringLiteral("# 表記<TAB>よみ: 練習文のこの表記の語は、このよみで入力します。\r\n")
               .toUtf8();
    QStringList words = corrections.keys();
    // Sorted, so the same corrections give the same bytes whatever order keys() has.
    std::sort(words.begin(), words.end());
    for (const QString &word : words)
        out += (word + QLatin1Char('\t') + corrections.value(word) + QStringLiteral("\r\n"))
                   .toUtf8();
    return out;
}

Corrections decodeCorrections(const QByteArray &bytes, QList<int> *skippedLines)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(body);
    // UTF-8 is tried first because it is strict: Japanese text in code page 932 seldom passes as
    // valid UTF-8.
    if (utf8.hasError())
        text = platform::fromCp932(body);
    // CR LF goes first; otherwise each would become two line ends and the reported line numbers
    // would drift.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Corrections corrections;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // A tab at index 0, or none at all (-1), leaves both parts empty, so the line is skipped.
        const QString word = tab > 0 ? line.left(tab).trimmed() : QString();
        const QString reading = tab > 0 ? line.mid(tab + 1).trimmed() : QString();
        if (word.isEmpty() || reading.isEmpty()) {
            if (skippedLines)
                skippedLines->append(int(i + 1));
            continue;
        }
        corrections.insert(word, reading);
    }
    return corrections;
}

CorrectionsLoad loadCorrections(const QString &nativePracticePath)
{
    CorrectionsLoad load;
    const QString path = correctionsPath(nativePracticePath);
    if (!QFileInfo::exists(path))
        return load;
    QByteArray bytes;
    const platform::FileStatus status = platform::readWholeFile(path, bytes, CorrectionsSizeLimit);
    if (!status.ok()) {
        load.problem = QStringLiteral("よみがなの修正ファイルを読めませんでした。\r%1\r%2")
                           .arg(path, status.reason.isEmpty() ? status.detail : status.reason);
        return load;
    }
    QList<int> skipped;
    // The good lines are kept even when others are reported, so corrections and problem can both
    // be filled.
    load.corrections = decodeCorrections(bytes, &skipped);
    if (!skipped.isEmpty()) {
        QStringList numbers;
        for (const int line : skipped)
            numbers << QString::number(line);
        load.problem = QStringLiteral(
            "よみがなの修正ファイルの %1 行目は「表記<TAB>よみ」の形ではないため使いません。\r%2")
                           .arg(numbers.join(QStringLiteral("、")), path);
    }
    return load;
}

platform::FileStatus saveCorrections(
    const QString &nativePracticePath, const Corrections &corrections)
{
    // The file is written anew from the map, so comments and skipped lines of the old one are not
    // kept.
    return platform::replaceFileAtomically(
        correctionsPath(nativePracticePath), encodeCorrections(corrections));
}

} // namespace keyrova::reading
