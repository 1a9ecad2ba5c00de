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
using platform::damagedContentReason;
using platform::notARegularFileReason;
using platform::reasonForErrno;
using platform::tooLargeReason;

// The failure messages shown before the error number; FileStatus::userText puts the file's
// path and the reason in words on the lines after it. A folder is named by what it is for,
// never by an internal name.
inline const QString ReadDataHeaderFailedText
    = QStringLiteral("初期データの読み書きに失敗しました。　　");
inline const QString FirstRunFailedText = QStringLiteral("データの読み書きに失敗しました。");
inline const QString PartnerFirstRunFailedText
    = QStringLiteral("初期化データの読み書きに失敗しました。  ");
inline const QString CopyInitialDataFailedText
    = QStringLiteral("ユーザー用データフォルダへの初期データのコピーに失敗しました。 ");
// The settings of the live folder could not be read at start: the program ends, leaving the
// file as it is.
inline const QString LoadAllDataFailedText = QStringLiteral("設定データの読み込みに失敗しました。");
// A save after a trial or at the exit (Retry and Cancel): each names what failed.
inline const QString SaveAllDataFailedText = QStringLiteral("設定データの保存に失敗しました。");
inline const QString SaveLifetimeKeyCountFailedText
    = QStringLiteral("累計打鍵数（Keyrova.dat）の保存に失敗しました。");
inline const QString AppendTrialRecordFailedText
    = QStringLiteral("練習の記録（Strok.dat）の保存に失敗しました。");
inline const QString SaveMaxRecordFailedText
    = QStringLiteral("最高記録（Max.dat）の保存に失敗しました。");
// What the data folders are for, as the learner is told when one cannot be written.
inline const QString AppDataFolderPurpose = QStringLiteral("Keyrovaのデータフォルダ");
inline const QString UserDataFolderPurpose = QStringLiteral("ユーザー用データフォルダ");
inline const QString RecordsFolderPurpose = QStringLiteral("練習の記録のフォルダ");
// Shown by the start-up when the header marker is not ours.
inline const QString MissingDataFileText
    = QStringLiteral("必要なデータファイルが見当たらないので起動できません。");

} // namespace keyrova::records
