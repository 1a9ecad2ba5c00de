/*
 * Records when the first watched window is painted, then the memory in use a second later, and
 * ends the process. An event filter sees the paint and two single-shot timers carry out the rest
 * in turn, so the event loop must be running.
 */
#include "app/startup_report.h"

#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <ctime>

namespace keyrova::app {

namespace {

qint64 monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened before multiplying, so the product is made in 64 bits: 12 s and 5 ns give
    // 12000000005.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

QByteArray residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "0";
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmRSS:", blanks and "5120 kB" become "5120": the label is cut, the blanks trimmed and
        // the unit dropped.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0);
    }
    return "0";
}

void append(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (file.open(QIODevice::Append))
        file.write(text);
}

} // namespace

StartupReport::StartupReport(QString path)
    : path_(std::move(path))
{
}

void StartupReport::watch(QWidget *window)
{
    window->installEventFilter(this);
}

bool StartupReport::eventFilter(QObject *watched, QEvent *event)
{
    // One flag serves all watched windows, so only the first paint among them counts.
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        // Measured once the paint has been handled.
        QTimer::singleShot(0, this, [this, name = watched->objectName()] {
            append(path_, QByteArray::number(monotonicNanoseconds()) + ' ' + name.toUtf8() + '\n');
            QTimer::singleShot(1000, this, &StartupReport::finish);
        });
    }
    return QObject::eventFilter(watched, event);
}

void StartupReport::finish()
{
    append(path_, "rss_kb " + residentKilobytes() + '\n');
    // Skips destructors and exit handlers. The report is complete by then, as append closes its
    // file on return.
    std::_Exit(0);
}

} // namespace keyrova::app
