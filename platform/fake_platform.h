#pragma once
// Fakes of every platform service, for tests. FakePlatform owns one of each and hands out a
// Platform that shares them, so a test keeps a handle to script answers and read logs:
//
//   FakePlatform fake;
//   fake.messages->queueAnswer(Answer::Yes);
//   runStartUp(fake.platform());
//   EXPECT_EQ(fake.messages->requests().size(), 1);
#include "platform/platform.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

namespace keyrova::platform {

class FakeVersionSource : public VersionSource {
public:
    OsVersion reported;
    OsVersion version() const override { return reported; }
};

// Folders from a table; a CSIDL not in it answers ResultInvalidArg. A folder may be given a
// failure code instead of a path.
class FakeSpecialFolders : public SpecialFolders {
public:
    void setFolder(int csidl, const QString &windowsPath);
    void setFailure(int csidl, std::uint32_t result);
    std::uint32_t folderPath(int csidl, QString &path) const override;

private:
    QMap<int, QString> folders_;
    QMap<int, std::uint32_t> failures_;
};

class FakeSoundOutput : public SoundOutput {
public:
    std::optional<int> devices = 1; // std::nullopt: the sound system has not yet answered
    QStringList readyClips; // what start() was asked to make ready
    int startCount = 0;
    QStringList clipsPlayed;
    QStringList clipsPrepared; // every clip prepareClips() was asked for, in order
    QStringList filesPlayed;
    int stopCount = 0;
    QStringList missingFiles; // playFile answers false for these and records nothing
    // true: start() keeps its whenStarted in heldAnswer instead of answering at once.
    bool answersLater = false;
    std::function<void()> heldAnswer;

    std::optional<int> deviceCount() const override { return devices; }
    // Answers at once, as a module that loaded in no time would (unless answersLater).
    void start(const QStringList &clips, std::function<void()> whenStarted) override;
    void playClip(const QString &resourcePath) override;
    void prepareClips(const QStringList &resourcePaths) override { clipsPrepared += resourcePaths; }
    bool playFile(const QString &windowsPath) override;
    void stop() override { ++stopCount; }
};

class FakeKeyboardType : public KeyboardTypeSource {
public:
    int type = 7;
    int subtype = 2;
    int functionKeys = 12;
    int keyboardType(int which) const override;
};

// Answers from a queue, then the default answer; every request is logged.
class FakeMessageBoxes : public MessageBoxes {
public:
    Answer defaultAnswer = Answer::Ok;
    // Called with each request before it is answered (what the user does meanwhile).
    std::function<void(const MessageRequest &)> onShow;
    void queueAnswer(Answer answer) { answers_.push_back(answer); }
    const QList<MessageRequest> &requests() const { return requests_; }
    Answer show(const MessageRequest &request, QWidget *parent = nullptr) override;

private:
    std::deque<Answer> answers_;
    QList<MessageRequest> requests_;
};

class FakeClock : public Clock {
public:
    FakeClock();
    void set(const QDateTime &time) { now_ = time; }
    void advanceMs(qint64 ms) { now_ = now_.addMSecs(ms); }
    QDateTime now() const override { return now_; }
    double secondsSinceMidnight() const override;

private:
    QDateTime now_;
};

class FakeDesktop : public Desktop {
public:
    QList<QPoint> pointerMoves;
    QStringList helpOpened;
    QStringList editorOpened;
    QList<const QWidget *> inputMethodClosed;
    bool foreground = true;
    bool openSucceeds = true; // what openHelp and openTextEditor answer

    void setPointer(int x, int y) override { pointerMoves.append(QPoint(x, y)); }
    bool isForeground(const QWidget *) const override { return foreground; }
    void closeInputMethod(QWidget *window) override { inputMethodClosed.append(window); }
    bool openHelp(const QString &helpFile) override;
    bool openTextEditor(const QString &windowsPath) override;
};

class FakeInstanceLock : public InstanceLock {
public:
    bool anotherCopyRunning = false;
    QString unusableReason; // not empty: the lock cannot be taken, for this reason
    QString lockPath = QStringLiteral("/run/user/1000/keyrova-1000.lock");
    int attempts = 0;
    InstanceLockResult acquire() override;
};

struct FakePlatform {
    FakePlatform();
    Platform platform() const;

    std::shared_ptr<FakeVersionSource> version = std::make_shared<FakeVersionSource>();
    std::shared_ptr<FakeSpecialFolders> folders = std::make_shared<FakeSpecialFolders>();
    std::shared_ptr<FakeSoundOutput> sound = std::make_shared<FakeSoundOutput>();
    std::shared_ptr<FakeKeyboardType> keyboardType = std::make_shared<FakeKeyboardType>();
    std::shared_ptr<FakeMessageBoxes> messages = std::make_shared<FakeMessageBoxes>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeDesktop> desktop = std::make_shared<FakeDesktop>();
    std::shared_ptr<FakeInstanceLock> instance = std::make_shared<FakeInstanceLock>();
    QString programFolder = QStringLiteral("\\opt\\keyrova\\bin");
    QString programDataFolder = QStringLiteral("\\opt\\keyrova\\share\\keyrova");
};

} // namespace keyrova::platform
