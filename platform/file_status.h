#pragma once
// The result of every file operation of the program: 0, or the runtime error number the learner
// is shown, with the message that goes before it. One type for the data files, the romaji
// spellings and the key layout files; a status is never dropped ([[nodiscard]]).
#include <QString>

namespace keyrova::platform {

// Runtime error numbers, as the messages show them.
namespace error {
constexpr int None = 0;
constexpr int SubscriptOutOfRange = 9;
constexpr int FileNotFound = 53;
constexpr int DeviceIo = 57;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int BadRecordNumber = 63;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
} // namespace error

// The error number for an errno value of a failed write, open, rename or sync: a full disk
// or quota (ENOSPC, EDQUOT) is 61, a missing folder 76, a refused access 75, anything else 57.
int errorNumberForErrno(int errnoValue);

// The text of a runtime error number ("ディスクの空き容量が不足しています。" for 61).
QString errorDescription(int errorNumber);

struct [[nodiscard]] FileStatus {
    int errorNumber = error::None;
    // The message to show before the number; empty for operations that show none.
    QString message;
    // What went wrong, for a developer (not shown to the learner).
    QString detail;

    bool ok() const { return errorNumber == error::None; }
    // The message followed by the error number, as shown to the learner.
    QString userText() const { return message + QString::number(errorNumber); }

    static FileStatus success() { return {}; }
    static FileStatus failure(int number, const QString &detail) { return { number, {}, detail }; }
    FileStatus withMessage(const QString &text) const
    {
        FileStatus copy = *this;
        if (!copy.ok())
            copy.message = text;
        return copy;
    }
};

// Runs a save until it succeeds or `retry`, asked after each failure with its status, says
// no (the program's Retry/Cancel message). Returns the last status.
template <typename Save, typename Retry> FileStatus saveWithRetry(Save save, Retry retry)
{
    for (;;) {
        FileStatus status = save();
        if (status.ok() || !retry(status))
            return status;
    }
}

} // namespace keyrova::platform
