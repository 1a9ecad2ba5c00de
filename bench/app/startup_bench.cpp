// Start-up of the real program under X, against a bare Qt window of the same kind built
// beside it (bare_window.cpp), measured in the same run, interleaved round by round:
//   - process start to the main window's first painted frame (a set-up member),
//   - a first start to the name dialog's first painted frame,
//   - the resident memory once idle (one second after the frame).
// A frame counts as painted when the X server reports damage to the window (X Damage); the
// window is never read back, which would cost the server time and delay the program.
// Prints medians and the ratios to the bare window. Needs a display without a window manager
// (bench/run-benchmarks.sh starts Xvfb). KEYROVA_BENCH_ROUNDS sets the rounds (11);
// KEYROVA_BENCH_PROGRAM measures another build of the program; KEYROVA_BENCH_BEFORE names a
// second build (say, before a change) whose main window is measured in the same rounds too;
// KEYROVA_BENCH_MAPPINGS lists where the idle resident memory lies, mapping by mapping
// (fonts, libraries, the program, heap, anonymous), as medians over the rounds, against the
// bare window. KEYROVA_BENCH_COLD adds a start of the main window in every round after the
// program's own files (the program, ../lib/keyrova and ../share/keyrova beside its folder)
// have been dropped from the page cache, as after a reboot, and compares it with the warm one
// (with how much of those files that start read back into the cache).
#include "platform/atomic_file.h"
#include "platform/winpath.h"
#include "records/records.h"
#include "romaji/romaji_settings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

using namespace keyrova;

namespace {

double monotonicSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A set-up step that fails leaves no meaningful measurement.
void check(const records::FileStatus &status)
{
    if (!status.ok())
        qFatal("preparing the benchmark's home failed: %s", qPrintable(status.detail));
}

void copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    QFile::copy(from, to);
}

// A private home with the installed data; setUp: the first member is already registered.
struct Home {
    QTemporaryDir dir;
    QString dataHome() const { return dir.filePath(QStringLiteral("share")); }
    QString appData() const { return dataHome() + QStringLiteral("/Keyrova/KeyrovaV3/AppData"); }

    explicit Home(bool setUp)
    {
        QDir().mkpath(appData());
        QDir().mkpath(dir.filePath(QStringLiteral("config")));
        QDir().mkpath(dir.filePath(QStringLiteral("run")));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        check(records::writeInstalledDataSet(platform::toWindowsPath(appData())));
        check(platform::replaceFileAtomically(
            appData() + QStringLiteral("/Romajiset.dat"), romaji::standardRomajiSetBytes()));
        copyFile(QStringLiteral(KEYROVA_BENCH_NOMAL), appData() + QStringLiteral("/nomal.dat"));
        copyFile(
            QStringLiteral(KEYROVA_BENCH_RIGHTONE), appData() + QStringLiteral("/RightOne.dat"));
        if (!setUp)
            return;
        records::DataFolders folders { platform::toWindowsPath(appData()),
            platform::toWindowsPath(dir.filePath(QStringLiteral("config/Keyrova"))),
            keyrova::platform::WindowsFamily::Nt,
            platform::toWindowsPath(dataHome() + QStringLiteral("/keyrova/records")) };
        records::SettingsData settings;
        check(records::readDataHeader(folders, settings));
        check(records::initialiseFirstRun(folders, QStringLiteral("Bench"), settings,
            [] { return records::FileStatus::success(); }));
    }

    QList<QByteArray> environment() const
    {
        QList<QByteArray> env;
        for (char **e = environ; *e; ++e) {
            const QByteArray entry(*e);
            if (!entry.startsWith("HOME=") && !entry.startsWith("XDG_")
                && !entry.startsWith("QT_QPA") && !entry.startsWith("KEYROVA_"))
                env << entry;
        }
        env << "HOME=" + dir.path().toLocal8Bit() << "XDG_DATA_HOME=" + dataHome().toLocal8Bit()
            << "XDG_CONFIG_HOME=" + dir.filePath(QStringLiteral("config")).toLocal8Bit()
            << "XDG_RUNTIME_DIR=" + dir.filePath(QStringLiteral("run")).toLocal8Bit()
            << "KEYROVA_KEYBOARD=jp";
        return env;
    }
};

