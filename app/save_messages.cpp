/*
 * Turns a failed save into the message the learner sees and into a yes or no on trying again.
 * askRetrySave() picks between the two request builders by whether the file's content is damaged,
 * and records in the session which damaged paths were already told.
 */
#include "app/save_messages.h"

#include "app/session.h"

namespace keyrova::app {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

platform::MessageRequest retrySaveRequest(const records::FileStatus &status)
{
    records::FileStatus shown = status;
    // A status without text of its own gets the general failure text, set on a copy because the
    // caller's status is const.
    if (shown.message.isEmpty())
        shown.message = records::SaveAllDataFailedText;
    return { shown.userText(), {}, Buttons::RetryCancel, Icon::Critical };
}

platform::MessageRequest damagedFileNotice(const records::FileStatus &status)
{
    return { status.userText() + QLatin1Char('\r')
            + QStringLiteral("終了するときに設定ファイル全体を書き直すので、そのときに直ります。"
                             "このメッセージは一度だけ表示します。"),
        {}, Buttons::Ok, Icon::Exclamation };
}

bool askRetrySave(Session &s, const records::FileStatus &status, const ShowMessage &show)
{
    if (!status.contentDamaged)
        return show(retrySaveRequest(status)) == Answer::Retry;
    if (!s.reportedDamagedFiles.contains(status.path)) {
        // Recorded before the box opens, so another failed save of this path while it is open
        // stays silent.
        s.reportedDamagedFiles.insert(status.path);
        show(damagedFileNotice(status));
    }
    return false;
}

} // namespace keyrova::app
