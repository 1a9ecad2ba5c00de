#pragma once
// Results of the data-file operations. Every operation reports a status carrying the runtime
// error number the learner is shown after the operation's message, and never throws.
#include <QString>

namespace keyrova::records {

// Runtime error numbers, as the messages show them.
namespace error {
constexpr int None = 0;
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

// The failure messages shown, with an OK button, before the error number.
inline const QString ReadDataHeaderFailedText
    = QStringLiteral("初期データの読み書きに失敗しました。　　");
inline const QString FirstRunFailedText = QStringLiteral("データの読み書きに失敗しました。");
inline const QString PartnerFirstRunFailedText
    = QStringLiteral("初期化データの読み書きに失敗しました。 (LernioFarstRun)  ");
inline const QString CopyInitialDataFailedText
    = QStringLiteral("CurrentUserFolderへの初期データのコピーに失敗しました。 ");
// Shown by the start-up when the header marker is not ours.
inline const QString MissingDataFileText
    = QStringLiteral("必要なデータファイルが見当たらないので起動できません。");

struct FileStatus {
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

} // namespace keyrova::records
