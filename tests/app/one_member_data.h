#pragma once
// The data of one member, "Taro", on a one-user login, laid out in a temporary folder for a
// main window under test: the installed key layouts, the alphabet course set, no home-position
// question, the training pattern FFS and the finger speed 60.
#include "app/session.h"
#include "platform/fake_platform.h"
#include "platform/winpath.h"
#include "tests/support/temp_dir.h"

#include <QFile>

namespace keyrova::testing {

inline QByteArray readTestFile(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void layOutOneMember(TempDir &dir, platform::FakePlatform &fake, app::Session &session)
{
    dir.write(QStringLiteral("AppData/nomal.dat"), readTestFile(KEYROVA_TEST_NOMAL));
    dir.write(QStringLiteral("AppData/RightOne.dat"), readTestFile(KEYROVA_TEST_RIGHTONE));
    dir.write(QStringLiteral("user/.keep"), QByteArray());
    session.platform = fake.platform();
    session.env.windowsFamily = platform::WindowsFamily::Nt;
    session.env.appDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("AppData")));
    session.env.userDataFolder = platform::toWindowsPath(dir.file(QStringLiteral("user")));
    session.data.UserName[0] = QStringLiteral("Taro");
    session.data.CourseKind.fill(0);
    session.data.HomePositionAsk.fill(false);
    session.data.TrainingPattern.fill(QStringLiteral("FFS"));
    session.data.FingerSpeed.fill(60);
}

} // namespace keyrova::testing
