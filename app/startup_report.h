#pragma once
// A measurement hook for the start-up benchmark. When KEYROVA_STARTUP_REPORT names a file,
// the first paint of a watched window writes the monotonic clock (nanoseconds) and the
// window's name there; one second later the resident memory (kB) follows and the process
// ends at once. Without the variable nothing is watched.
#include <QObject>
#include <QString>

class QWidget;

namespace keyrova::app {

class StartupReport : public QObject {
    Q_OBJECT
public:
    static StartupReport *instance(); // nullptr when no report was asked for
    void watch(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit StartupReport(QString path);
    void finish();
    QString path_;
    bool painted_ = false;
};

} // namespace keyrova::app
