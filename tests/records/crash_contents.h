#pragma once
// What the crash child writes and the crash test expects: two alternating contents for each
// whole-file save and the one record the child appends to Strok.dat and Max.dat.
#include "records/settings_file.h"
#include "records/trial_records.h"

#include <QByteArray>
#include <QString>

namespace keyrova::records::crashtest {

// The settings of save `which` (0 or 1); both give Keyrova.dat files of the same length, so a
// save never keeps a tail of the other.
inline SettingsData keyrovaSettings(int which)
{
    SettingsData s;
    s.DataMarker = DataMarkerText;
    s.RunState = RunStateRunning;
    s.UserMaxNo = 3;
    s.LifetimeKeyCount = which == 0 ? 1111.0 : 2222.0;
    s.UserName[0] = which == 0 ? QStringLiteral("Ann") : QStringLiteral("Bob");
    s.UserEntered[0] = true;
    return s;
}

// Two Romajiset.dat contents of different lengths.
inline QByteArray romajiContent(int which)
{
    return which == 0 ? QByteArray(3000, 'a') : QByteArray(5000, 'b');
}

inline TrialRecord appendedRecord(int member)
{
    TrialRecord r;
    r.MemberNo = std::uint8_t(member);
    r.RecordDate = 40000.5;
    r.CourseCode = 2005;
    r.CourseId = 5;
    r.CorrectKeys = 300;
    r.MissKeys = 4;
    r.Seconds = 60;
    return r;
}

constexpr int ChildMember = 1; // records the child appends
constexpr int CheckMember = 2; // records the test appends after each kill

} // namespace keyrova::records::crashtest
