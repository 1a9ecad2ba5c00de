#pragma once
// A system-wide install (the Debian package puts the program in /usr/bin and its data in
// /usr/share/Keyrova) gives each learner the same data tree in their own data home
// ($XDG_DATA_HOME/Keyrova) that a per-user install puts there, because the program reads and
// writes its data in the data home.
#include <QString>

namespace keyrova::app {

// Copies the installed tree into the learner's: files that are missing, and program data
// (key layouts, built-in texts) that differ from the installed copy. The learner's own data
// files are never replaced. A copy is given the installed file's modification time; a file of
// the same size and time as the installed one is taken as that copy and neither is read, any
// other is compared byte for byte. Nothing happens when both name the same folder. Returns the
// number of files copied, or -1 when a file could not be written.
int copyInstalledData(const QString &installedTree, const QString &learnerTree);

// The above for the running program: <program folder>/../share/Keyrova into the data home.
void copyInstalledDataForLearner();

} // namespace keyrova::app
