#include "app/session.h"

#include <QWidget>
#include <algorithm>

namespace keyrova::app {

int Session::courseKind() const
{
    return data.CourseKind[userNo()];
}

QString Session::userName() const
{
    return data.UserName[userNo()];
}

// The focus watch stays quiet while one of the program's own message boxes is in front.
platform::Answer Session::message(const platform::MessageRequest &request, QWidget *parent)
{
    const bool watching = focusWatchOn;
    focusWatchOn = false;
    const platform::Answer answer = platform.messages->show(request, parent);
    focusWatchOn = watching;
    // As when a modal box closes on Windows, its window is the active one again.
    if (parent && parent->isVisible())
        parent->window()->activateWindow();
    return answer;
}

} // namespace keyrova::app
