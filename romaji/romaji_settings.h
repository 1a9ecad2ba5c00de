#pragma once
// The learner's romaji spellings and the っ setting, and their file "Romajiset.dat".
//
// File form (CP932, CR LF after every line, written in the comma-separated write form):
// lines 1..211 are `n,"spelling"` for rows 1..211 of the romaji table; line 212 is
// `213,#TRUE#` or `213,#FALSE#` for TsuDoubleConsonant of the member. Rows 212 and 213 and
// the choice lists are not stored.
//
// Reading keeps whatever it does not reach: a missing or short file, or a line that does
// not parse or names a spelling the row does not offer, leaves that value as it was.
// Writing goes through a temporary file that replaces the old one only when complete.
#include "platform/data_folders.h"
#include "platform/file_status.h"
#include "romaji/romaji_table.h"

#include <QByteArray>
#include <QString>
#include <array>

namespace keyrova::romaji {

// The data folders say where the file is: on the 95 family one "\User_<n>" folder per member
// below AppDataFolder, on the NT family one file in UserDataFolder for every member of the
// login.
using RomajiSettingsLocation = platform::DataFolders;

// The Windows-style path of the member's "Romajiset.dat".
QString romajiSettingsPath(const RomajiSettingsLocation &location, int member);
// The Windows-style path of the member's "AnySpelling.dat", beside "Romajiset.dat": the
// switch "どの綴りでも正解にする", one line `"AnySpelling",#TRUE#` or `"AnySpelling",#FALSE#`
// (CP932, CR LF). A missing or unreadable file, or one that does not parse, means off.
QString anySpellingPath(const RomajiSettingsLocation &location, int member);

// "予期しないエラーが発生しました。" CR "Error= " number " " the error's text
// (platform::errorDescription), then the file and the reason in words on lines of their own:
// the caller shows it with an OK button and ends the program.
QString saveFailureMessage(const platform::FileStatus &status);

// What a load found (loading never fails; this is for callers and tests that care).
struct RomajiLoadReport {
    bool fileRead = false; // false: missing or unreadable, nothing changed
    int spellingsTaken = 0;
    int linesRejected = 0; // lines reached that did not parse or held no offered spelling
    bool flagTaken = false;
};

// The settings act on a table that the caller owns and keeps alive.
class RomajiSettings {
public:
    static constexpr int MemberSlots = 5; // TsuDoubleConsonant(0 To 4)

    explicit RomajiSettings(RomajiTable &table)
        : table_(table)
    {
    }

    RomajiTable &table() { return table_; }
    const RomajiTable &table() const { return table_; }

    // True: a っ before a consonant is typed by doubling it; False: always row 98's spelling.
    // A member number outside 0..4 reads False and is not stored.
    bool tsuDoubleConsonant(int member) const;
    void setTsuDoubleConsonant(int member, bool doubleConsonant);

    // True: every spelling the table offers is accepted while typing ("どの綴りでも正解に
    // する"); off for every member until switched on. Out-of-range members read False.
    bool anySpelling(int member) const;
    void setAnySpelling(int member, bool on);

    // Reads the member's file into the shown spellings of rows 1..211 and the member's flag,
    // and the member's "AnySpelling.dat" (missing: off).
    RomajiLoadReport loadRomajiSettings(const RomajiSettingsLocation &location, int member);
    // Writes them through the platform's atomic writer (a full disk is 61 and leaves the old
    // file whole); creates a missing member folder (one level) and tries once more.
    platform::FileStatus saveRomajiSettings(
        const RomajiSettingsLocation &location, int member) const;

    // Writes the member's "AnySpelling.dat" as saveRomajiSettings writes its file.
    platform::FileStatus saveAnySpelling(const RomajiSettingsLocation &location, int member) const;

    // The same, on bytes.
    RomajiLoadReport applyRomajiSetBytes(const QByteArray &bytes, int member);
    QByteArray romajiSetBytes(int member) const;

private:
    static bool validMember(int member) { return member >= 0 && member < MemberSlots; }

    RomajiTable &table_;
    std::array<bool, MemberSlots> tsuDoubleConsonant_ {};
    std::array<bool, MemberSlots> anySpelling_ {};
};

// The content of "AnySpelling.dat", and what a content says (nothing parsable: off).
QByteArray anySpellingBytes(bool on);
bool anySpellingFromBytes(const QByteArray &bytes);

// The file content for the table's shown spellings of rows 1..211 and the flag.
QByteArray romajiSetBytes(const RomajiTable &table, bool tsuDoubleConsonant);

// The standard "Romajiset.dat" that the installation ships and the first run writes:
// the standard spellings and doubling of consonants switched on.
QByteArray standardRomajiSetBytes();

} // namespace keyrova::romaji
