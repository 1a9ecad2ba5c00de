// A child process for the platform tests that need a process of their own:
//   platform_child signals <file>   waits for SIGTERM, SIGHUP or SIGINT; on the normal close it
//                                   writes "closed <signal>" into the file and ends with 0
//   platform_child lock <path>      takes the single-running-copy lock, prints "locked" or
//                                   "refused", and waits to be killed
//   platform_child lock-and-start <path>
//                                   takes the lock, starts "sleep 60" (a program the tutor
//                                   starts, such as the text editor), prints its process id
//                                   and ends
// Each prints "ready" once it waits.
#include "platform/system_services.h"
#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <cstdio>

using namespace keyrova::platform;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (mode == QLatin1String("signals")) {
        TerminationSignals signalSource;
        QObject::connect(&signalSource, &TerminationSignals::closeRequested, [&](int number) {
            QFile out(path);
            if (out.open(QIODevice::WriteOnly))
                out.write("closed " + QByteArray::number(number));
            out.close();
            QCoreApplication::exit(0);
        });
        std::printf("ready\n");
        std::fflush(stdout);
        return QCoreApplication::exec();
    }
    LockFileInstanceLock lock(path);
    const bool locked = lock.acquire().held();
    if (mode == QLatin1String("lock")) {
        std::printf("%s\nready\n", locked ? "locked" : "refused");
        std::fflush(stdout);
        return QCoreApplication::exec();
    }
    if (mode == QLatin1String("lock-and-start")) {
        qint64 pid = 0;
        if (!locked
            || !QProcess::startDetached(
                QStringLiteral("sleep"), { QStringLiteral("60") }, QString(), &pid))
            return 1;
        std::printf("%lld\nready\n", static_cast<long long>(pid));
        std::fflush(stdout);
        return 0;
    }
    return 2;
}
