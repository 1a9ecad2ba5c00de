// Behaviour that needs a process of its own (tests/platform/platform_child.cpp): the
// termination signals become the normal close, and the single-running-copy lock of a killed
// copy, or one inherited by a program it started, never blocks the next start.
#include "tests/support/temp_dir.h"

#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace {

const QString Child = QStringLiteral(KEYROVA_PLATFORM_CHILD);

// Starts the child and waits until it says "ready"; returns what it printed before.
QStringList startChild(QProcess &child, const QStringList &arguments)
{
    child.start(Child, arguments);
    QStringList lines;
    if (!child.waitForStarted(10000))
        return lines;
    while (child.state() == QProcess::Running || child.canReadLine()) {
        if (!child.canReadLine() && !child.waitForReadyRead(10000))
            break;
        while (child.canReadLine()) {
            const QString line = QString::fromLocal8Bit(child.readLine()).trimmed();
            if (line == QLatin1String("ready"))
                return lines;
            lines << line;
        }
    }
    return lines;
}

} // namespace

TEST(TerminationSignals, TermHupAndIntBecomeTheNormalClose)
{
    for (int signalNumber : { SIGTERM, SIGHUP, SIGINT }) {
        keyrova::testing::TempDir dir;
        const QString out = dir.file(QStringLiteral("closed"));
        QProcess child;
        startChild(child, { QStringLiteral("signals"), out });
        ASSERT_EQ(child.state(), QProcess::Running) << signalNumber;
        ASSERT_EQ(::kill(pid_t(child.processId()), signalNumber), 0);
        ASSERT_TRUE(child.waitForFinished(10000)) << signalNumber;
        // Killed by the signal, the child would end abnormally and write nothing.
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << signalNumber;
        EXPECT_EQ(child.exitCode(), 0) << signalNumber;
        EXPECT_EQ(dir.read(QStringLiteral("closed")), "closed " + QByteArray::number(signalNumber));
    }
}

TEST(InstanceLockAcrossProcesses, AKilledCopyOrAProgramItStartedNeverBlocks)
{
    keyrova::testing::TempDir dir;
    const QString lockPath = dir.file(QStringLiteral("keyrova-0.lock"));

    QProcess first;
    EXPECT_EQ(startChild(first, { QStringLiteral("lock"), lockPath }), QStringList { "locked" });
    QProcess second;
    EXPECT_EQ(startChild(second, { QStringLiteral("lock"), lockPath }), QStringList { "refused" });
    second.kill();
    second.waitForFinished();

    first.kill(); // SIGKILL: no chance to clean up
    first.waitForFinished();
    QProcess next;
    EXPECT_EQ(startChild(next, { QStringLiteral("lock"), lockPath }), QStringList { "locked" });
    next.kill();
    next.waitForFinished();

    // A copy that started another program (the text editor) and ended: the program, still
    // running, does not hold the lock.
    QProcess starter;
    const QStringList started = startChild(starter, { QStringLiteral("lock-and-start"), lockPath });
    ASSERT_EQ(started.size(), 1);
    starter.waitForFinished();
    const pid_t sleeper = pid_t(started[0].toLongLong());
    ASSERT_GT(sleeper, 0);
    EXPECT_EQ(::kill(sleeper, 0), 0) << "the started program still runs";
    QProcess after;
    EXPECT_EQ(startChild(after, { QStringLiteral("lock"), lockPath }), QStringList { "locked" });
    after.kill();
    after.waitForFinished();
    ::kill(sleeper, SIGKILL);
}
