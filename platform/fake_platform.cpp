/*
 * Answers platform calls from values a test has set and logs what was asked, without touching the
 * real system. A test changes the fields, tables or queue between calls, and the next call reads
 * them. FakePlatform shares its fakes with the Platform it hands out, so both sides see the same
 * state.
 */
#include "platform/fake_platform.h"

#include "platform/system_services.h"

namespace keyrova::platform {

void FakeSpecialFolders::setFolder(int csidl, const QString &windowsPath)
{
    folders_.insert(csidl, windowsPath);
    failures_.remove(csidl);
}

// A path already set stays in the table, but folderPath looks at failures first; setFolder lifts
// the failure again.
void FakeSpecialFolders::setFailure(int csidl, std::uint32_t result)
{
    failures_.insert(csidl, result);
}

std::uint32_t FakeSpecialFolders::folderPath(int csidl, QString &path) const
{
    if (failures_.contains(csidl))
        return failures_.value(csidl);
    if (!folders_.contains(csidl))
        return ResultInvalidArg;
    path = folders_.value(csidl);
    return ResultOk;
}

void FakeSoundOutput::playClip(const QString &resourcePath)
{
    // An unanswered device count (std::nullopt) is not greater than 0, so no clip is logged;
    // playFile, by contrast, is stopped only by a known 0 or a missing file.
    if (devices > 0)
        clipsPlayed.append(resourcePath);
}

void FakeSoundOutput::start(const QStringList &clips, std::function<void()> whenStarted)
{
    ++startCount;
    readyClips = clips;
    if (answersLater)
        heldAnswer = std::move(whenStarted);
    else if (whenStarted)
        whenStarted();
}

bool FakeSoundOutput::playFile(const QString &windowsPath)
{
    if (devices == 0 || missingFiles.contains(windowsPath, Qt::CaseInsensitive))
        return false;
    filesPlayed.append(windowsPath);
    return true;
}

int FakeKeyboardType::keyboardType(int which) const
{
    switch (which) {
    case 0:
        return type;
    case 1:
        return subtype;
    case 2:
        return functionKeys;
    default:
        return 0;
    }
}

Answer FakeMessageBoxes::show(const MessageRequest &request, QWidget *)
{
    requests_.append(request);
    // Runs before the queue is read, so an answer queued here can still serve this very request.
    if (onShow)
        onShow(request);
    if (answers_.empty())
        return defaultAnswer;
    const Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

FakeClock::FakeClock()
    : now_(QDate(2009, 4, 1), QTime(9, 0))
{
}

double FakeClock::secondsSinceMidnight() const
{
    return timerSeconds(now_.time());
}

bool FakeDesktop::openHelp(const QString &helpFile)
{
    helpOpened.append(helpFile);
    return openSucceeds;
}

bool FakeDesktop::openTextEditor(const QString &windowsPath)
{
    editorOpened.append(windowsPath);
    return openSucceeds;
}

InstanceLockResult FakeInstanceLock::acquire()
{
    ++attempts;
    // Checked first: with a reason set, anotherCopyRunning has no effect.
    if (!unusableReason.isEmpty())
        return { InstanceLockResult::Outcome::Unusable, lockPath, unusableReason };
    if (anotherCopyRunning)
        return { InstanceLockResult::Outcome::AnotherCopyRunning, lockPath, {} };
    return { InstanceLockResult::Outcome::Held, lockPath, {} };
}

FakePlatform::FakePlatform() = default;

Platform FakePlatform::platform() const
{
    // Filled by position, so the order here must follow the members of Platform.
    return Platform { version, folders, sound, keyboardType, messages, clock, desktop, instance,
        programFolder, programDataFolder };
}

} // namespace keyrova::platform
