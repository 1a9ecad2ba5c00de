#pragma once
// What the learner is shown when a save fails: the Retry/Cancel message that names what failed
// (the settings, the trial history, the best records, the lifetime key count), its number,
// the file and the reason. A file whose content is damaged cannot be saved into by trying
// again: that is told once a run, with OK only, and the exit save (which writes the settings
// file whole) repairs it.
#include "platform/platform.h"
#include "records/file_status.h"

#include <functional>

namespace keyrova::app {

struct Session;

platform::MessageRequest retrySaveRequest(const records::FileStatus &status);
platform::MessageRequest damagedFileNotice(const records::FileStatus &status);

// Shows what a failed save needs through `show` and answers whether to try again: Retry on
// the Retry/Cancel message, never for a damaged file (told once a run, then silently).
using ShowMessage = std::function<platform::Answer(const platform::MessageRequest &)>;
bool askRetrySave(Session &session, const records::FileStatus &status, const ShowMessage &show);

} // namespace keyrova::app
