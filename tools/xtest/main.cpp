// keyrova-xtest-keys: presses and releases physical keys by X keycode on $DISPLAY, so that
// tests can type on a Japanese keyboard whatever layout the X server has loaded.
//   keyrova-xtest-keys 50+ 38 50- sleep:100 stamp 65
// "stamp" prints the time a key is sent, for tests that measure what follows it.
#include "tools/xtest/xtest_args.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

using keyrova::xtest::Step;

namespace {

void sendKey(Display *display, int keycode, bool press)
{
    XTestFakeKeyEvent(display, unsigned(keycode), press ? True : False, CurrentTime);
    XSync(display, False);
}

void run(Display *display, const Step &step)
{
    switch (step.kind) {
    case Step::Kind::Press:
        sendKey(display, step.value, true);
        break;
    case Step::Kind::Release:
        sendKey(display, step.value, false);
        break;
    case Step::Kind::Tap:
        sendKey(display, step.value, true);
        sendKey(display, step.value, false);
        break;
    case Step::Kind::Sleep:
        std::this_thread::sleep_for(std::chrono::milliseconds(step.value));
        break;
    case Step::Kind::Stamp: {
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
        std::fflush(stdout);
        break;
    }
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<Step> steps;
    for (int i = 1; i < argc; ++i) {
        const auto step = keyrova::xtest::parseStep(argv[i]);
        if (!step) {
            std::fprintf(stderr,
                "keyrova-xtest-keys: bad argument \"%s\"\n"
                "usage: keyrova-xtest-keys KEYCODE[+|-] | sleep:MS | stamp ...\n",
                argv[i]);
            return 2;
        }
        steps.push_back(*step);
    }
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "keyrova-xtest-keys: cannot open the X display\n");
        return 1;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        std::fprintf(stderr, "keyrova-xtest-keys: the X server has no XTest extension\n");
        XCloseDisplay(display);
        return 1;
    }
    for (const Step &step : steps)
        run(display, step);
    XCloseDisplay(display);
    return 0;
}
