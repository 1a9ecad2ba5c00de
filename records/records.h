#pragma once
// Records: the data files of one data folder.
//
//  - Keyrova.dat (records/settings_file.h): settings and members, 1877 typed values
//    (records/value_file.h), loaded once at start into SettingsData and saved whole at exit;
//    the lifetime key count is rewritten in place after every trial.
//  - Strok.dat and Max.dat (records/strok_records.h): 21-byte records of every trial and of
//    each member's best per course.
//  - filename.dat: the practice-file course names (records/settings_file.h).
//  - Where they live: the settings in the live folder, the records (Strok.dat, Max.dat and the
//    weak-key figures) in the records folder (platform/data_folders.h); records/records_move.h
//    moves the records of earlier versions there.
//
// Every operation returns a FileStatus (records/file_status.h) with the runtime error number
// and, where the learner is told, the message to show; none throws and none crashes on short
// or foreign files. Keyrova.dat is always replaced through a temporary file and a rename.
#include "records/file_status.h"
#include "records/settings_file.h"
#include "records/trial_records.h"
#include "records/value_file.h"
