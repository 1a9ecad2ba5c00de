#pragma once
// The splash window shown while the data files load, when that takes a while, and the rule
// of when it shows.
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace keyrova::app {

class NowLoading : public QWidget {
    Q_OBJECT
public:
    explicit NowLoading(QWidget *parent = nullptr);
};

// The splash of one start-up. It shows only when the main window will not be painted soon:
// once the start-up has run for delayMs (on an event loop, or at showIfDue()), or at once
// with showNow(); it is painted in its first frame, centred on the screen. It stays on top
// of the other windows, and a message or a dialog of the program must never stand behind
// it: while a modal window is open it is off the screen, and it comes back delayMs after the
// last one closed, until close().
class StartupSplash : public QObject {
public:
    explicit StartupSplash(int delayMs);
    ~StartupSplash() override;

    void arm();
    void showIfDue();
    void showNow();
    void close();
    // The splash on the screen, or nullptr.
    const QWidget *shown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int delayMs_;
    QTimer delay_;
    QElapsedTimer armedAt_;
    std::unique_ptr<NowLoading> window_; // made when it is first shown
};

} // namespace keyrova::app
