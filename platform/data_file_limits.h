#pragma once
// How large each file the program reads whole may be. A file many times larger than the
// largest form the program could ever have written is damaged (or not a data file at all,
// such as a link to /dev/zero), and is refused like any other damaged file instead of being
// read into memory. Each limit is several times the largest valid form, so no real data can
// reach it.
#include <QString>

namespace keyrova::platform::limits {

constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;

// Keyrova.dat: 1877 values. Its largest valid form has a path of 4096 bytes in every one of
// the 576 practice-file slots: about 2.4 MB (a first-run file is about 11 KB). A save never
// shortens the file, so that is also the largest tail an earlier save can leave.
constexpr qint64 SettingsFile = 16 * MiB;
// LernioOriginalMenu.dat: 450 values, 144 paths of at most 4096 bytes: about 0.6 MB.
constexpr qint64 PartnerMenuFile = 4 * MiB;
// filename.dat: one line per practice-file course key (at most about 270 bytes: a prefix, a
// file name of at most 255 bytes and its extension part); 31700 keys get an identity of
// their own, about 8.5 MB.
constexpr qint64 FileNameList = 32 * MiB;
// Strok.dat and Max.dat: 21 bytes a record. Strok.dat grows by one record a trial: 64 MiB is
// over three million trials (a hundred a day for 87 years); Max.dat holds one record per
// member and course and stays far smaller.
constexpr qint64 RecordFile = 64 * MiB;
// Romajiset.dat: 213 lines of a number and a spelling and one flag line: about 4 KB.
constexpr qint64 RomajiSettings = 1 * MiB;
// nomal.dat and RightOne.dat: a key layout of a fixed size of a few kilobytes.
constexpr qint64 KeyLayout = 1 * MiB;
// KeyFigures<n>.txt: a header and at most 234 lines of six numbers: about 15 KB.
constexpr qint64 KeyFigures = 1 * MiB;
// KanjiReadingSlots<n>.txt: a header and a line per practice-file slot (at most 36 of a member),
// each with a path of at most 4096 bytes: about 150 KB.
constexpr qint64 KanjiReadingSlots = 4 * MiB;
// Small text files of the desktop and of the program's own settings (user-dirs.dirs,
// /etc/default/keyboard, the platform settings file).
constexpr qint64 SmallTextFile = 64 * KiB;

// The limit of a data file by its name (compared without regard to case; "KeyFigures3.txt"
// and the copies "Keyrova-damaged-….dat" count as their kind); SmallTextFile for others.
inline qint64 forDataFile(const QString &fileName)
{
    const auto is = [&](const char *name) {
        return fileName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    const auto starts = [&](const char *prefix) {
        return fileName.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    };
    if (is("Keyrova.dat") || starts("Keyrova-damaged-"))
        return SettingsFile;
    if (is("Strok.dat") || is("Max.dat"))
        return RecordFile;
    if (is("filename.dat"))
        return FileNameList;
    if (is("Romajiset.dat") || is("AnySpelling.dat"))
        return RomajiSettings;
    if (is("LernioOriginalMenu.dat"))
        return PartnerMenuFile;
    if (is("nomal.dat") || is("RightOne.dat"))
        return KeyLayout;
    if (starts("KeyFigures"))
        return KeyFigures;
    if (starts("KanjiReadingSlots"))
        return KanjiReadingSlots;
    return SmallTextFile;
}

} // namespace keyrova::platform::limits
