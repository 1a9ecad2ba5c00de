/*
 * Implements the session's message boxes, the tracking of a window that is about to regain the
 * foreground, and the loading of key layout files with their one-time warning. message() ties
 * these together: it suspends the focus watch around the box and then passes the parent to
 * ownWindowClosed(), whose record returningToOwnWindow() reads and clears.
 */
#include "app/session.h"

#include "platform/winpath.h"

#include <QWidget>
#include <algorithm>

namespace keyrova::app {

platform::CourseSet Session::courseSet() const
{
    return platform::courseSetFromStored(data.CourseKind[userNo()]);
}

QString Session::userName() const
{
    return data.UserName[userNo()];
}

// The focus watch stays quiet while one of the program's own message boxes is in front.
platform::Answer Session::message(const platform::MessageRequest &request, QWidget *parent)
{
    if (closing)
        return platform::dismissAnswer(request.buttons);
    // The earlier value is put back rather than true, so a box opened from within another, or
    // while the watch was already off, leaves it off.
    const bool watching = focusWatchOn;
    focusWatchOn = false;
    const platform::Answer answer = platform.messages->show(request, parent);
    focusWatchOn = watching;
    // As when a modal box closes on Windows, its window is the active one again.
    if (!closing && parent && parent->isVisible()) {
        // `closing` is tested a second time above because the program may begin to close while the
        // box is open.
        parent->window()->activateWindow();
        ownWindowClosed(parent);
    }
    return answer;
}

void Session::ownWindowClosed(QWidget *window)
{
    QWidget *const closedOver = window != nullptr ? window->window() : nullptr;
    // Nothing is remembered when the window is already in front, or when there is none, which also
    // drops an earlier record.
    returningTo_ = closedOver != nullptr && !platform.desktop->isForeground(closedOver) ? closedOver
                                                                                        : nullptr;
}

// Asking also ends the state: once the window is in front, hidden or destroyed, the record is
// cleared and the answer stays false until ownWindowClosed() sets a new one.
bool Session::returningToOwnWindow()
{
    if (returningTo_ && returningTo_->isVisible() && !platform.desktop->isForeground(returningTo_))
        return true;
    returningTo_ = nullptr;
    return false;
}

platform::Answer Session::closeMessage(const platform::MessageRequest &request, QWidget *parent)
{
    return platform.messages->show(request, parent);
}

QString brokenLayoutFileMessage(
    const QString &nativePath, keyboard::LayoutStatus status, const QString &reason)
{
    const QString problem = status == keyboard::LayoutStatus::Missing
        ? QStringLiteral("キー配置ファイルが見つからないか、読み込めません。")
        : QStringLiteral("キー配置ファイルが壊れています（途中で切れています）。");
    QString text = problem + QLatin1Char('\r') + nativePath + QLatin1Char('\r');
    if (!reason.isEmpty())
        text += reason + QLatin1Char('\r');
    return text + QStringLiteral("プログラムに組み込まれた標準のキー配置で続けます。");
}

void Session::loadKeyLayout(const QString &fileName, platform::CourseSet courseSet)
{
    const QString nativePath = platform::toNativePath(env.appDataFolder + fileName);
    platform::FileStatus read;
    const keyboard::LayoutStatus status
        = keyboard::readKeyLayoutFile(keys, nativePath, courseSet, &read);
    // Keyed by file name alone, so a file that fails for one course set is not reported again for
    // another.
    if (status == keyboard::LayoutStatus::Ok || reportedLayoutFiles.contains(fileName))
        return;
    // Marked before the box opens, so a repeated load while it is open does not stack a second
    // one.
    reportedLayoutFiles.insert(fileName);
    message({ brokenLayoutFileMessage(nativePath, status, read.reason), {}, platform::Buttons::Ok,
        platform::Icon::Exclamation });
}

} // namespace keyrova::app
