/*
 * Keeps the learner's spellings, the っ flag and the any-spelling switch in step with two small
 * text files. On loading, a path is built from the data folders and the member number, the bytes
 * are split into lines and fields, and the results go into the caller's table and the per-member
 * arrays. Saving runs the other way: the text is built from the table and flags, then handed to a
 * shared helper that can create the member's folder. The spelling lines are matched to table rows
 * by their position, so the writer's line order is part of the format.
 */
#include "romaji/romaji_settings.h"

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/data_file_limits.h"
#include "platform/winpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <optional>
#include <vector>

namespace keyrova::romaji {
namespace {

constexpr int StoredRows = kana_no::DoublingTsu; // rows 1..211 are stored
constexpr int FlagLineNumber = 213; // the flag line carries 213, not 212
// One field of the comma-separated write form: a quoted string, or the bare text up to the
// next comma with blanks trimmed (numbers and #TRUE# / #FALSE#).
std::vector<QString> splitWriteFields(const QString &line)
{
    std::vector<QString> fields;
    qsizetype pos = 0;
    // Running up to and including the line's size makes a trailing comma yield an empty last
    // field: "1," gives "1" and "". An empty line gives one empty field.
    while (pos <= line.size()) {
        while (pos < line.size() && line.at(pos) == QLatin1Char(' '))
            ++pos;
        qsizetype comma;
        if (pos < line.size() && line.at(pos) == QLatin1Char('"')) {
            // A comma between quotes belongs to the field, so 12,"a,b" gives 12 and a,b. Without a
            // closing quote the field runs to the end of the line. The search for the next comma
            // starts at the closing quote, and text between the two is skipped.
            const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
            const qsizetype end = close < 0 ? line.size() : close;
            fields.push_back(line.mid(pos + 1, end - pos - 1));
            comma = line.indexOf(QLatin1Char(','), end);
        } else {
            comma = line.indexOf(QLatin1Char(','), pos);
            const qsizetype end = comma < 0 ? line.size() : comma;
            fields.push_back(line.mid(pos, end - pos).trimmed());
        }
        if (comma < 0)
            break;
        pos = comma + 1;
    }
    return fields;
}

// The Boolean of the flag line: #TRUE# / #FALSE#, True / False, or a number (0 is False).
std::optional<bool> parseBasicBoolean(const QString &text)
{
    const QString upper = text.toUpper();
    if (upper == QLatin1String("#TRUE#") || upper == QLatin1String("TRUE"))
        return true;
    if (upper == QLatin1String("#FALSE#") || upper == QLatin1String("FALSE"))
        return false;
    bool isNumber = false;
    // Any nonzero number counts as True, so -1 and 1 read alike.
    const double value = text.toDouble(&isNumber);
    if (isNumber)
        return value != 0.0;
    // No value, rather than False, lets applyRomajiSetBytes reject the line and keep the old flag,
    // while anySpellingFromBytes turns it into off.
    return std::nullopt;
}

} // namespace

// Outside the 95 family the member number does not enter the path, so saving for one member also
// replaces the flag another member saved there.
QString romajiSettingsPath(const RomajiSettingsLocation &location, int member)
{
    if (location.WindowsFamily == platform::WindowsFamily::Family95)
        return location.AppDataFolder + QStringLiteral("\\User_") + QString::number(member)
            + QStringLiteral("\\Romajiset.dat");
    return location.UserDataFolder + QStringLiteral("\\Romajiset.dat");
}

QString anySpellingPath(const RomajiSettingsLocation &location, int member)
{
    QString path = romajiSettingsPath(location, member);
    // Cutting the file name off keeps both files in one folder. This relies on both branches of
    // romajiSettingsPath ending in exactly this name.
    path.chop(QStringLiteral("Romajiset.dat").size());
    return path + QStringLiteral("AnySpelling.dat");
}

QByteArray anySpellingBytes(bool on)
{
    return platform::joinCp932Lines({ QStringLiteral("\"AnySpelling\",")
        + (on ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#")) });
}

bool anySpellingFromBytes(const QByteArray &bytes)
{
    const QStringList lines = platform::splitCp932Lines(bytes);
    if (lines.isEmpty())
        return false;
    const std::vector<QString> fields = splitWriteFields(lines.first());
    // The name must match in exact case; the value behind it may be in either case.
    if (fields.size() < 2 || fields[0] != QStringLiteral("AnySpelling"))
        return false;
    return parseBasicBoolean(fields[1]).value_or(false);
}

QString saveFailureMessage(const platform::FileStatus &status)
{
    QString text = QStringLiteral("予期しないエラーが発生しました。") + QLatin1Char('\r')
        + QStringLiteral("Error= ") + QString::number(status.errorNumber) + QLatin1Char(' ')
        + platform::errorDescription(status.errorNumber);
    // The file and what went wrong with it, where known.
    for (const QString &line : { status.path, status.reason }) {
        if (!line.isEmpty())
            text += QLatin1Char('\r') + line;
    }
    return text;
}

// The range check comes first and short-circuits, so a bad member number never reaches the array.
// The other accessors guard their index the same way.
bool RomajiSettings::tsuDoubleConsonant(int member) const
{
    return validMember(member) && tsuDoubleConsonant_[member];
}

void RomajiSettings::setTsuDoubleConsonant(int member, bool doubleConsonant)
{
    if (validMember(member))
        tsuDoubleConsonant_[member] = doubleConsonant;
}

bool RomajiSettings::anySpelling(int member) const
{
    return validMember(member) && anySpelling_[member];
}

void RomajiSettings::setAnySpelling(int member, bool on)
{
    if (validMember(member))
        anySpelling_[member] = on;
}

RomajiLoadReport RomajiSettings::applyRomajiSetBytes(const QByteArray &bytes, int member)
{
    RomajiLoadReport report;
    report.fileRead = true;
    const QStringList lines = platform::splitCp932Lines(bytes);
    const int rowLines = std::min<int>(StoredRows, lines.size());
    // The row is the line's position; the number in the first field is not compared with it. A
    // rejected line does not stop the loop, so later rows still load.
    for (int row = 1; row <= rowLines; ++row) {
        const std::vector<QString> fields = splitWriteFields(lines.at(row - 1));
        if (fields.size() >= 2 && table_.setShownSpelling(row, fields[1]))
            ++report.spellingsTaken;
        else
            ++report.linesRejected;
    }
    // StoredRows used as a zero-based index is the line just after the last spelling, which holds
    // the flag. Lines after it are ignored.
    if (lines.size() > StoredRows) {
        const std::vector<QString> fields = splitWriteFields(lines.at(StoredRows));
        const std::optional<bool> flag
            = fields.size() >= 2 ? parseBasicBoolean(fields[1]) : std::nullopt;
        // A flag that parses still counts as rejected when the member number has no slot.
        if (flag && validMember(member)) {
            tsuDoubleConsonant_[member] = *flag;
            report.flagTaken = true;
        } else {
            ++report.linesRejected;
        }
    }
    return report;
}

QByteArray RomajiSettings::romajiSetBytes(int member) const
{
    // The namespace is needed because the member function of the same name hides the free one.
    return romaji::romajiSetBytes(table_, tsuDoubleConsonant(member));
}

RomajiLoadReport RomajiSettings::loadRomajiSettings(
    const RomajiSettingsLocation &location, int member)
{
    // This must come before the array write below, which uses the member number as an index.
    if (!validMember(member))
        return {};
    QByteArray anySpellingFile;
    // The switch is set before the spellings are read, so it changes even when Romajiset.dat is
    // missing. A failed read skips the parsing and gives off. The report does not cover this file.
    anySpelling_[member]
        = platform::readWholeFile(platform::toNativePath(anySpellingPath(location, member)),
              anySpellingFile, platform::limits::RomajiSettings)
              .ok()
        && anySpellingFromBytes(anySpellingFile);
    // Only a regular file within its limit is read (platform/atomic_file.h); anything else
    // leaves the spellings as they are, as a missing file does.
    QByteArray bytes;
    if (!platform::readWholeFile(platform::toNativePath(romajiSettingsPath(location, member)),
            bytes, platform::limits::RomajiSettings)
             .ok())
        return {};
    return applyRomajiSetBytes(bytes, member);
}

namespace {

// Writes a member's file; a member folder that does not exist yet is created, one level
// only, and the file written again.
platform::FileStatus saveMemberFile(const QString &windowsPath, const QByteArray &bytes)
{
    const QString nativePath = platform::toNativePath(windowsPath);
    const platform::FileStatus status = platform::replaceFileAtomically(nativePath, bytes);
    // Just a missing path is worth a second try; success and other errors, such as a full disk, go
    // straight back.
    if (status.errorNumber != platform::error::PathNotFound)
        return status;
    const platform::FileStatus folder
        = platform::makeFolder(QFileInfo(nativePath).absolutePath(), false);
    // When the folder cannot be made, the caller gets the error of the first write, not that of
    // the folder.
    if (!folder.ok())
        return status;
    return platform::replaceFileAtomically(nativePath, bytes);
}

platform::FileStatus noSuchMember(int member)
{
    return platform::FileStatus::failure(
        platform::error::SubscriptOutOfRange, QStringLiteral("member %1").arg(member));
}

} // namespace

platform::FileStatus RomajiSettings::saveRomajiSettings(
    const RomajiSettingsLocation &location, int member) const
{
    // Without this check an out-of-range member would read as False and still get a path, so a
    // file would be written for it.
    if (!validMember(member))
        return noSuchMember(member);
    return saveMemberFile(romajiSettingsPath(location, member), romajiSetBytes(member));
}

platform::FileStatus RomajiSettings::saveAnySpelling(
    const RomajiSettingsLocation &location, int member) const
{
    if (!validMember(member))
        return noSuchMember(member);
    return saveMemberFile(anySpellingPath(location, member), anySpellingBytes(anySpelling(member)));
}

QByteArray romajiSetBytes(const RomajiTable &table, bool tsuDoubleConsonant)
{
    QStringList lines;
    // Rows go out in ascending order without gaps, since the reader counts lines to find the row.
    for (int row = 1; row <= StoredRows; ++row)
        lines << QString::number(row) + QStringLiteral(",\"") + table.shownSpelling(row)
                + QLatin1Char('"');
    lines << QString::number(FlagLineNumber)
            + (tsuDoubleConsonant ? QStringLiteral(",#TRUE#") : QStringLiteral(",#FALSE#"));
    return platform::joinCp932Lines(lines);
}

QByteArray standardRomajiSetBytes()
{
    // A newly built table supplies the spellings, so a learner's current choices do not affect the
    // result.
    return romajiSetBytes(RomajiTable(), true);
}

} // namespace keyrova::romaji
