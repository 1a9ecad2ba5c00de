#pragma once
// Results of the data-file operations. Every operation reports a status carrying the runtime
// error number the learner is shown after the operation's message, and never throws.
#include "platform/file_status.h"

#include <QString>

namespace keyrova::records {

// The status type and the runtime error numbers are the platform's, shared with the romaji
// spellings and the key layout files.
using platform::FileStatus;
namespace error = platform::error;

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

} // namespace keyrova::records
