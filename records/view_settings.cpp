/*
 * Turns a member's view choices into a short text and back, and carries that text to and from
 * disk. Loading reads the file's bytes and hands them to the decoder; if either step fails for a
 * reason other than a missing file, the file is renamed out of the way. Saving encodes the
 * settings and replaces the file. Encoder and decoder share the header and name constants, so a
 * changed constant also makes older files unreadable or their lines ignored.
 */
#include "records/view_settings.h"

#include "records/file_io.h"

#include <QFile>
#include <QList>

namespace keyrova::records {

namespace {

const QByteArray Header = QByteArrayLiteral("KeyrovaViewSettings 1");
const QByteArray GraphFontPoints = QByteArrayLiteral("graph-font-points");
const QByteArray LiveFigures = QByteArrayLiteral("live-figures");

} // namespace

QByteArray encodeViewSettings(const ViewSettings &settings)
{
    QByteArray bytes = Header + "\r\n";
    // An unset font size writes no line, so decoding gives unset again rather than a number.
    if (settings.graphFontPoints)
        bytes += GraphFontPoints + '=' + QByteArray::number(*settings.graphFontPoints) + "\r\n";
    bytes += LiveFigures + '=' + (settings.liveFiguresShown ? "shown" : "hidden") + "\r\n";
    return bytes;
}

bool decodeViewSettings(const QByteArray &bytes, ViewSettings &settings)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != Header)
        return false;
    // Values gather in a fresh object, so a missing line means the default, not the caller's old
    // value, and a refused header leaves the caller's object untouched.
    ViewSettings read;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Splitting at LF leaves the CR on the line; without the trim "shown\r" would not match
        // "shown".
        const QByteArray line = lines[i].trimmed();
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray name = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        if (name == GraphFontPoints) {
            bool ok = false;
            const int points = value.toInt(&ok);
            if (ok && points >= GraphFontPointsMinimum && points <= GraphFontPointsMaximum)
                read.graphFontPoints = points;
        } else if (name == LiveFigures && (value == "shown" || value == "hidden")) {
            read.liveFiguresShown = value == "shown";
        }
    }
    settings = read;
    return true;
}

QString viewSettingsPath(const QString &liveDataFolder, int memberNo)
{
    return fileio::nativeFile(liveDataFolder, QStringLiteral("\\ViewSettings%1.txt").arg(memberNo));
}

FileStatus loadViewSettings(const QString &liveDataFolder, int memberNo, ViewSettings &settings)
{
    settings = {};
    const QString path = viewSettingsPath(liveDataFolder, memberNo);
    QByteArray bytes;
    const FileStatus read = fileio::readAll(path, bytes);
    if (read.errorNumber == error::FileNotFound || read.errorNumber == error::PathNotFound)
        return FileStatus::success();
    if (read.ok() && decodeViewSettings(bytes, settings))
        return FileStatus::success();
    const QString aside = path + QStringLiteral(".bad");
    // QFile::rename does not overwrite an existing file, so an earlier ".bad" has to go first.
    QFile::remove(aside);
    QFile::rename(path, aside);
    // Bytes that were read but not decoded report InputPastEnd; a failed read keeps its own error.
    return read.ok() ? FileStatus::failure(error::InputPastEnd, path) : read;
}

FileStatus saveViewSettings(
    const QString &liveDataFolder, int memberNo, const ViewSettings &settings)
{
    return fileio::replaceFile(
        viewSettingsPath(liveDataFolder, memberNo), encodeViewSettings(settings), false);
}

} // namespace keyrova::records
