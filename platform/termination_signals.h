#pragma once
// SIGTERM, SIGHUP and SIGINT (a logout, the desktop stopping its programs, a closed terminal,
// Ctrl+C in the terminal that started the program) as a request to close the program the
// normal way, which saves. The signal handler only writes
// the signal's number into a pipe; the event loop reads it (QSocketNotifier) and emits
// closeRequested, so all real work runs outside the handler.
#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace keyrova::platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; one object at a time. The handlers go back to the defaults when
    // the object is destroyed.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // True once a signal arrived and was read by the event loop.
    bool requested() const { return lastSignal_ != 0; }
    int lastSignal() const { return lastSignal_; }

signals:
    // Emitted in the event loop for every signal that arrives.
    void closeRequested(int signalNumber);

private:
    void readSignals();

    int pipe_[2] = { -1, -1 };
    std::unique_ptr<QSocketNotifier> notifier_;
    int lastSignal_ = 0;
};

} // namespace keyrova::platform
