// The practice-file dialog on a large folder, and the preview of a file.
#include "bench/support/bench_application.h"
#include "courses/file_listing.h"
#include "courses/file_preview.h"
#include "courses/practice_file_dialog.h"
#include "platform/winpath.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace keyrova::courses;

using keyrova::bench::ensureApplication;

namespace {

// 10,000 practice files (and some others) in one folder, made once.
struct BigFolder {
    // Declared before the constructor runs, so the folder exists when the files are made. It is
    // deleted with all its files when the BigFolder is destroyed.
    QTemporaryDir dir;
    BigFolder()
    {
        // The number is padded to five digits, so i = 7 gives text00007.txt and the last file is
        // text09999.txt. The dialog benchmark relies on this padding when it chooses
        // text00001.txt.
        for (int i = 0; i < 10000; ++i) {
            QFile file(dir.filePath(QStringLiteral("text%1.txt").arg(i, 5, 10, QLatin1Char('0'))));
            file.open(QIODevice::WriteOnly);
        }
        // These names do not match *.txt, so the filter has something to reject. The dialog
        // benchmark expects exactly 10000 entries, so these pages must stay out of its list.
        for (int i = 0; i < 200; ++i) {
            QFile file(dir.filePath(QStringLiteral("page%1.html").arg(i)));
            file.open(QIODevice::WriteOnly);
        }
    }
};

BigFolder &bigFolder()
{
    // Built at the first call and shared by both folder benchmarks. Both call it before their
    // timed loops, so creating the files is never measured.
    static BigFolder folder;
    return folder;
}

void BM_ListFolderOf10000Files(benchmark::State &state)
{
    const QString path = bigFolder().dir.path();
    for (auto _ : state) {
        FolderListing listing = listFolder(path, QStringLiteral("*.txt"));
        benchmark::DoNotOptimize(listing.files.size());
    }
}
BENCHMARK(BM_ListFolderOf10000Files)->Unit(benchmark::kMillisecond);

// From opening the dialog until its folder and file lists are shown.
void BM_DialogListsOf10000Files(benchmark::State &state)
{
    ensureApplication();
    PracticeFileDialogSetup setup;
    setup.chosenFilePath = keyrova::platform::toWindowsPath(
        bigFolder().dir.filePath(QStringLiteral("text00001.txt")));
    setup.homeFolder = QDir::homePath();
    for (auto _ : state) {
        PracticeFileDialog dialog(setup);
        dialog.show();
        QEventLoop loop;
        // The loop is woken by listingShown. The connection is made after show(), so it relies on
        // the signal coming from the event loop and not from within show() itself.
        QObject::connect(&dialog, &PracticeFileDialog::listingShown, &loop, &QEventLoop::quit);
        // Ends the wait after 5 seconds if the signal never comes, and the count below then tells
        // whether the list was filled. With the loop as its receiver, a timer left over from a
        // quick iteration does nothing once that loop is gone.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        if (dialog.fileEntries().size() != 10000)
            state.SkipWithError("the file list is incomplete");
        QCoreApplication::processEvents(); // the lists painted
    }
}
BENCHMARK(BM_DialogListsOf10000Files)->Unit(benchmark::kMillisecond);

void BM_LoadPreviewOf400Lines(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    {
        // The inner block destroys the QFile, which flushes and closes it before loadPreview opens
        // the same path. Each line is 66 characters plus CR and LF, so the file holds 400 * 68 =
        // 27200 bytes.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        for (int n = 0; n < 400; ++n)
            file.write("The quick brown fox jumps over the lazy dog. 0123456789 abcdefghij\r\n");
    }
    for (auto _ : state) {
        PreviewText text = loadPreview(path);
        benchmark::DoNotOptimize(text.linesRead);
    }
}
BENCHMARK(BM_LoadPreviewOf400Lines)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
