#pragma once
// A measurement hook for the start-up benchmark, installed from main() when
// KEYROVA_STARTUP_REPORT names a file (app/instruments.h): the first paint of a watched
// window writes the monotonic clock (nanoseconds) and the window's name there; one second
// later the resident memory (kB) follows and the process ends at once.
#include <QObject>
#include <QString>

class QWidget;

namespace keyrova::app {

class StartupReport : public QObject {
    Q_OBJECT
public:
    explicit StartupReport(QString path);
    void watch(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();
    QString path_;
    bool painted_ = false;
};

} // namespace keyrova::app