int ignoreXErrors(Display *, XErrorEvent *)
{
    return 0; // a window that went away before its damage was set up
}

// Watches the top-level windows as they are created and reports the first damage (the first
// drawing the server does into it) of a window whose title holds one of the given words.
class DamageWatch {
public:
    DamageWatch()
        : display_(XOpenDisplay(nullptr))
    {
        int error = 0;
        if (display_ == nullptr || !XDamageQueryExtension(display_, &damageEvent_, &error))
            qFatal("no X display with the Damage extension (is DISPLAY set?)");
        XSetErrorHandler(ignoreXErrors);
        netWmName_ = XInternAtom(display_, "_NET_WM_NAME", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~DamageWatch() { XCloseDisplay(display_); }

    // The monotonic time of the first damage, or 0 when none came in time or pid ended.
    double waitForPaint(const QList<QByteArray> &titleWords, pid_t pid, double timeoutSeconds)
    {
        started_ = monotonicSeconds();
        const double deadline = started_ + timeoutSeconds;
        while (monotonicSeconds() < deadline) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == CreateNotify) {
                    XDamageCreate(display_, event.xcreatewindow.window, XDamageReportNonEmpty);
                    XFlush(display_);
                } else if (event.type == damageEvent_ + XDamageNotify) {
                    const double at = monotonicSeconds();
                    const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
                    XDamageSubtract(display_, damage.damage, None, None);
                    const QByteArray title = titleOf(damage.drawable);
                    if (verbose_)
                        std::fprintf(stderr, "%.1f ms damage %dx%d+%d+%d to '%s'\n",
                            (at - started_) * 1000, damage.area.width, damage.area.height,
                            damage.area.x, damage.area.y, title.constData());
                    for (const QByteArray &word : titleWords) {
                        if (title.contains(word))
                            return at;
                    }
                }
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return 0;
            pollfd fd { ConnectionNumber(display_), POLLIN, 0 };
            poll(&fd, 1, 5);
        }
        return 0;
    }

private:
    QByteArray titleOf(Window window)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        QByteArray title;
        if (XGetWindowProperty(display_, window, netWmName_, 0, 256, False, utf8_, &type, &format,
                &count, &after, &data)
                == Success
            && data != nullptr)
            title = QByteArray(reinterpret_cast<const char *>(data), int(count));
        if (data != nullptr)
            XFree(data);
        return title;
    }

    Display *display_;
    bool verbose_ = qEnvironmentVariableIsSet("KEYROVA_BENCH_VERBOSE"); // every damage
    double started_ = 0;
    int damageEvent_ = 0;
    Atom netWmName_ = None;
    Atom utf8_ = None;
};

long residentKb(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// The CPU time all threads of the process have used so far (the scheduler's nanosecond run
// times): on a loaded machine it varies much less than the time to the first frame.
double cpuMilliseconds(pid_t pid)
{
    QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    double total = 0;
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            total += schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
    }
    return total;
}

// Resident kilobytes by mapping (/proc/<pid>/smaps): a file's mappings add up under its
// name (the program itself as "<program>"), the rest under "[heap]", "[stack]", "[anon]".
std::map<QByteArray, long> residentByMapping(pid_t pid, const QByteArray &program)
{
    std::map<QByteArray, long> resident;
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return resident;
    QByteArray name;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
            name = fields.size() >= 6 ? fields[5] : QByteArray("[anon]");
            if (name == program)
                name = "<program>";
        } else if (fields.size() >= 2 && fields[0] == "Rss:") {
            resident[name] += fields[1].toLong();
        }
    }
    return resident;
}

