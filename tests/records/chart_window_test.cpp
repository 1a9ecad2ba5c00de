// The chart window over a Strok.dat fixture: the course choices pick the series, the CSV
// button saves through the path it is given. With KEYROVA_SHOT_DIR set, the painted window
// is saved there as chart.png (run once more with QT_SCALE_FACTOR=2 for the 2x picture).
#include "platform/basic.h"
#include "records/chart_window.h"
#include "tests/support/temp_dir.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace keyrova::records;
namespace platform = keyrova::platform;
using keyrova::testing::TempDir;

namespace {

// Three hundred trials of member 0 over half a year, speed rising from 150 to about 330 with
// some noise, on courses 3 and 4 of the alphabet set; every tenth one by member 1.
void writeHistory(const QString &path)
{
    QByteArray bytes;
    const double first = keyrova::platform::toOleDate(QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    for (int i = 0; i < 300; ++i) {
        TrialRecord r;
        r.MemberNo = i % 10 == 9 ? 1 : 0;
        r.RecordDate = first + i * 0.6;
        r.CourseCode = std::int16_t(3 + i % 2);
        r.CourseId = r.CourseCode;
        r.CorrectKeys = std::int16_t(150 + i * 0.6 + (i * 37 % 41) - 20);
        r.MissKeys = std::int16_t(i * 13 % 9);
        r.Seconds = 60;
        bytes += encodeTrialRecord(r);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ChartWindow, ChoicesPickTheSeriesAndTheCsvIsSaved)
{
    TempDir dir;
    writeHistory(dir.file("Strok.dat"));
    ChartWindowSetup setup;
    setup.historyNativePath = dir.file("Strok.dat");
    setup.sources.courseName = [](int, int no) { return QStringLiteral("Course %1").arg(no); };
    setup.memberNo = 0;
    setup.courseSet = platform::CourseSet::Alphabet;
    setup.courseId = 3;
    QString asked = dir.file("history.csv");
    QStringList messages;
    setup.askCsvPath = [&](QWidget *) { return asked; };
    setup.showMessage = [&](const QString &text) { messages << text; };
    ChartWindow window(setup);

    // The current course is chosen first: member 0's trials of course 3.
    EXPECT_EQ(window.courseChoice()->currentText(), QStringLiteral("現在のコース: Course 3"));
    EXPECT_EQ(window.series().points.size(), 150u);
    window.courseChoice()->setCurrentIndex(0); // the whole alphabet set
    EXPECT_EQ(window.series().points.size(), 270u);
    EXPECT_GT(window.series().trendSlope, 0);

    window.saveCsv();
    const QByteArray csv = dir.read("history.csv");
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(csv.count("\r\n"), 271); // header and 270 trials
    ASSERT_EQ(messages.size(), 1);
    asked.clear(); // cancelled: nothing written, nothing said
    window.saveCsv();
    EXPECT_EQ(messages.size(), 1);

    const QString shots = qEnvironmentVariable("KEYROVA_SHOT_DIR");
    if (!shots.isEmpty()) {
        window.resize(900, 520);
        window.show();
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
        EXPECT_TRUE(window.grab().save(shots + QStringLiteral("/chart-%1x.png").arg(scale)));
    }
}

} // namespace
