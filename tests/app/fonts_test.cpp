#include "app/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace keyrova;

// The program's fonts ask for their stand-ins first; they must still draw exactly as the
// Windows names do through the substitution: the same face, the same widths.
TEST(ProgramFonts, DrawAsTheNamedFontsThroughTheirSubstitution)
{
    app::installFontSubstitutions();
    const QString sample = QStringLiteral("Keyrovaでﾀｯﾁﾀｲﾌﾟを身に付けましょう。∑ ｵﾌﾟｼｮﾝ(O)");
    for (const QString &name : { app::GothicFont, app::ProportionalGothicFont }) {
        SCOPED_TRACE(name.toStdString());
        const QString standIn = platform::fontStandIn(name);
        if (!QFontDatabase::hasFamily(standIn))
            GTEST_SKIP() << "the stand-in " << standIn.toStdString() << " is not installed";
        QFont named(name, 12, QFont::Bold);
        named.setStyleStrategy(QFont::PreferNoShaping);
        const QFont program = app::programFont(name, 12, QFont::Bold);
        const QFont dialog = platform::fontWithStandIn(name);
        EXPECT_EQ(program.families().value(0), standIn);
        // QFontInfo tells which font was really matched, while families() above shows only what
        // was asked for.
        EXPECT_EQ(QFontInfo(program).family(), standIn);
        EXPECT_EQ(QFontInfo(dialog).family(), standIn);
        EXPECT_EQ(QFontInfo(program).family(), QFontInfo(named).family());
        EXPECT_DOUBLE_EQ(QFontMetricsF(program).horizontalAdvance(sample),
            QFontMetricsF(named).horizontalAdvance(sample));
        EXPECT_DOUBLE_EQ(QFontMetricsF(program).height(), QFontMetricsF(named).height());
    }
}
