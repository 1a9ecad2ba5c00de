// keyrova-key-echo <log>: a window that writes, for every key pressed in it, the native scan
// code Qt reports and the virtual key the judge makes of the event ("key <scan code> <virtual
// key>").
// "ready <platform>" comes first, once the window has the keyboard focus. Run under X11 and
// under Wayland with the same physical keys, the two logs must be the same.
// keyrova-key-echo --keycodes: prints the keycodes of every key the judge knows.
#include "platform/virtual_keys.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>

using namespace keyrova;

namespace {

class KeyEcho : public QObject {
public:
    KeyEcho(QWidget &window, const QString &logPath)
        : window_(window)
        , log_(logPath)
    {
        log_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    }

protected:
    // On the application, so that keys Qt uses itself (Tab, Alt) are seen too.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_.windowHandle() && event->type() == QEvent::KeyPress) {
            const auto &key = static_cast<const QKeyEvent &>(*event);
            if (!key.isAutoRepeat()) {
                write(QStringLiteral("key %1 %2")
                          .arg(key.nativeScanCode())
                          .arg(platform::virtualKeyFor(key).virtualKey));
            }
            return true;
        }
        if (watched == &window_ && event->type() == QEvent::WindowActivate && !ready_) {
            ready_ = true;
            write(QStringLiteral("ready ") + QGuiApplication::platformName());
        }
        return false;
    }

private:
    void write(const QString &line) { log_.write(line.toUtf8() + '\n'); }

    QWidget &window_;
    QFile log_;
    bool ready_ = false;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && QByteArray(argv[1]) == "--keycodes") {
        for (const platform::KeycodeEntry &entry : platform::keycodeTable())
            std::printf("%d\n", entry.keycode);
        return 0;
    }
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: keyrova-key-echo <log> | --keycodes\n", stderr);
        return 2;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("keyrova key echo"));
    window.resize(320, 200);
    KeyEcho echo(window, QFile::decodeName(argv[1]));
    app.installEventFilter(&echo);
    window.show();
    return app.exec();
}