// Every regular file of the program's installation: the program and what lies in
// ../lib/keyrova and ../share/keyrova beside its folder.
QStringList installedFiles(const QByteArray &program)
{
    const QString path = QFile::decodeName(program);
    QStringList files { path };
    const QDir prefix(QFileInfo(path).absolutePath() + QStringLiteral("/.."));
    for (const QString &folder :
        { QStringLiteral("lib/keyrova"), QStringLiteral("share/keyrova") }) {
        QDirIterator it(prefix.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

// Drops the files' pages from the page cache (nothing maps them once the program has ended).
void evict(const QStringList &files)
{
    for (const QString &file : files) {
        const int fd = open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

// Kilobytes of the files that are in the page cache (what a cold start has read).
double cachedKb(const QStringList &files)
{
    const long page = sysconf(_SC_PAGESIZE);
    double kb = 0;
    for (const QString &file : files) {
        const int fd = open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        struct stat info { };
        if (fd < 0 || fstat(fd, &info) != 0 || info.st_size == 0) {
            if (fd >= 0)
                close(fd);
            continue;
        }
        void *mapped = mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
        close(fd);
        if (mapped == MAP_FAILED)
            continue;
        std::vector<unsigned char> resident(size_t((info.st_size + page - 1) / page));
        if (mincore(mapped, size_t(info.st_size), resident.data()) == 0)
            kb += double(std::count_if(
                      resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }))
                * double(page) / 1024;
        munmap(mapped, size_t(info.st_size));
    }
    return kb;
}

struct Run {
    double secondsToPaint = 0;
    double cpuMsToPaint = 0; // the program's own CPU time until then
    double residentMegabytes = 0;
    std::map<QByteArray, long> residentByMapping; // only with KEYROVA_BENCH_MAPPINGS
};

// Starts the program, times its first painted frame, waits a second, notes its resident
// memory and ends it.
Run startOnce(DamageWatch &watch, const QByteArray &program, QList<QByteArray> env,
    const QList<QByteArray> &titleWords)
{
    std::vector<char *> envp;
    for (QByteArray &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    QByteArray path = program;
    char *argv[] = { path.data(), nullptr };
    const double start = monotonicSeconds();
    pid_t pid = 0;
    if (posix_spawn(&pid, path.constData(), nullptr, nullptr, argv, envp.data()) != 0)
        qFatal("cannot start %s", path.constData());
    const double paintedAt = watch.waitForPaint(titleWords, pid, 20);
    Run run;
    if (paintedAt > 0) {
        run.cpuMsToPaint = cpuMilliseconds(pid);
        run.secondsToPaint = paintedAt - start;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        run.residentMegabytes = residentKb(pid) / 1024.0;
        if (qEnvironmentVariableIsSet("KEYROVA_BENCH_MAPPINGS"))
            run.residentByMapping = residentByMapping(pid, program);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return run;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each mapping's resident kilobytes over the rounds (0 in a round without it).
class MappingMedians {
public:
    void add(const std::map<QByteArray, long> &round)
    {
        for (const auto &[name, kb] : round) {
            auto &values = kb_[name];
            values.resize(rounds_, 0);
            values.push_back(double(kb));
        }
        ++rounds_;
        for (auto &[name, values] : kb_)
            values.resize(rounds_, 0);
    }
    double median(const QByteArray &name) const
    {
        const auto found = kb_.find(name);
        return found == kb_.end() ? 0 : ::median(found->second);
    }
    std::vector<QByteArray> names() const
    {
        std::vector<QByteArray> all;
        for (const auto &entry : kb_)
            all.push_back(entry.first);
        return all;
    }

private:
    std::map<QByteArray, std::vector<double>> kb_;
    size_t rounds_ = 0;
};

// The mappings where the main window's idle memory differs from the bare window's by 64 KB
// or more, largest first (medians, KB).
void printMappings(
    const MappingMedians &bare, const MappingMedians &main, const MappingMedians *before)
{
    std::vector<QByteArray> names = main.names();
    for (const QByteArray &name : bare.names())
        names.push_back(name);
    if (before != nullptr) {
        for (const QByteArray &name : before->names())
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::stable_sort(names.begin(), names.end(), [&](const QByteArray &a, const QByteArray &b) {
        return main.median(a) - bare.median(a) > main.median(b) - bare.median(b);
    });
    std::printf("  idle resident memory by mapping, medians in KB: bare window, main window%s, "
                "main minus bare\n",
        before != nullptr ? ", earlier build" : "");
    for (const QByteArray &name : names) {
        const double difference = main.median(name) - bare.median(name);
        const double beforeDifference
            = before != nullptr ? before->median(name) - main.median(name) : 0;
        if (std::abs(difference) < 64 && std::abs(beforeDifference) < 64)
            continue;
        if (before != nullptr)
            std::printf("    %7.0f %7.0f %7.0f %+7.0f  %s\n", bare.median(name), main.median(name),
                before->median(name), difference, name.constData());
        else
            std::printf("    %7.0f %7.0f %+7.0f  %s\n", bare.median(name), main.median(name),
                difference, name.constData());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray program = qEnvironmentVariableIsEmpty("KEYROVA_BENCH_PROGRAM")
        ? QByteArray(KEYROVA_BENCH_PROGRAM)
        : qgetenv("KEYROVA_BENCH_PROGRAM");
    const int rounds = qEnvironmentVariableIsEmpty("KEYROVA_BENCH_ROUNDS")
        ? 11
        : std::max(1, qEnvironmentVariableIntValue("KEYROVA_BENCH_ROUNDS"));
    const Home setUp(true), firstStart(false);
    const QList<QByteArray> bareEnv = setUp.environment();
    const QList<QByteArray> mainWindow { "Keyrova", "Ｋｅｙｒｏｖａ" };
    const QList<QByteArray> nameDialog { "お名前の登録" };
    const QByteArray before = qgetenv("KEYROVA_BENCH_BEFORE");
    DamageWatch watch;

    // One start of each before measuring: the file caches are warm for all three alike.
    startOnce(watch, KEYROVA_BENCH_BARE, bareEnv, { "Bare window" });
    startOnce(watch, program, setUp.environment(), mainWindow);
    startOnce(watch, program, firstStart.environment(), nameDialog);

    if (!before.isEmpty())
        startOnce(watch, before, setUp.environment(), mainWindow);

    std::vector<double> bare, main, name, mainRatio, nameRatio, bareRss, mainRss;
    std::vector<double> beforeMain, beforeRatio, beforeRss, beforeCpu, bareCpu, mainCpu;
    std::vector<double> cold, coldRatio, beforeCold, beforeColdRatio, coldKb, beforeColdKb;
    const bool measureCold = qEnvironmentVariableIsSet("KEYROVA_BENCH_COLD");
    const QStringList programFiles = installedFiles(program);
    const QStringList beforeFiles = before.isEmpty() ? QStringList() : installedFiles(before);
    MappingMedians bareMappings, mainMappings, beforeMappings;
    for (int round = 0; round < rounds; ++round) {
        const Run b = startOnce(watch, KEYROVA_BENCH_BARE, bareEnv, { "Bare window" });
        const Run m = startOnce(watch, program, setUp.environment(), mainWindow);
        const Run n = startOnce(watch, program, firstStart.environment(), nameDialog);
        if (!before.isEmpty()) {
            const Run o = startOnce(watch, before, setUp.environment(), mainWindow);
            if (o.secondsToPaint <= 0) {
                std::fprintf(stderr, "round %d: the earlier build was never painted\n", round + 1);
                return 1;
            }
            if (measureCold) {
                evict(beforeFiles);
                const Run c = startOnce(watch, before, setUp.environment(), mainWindow);
                if (c.secondsToPaint <= 0) {
                    std::fprintf(stderr,
                        "round %d: the earlier build's cold start was never "
                        "painted\n",
                        round + 1);
                    return 1;
                }
                beforeCold.push_back(c.secondsToPaint * 1000);
                beforeColdKb.push_back(cachedKb(beforeFiles));
                beforeColdRatio.push_back(c.secondsToPaint / o.secondsToPaint);
            }
            beforeMain.push_back(o.secondsToPaint * 1000);
            beforeRatio.push_back(o.secondsToPaint / b.secondsToPaint);
            beforeRss.push_back(o.residentMegabytes);
            beforeCpu.push_back(o.cpuMsToPaint);
            beforeMappings.add(o.residentByMapping);
        }
        if (measureCold) {
            evict(programFiles);
            const Run c = startOnce(watch, program, setUp.environment(), mainWindow);
            if (c.secondsToPaint <= 0) {
                std::fprintf(stderr, "round %d: the cold start was never painted\n", round + 1);
                return 1;
            }
            cold.push_back(c.secondsToPaint * 1000);
            coldKb.push_back(cachedKb(programFiles));
            coldRatio.push_back(c.secondsToPaint / m.secondsToPaint);
        }
        if (b.secondsToPaint <= 0 || m.secondsToPaint <= 0 || n.secondsToPaint <= 0) {
            std::fprintf(stderr, "round %d: a window was never painted\n", round + 1);
            return 1;
        }
        bare.push_back(b.secondsToPaint * 1000);
        main.push_back(m.secondsToPaint * 1000);
        name.push_back(n.secondsToPaint * 1000);
        mainRatio.push_back(m.secondsToPaint / b.secondsToPaint);
        nameRatio.push_back(n.secondsToPaint / b.secondsToPaint);
        bareRss.push_back(b.residentMegabytes);
        bareCpu.push_back(b.cpuMsToPaint);
        mainCpu.push_back(m.cpuMsToPaint);
        mainRss.push_back(m.residentMegabytes);
        bareMappings.add(b.residentByMapping);
        mainMappings.add(m.residentByMapping);
    }
    std::printf("start-up, %d interleaved rounds, medians (%s)\n", rounds, program.constData());
    std::printf("  bare Qt window, first frame painted   %7.1f ms   idle RSS %5.1f MB\n",
        median(bare), median(bareRss));
    std::printf("  main window, first frame painted      %7.1f ms   idle RSS %5.1f MB   "
                "%.2fx the bare window\n",
        median(main), median(mainRss), median(mainRatio));
    std::printf("  first start, name dialog painted      %7.1f ms                      "
                "%.2fx the bare window\n",
        median(name), median(nameRatio));
    std::printf("  the process's CPU time to its first frame: bare window %.1f ms, main window "
                "%.1f ms\n",
        median(bareCpu), median(mainCpu));
    if (measureCold)
        std::printf("  main window from an evicted page cache %6.1f ms   %.2fx the warm start "
                    "(%lld files evicted; %.0f KB of them read again by its first second)\n",
            median(cold), median(coldRatio), (long long)programFiles.size(), median(coldKb));
    if (!before.isEmpty())
        std::printf("  earlier build, first frame painted    %7.1f ms   idle RSS %5.1f MB   "
                    "%.2fx the bare window (%s)\n",
            median(beforeMain), median(beforeRss), median(beforeRatio), before.constData());
    if (!before.isEmpty())
        std::printf("  earlier build, CPU time to its first frame %.1f ms\n", median(beforeCpu));
    if (!before.isEmpty() && measureCold)
        std::printf("  earlier build from an evicted page cache %6.1f ms   %.2fx its warm start "
                    "(%.0f KB read)\n",
            median(beforeCold), median(beforeColdRatio), median(beforeColdKb));
    if (qEnvironmentVariableIsSet("KEYROVA_BENCH_MAPPINGS"))
        printMappings(bareMappings, mainMappings, before.isEmpty() ? nullptr : &beforeMappings);
    return 0;
}
