#pragma once
// A test hook: when KEYROVA_WINDOW_GRAB names a folder, each top-level window of the program,
// once it has been painted for the first time, is saved there as <object name>.png, as the
// program itself drew it. A test waits for the file instead of guessing how long start-up
// takes, on any display server (Wayland lets no outside tool read a window). Without the
// variable nothing is watched.
#include <QObject>
#include <QSet>
#include <QString>

class QWidget;

namespace keyrova::app {

class WindowGrab : public QObject {
public:
    // Watches the application's windows when the variable is set; call after QApplication.
    static void installFromEnvironment();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WindowGrab(QString folder);
    void save(QWidget &window, const QString &name);

    QString folder_;
    QSet<QString> saved_;
};

} // namespace keyrova::app
