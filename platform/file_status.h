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

// What an errno value of a failed open, read, write, sync or rename means, in words the
// learner understands ("読み取り専用のディスクです。" for EROFS).
QString reasonForErrno(int errnoValue);

// The reasons of the refusals of the one reader (platform/atomic_file.h) and of a file whose
// content does not read as its format.
QString notARegularFileReason();
QString tooLargeReason(qint64 sizeLimit);
QString damagedContentReason();

struct [[nodiscard]] FileStatus {
    int errorNumber = error::None;
    // The message to show before the number; empty for operations that show none.
    QString message;
    // What went wrong, for a developer (not shown to the learner).
    QString detail;
    // The file or folder concerned (a native path) and what went wrong with it in words; both
    // are shown to the learner on lines of their own after the number, when known.
    QString path;
    QString reason;
    // The file's content is at fault, not the disk: trying the same write again cannot help
    // (a whole rewrite of the file can).
    bool contentDamaged = false;

    bool ok() const { return errorNumber == error::None; }
    // The message followed by the error number, then the path and the reason, as shown to
    // the learner.
    QString userText() const
    {
        QString text = message + QString::number(errorNumber);
        if (!path.isEmpty())
            text += QLatin1Char('\r') + path;
        if (!reason.isEmpty())
            text += QLatin1Char('\r') + reason;
        return text;
    }

    static FileStatus success() { return {}; }
    static FileStatus failure(int number, const QString &detail) { return { number, {}, detail }; }
    // A failure with the file and the reason the learner is shown.
    static FileStatus failure(
        int number, const QString &detail, const QString &path, const QString &reason)
    {
        return { number, {}, detail, path, reason };
    }
    FileStatus withPath(const QString &nativePath) const
    {
        FileStatus copy = *this;
        if (!copy.ok() && copy.path.isEmpty())
            copy.path = nativePath;
        return copy;
    }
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
