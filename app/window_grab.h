#pragma once
// A test hook: when KEYROVA_WINDOW_GRAB names a folder, every time a top-level window of the
// program (main window, dialog, message box, menu) is shown and has been painted, a line
// "<class> <object name>" is appended to windows.log there, and "active <class> <object name>"
// each time one gets the keyboard focus; the first time a named window is
// painted it is also saved as <object name>.png, as the program itself drew it. Tests wait
// for these instead of guessing how long a step takes, on any display server (under Wayland
// no outside tool can list or read the windows of a program). Without the variable nothing
// is watched.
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
    void painted(QWidget &window);
    void append(const QByteArray &line);
    void save(QWidget &window, const QString &name);

    QString folder_;
    QSet<const QObject *> shown_; // shown and not yet painted since
    QSet<QString> saved_;
};

} // namespace keyrova::app
