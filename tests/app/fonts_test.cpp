#include "app/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <gtest/gtest.h>

using namespace keyrova;

// The program's fonts ask for their stand-ins first; they must still draw exactly as the
// Windows names do through the substitution: the same face, the same widths.
TEST(ProgramFonts, DrawAsTheNamedFontsThroughTheirSubstitution)
{
    app::installProgramFonts();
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
        EXPECT_EQ(QFontInfo(program).family(), standIn);
        EXPECT_EQ(QFontInfo(dialog).family(), standIn);
        EXPECT_EQ(QFontInfo(program).family(), QFontInfo(named).family());
        EXPECT_DOUBLE_EQ(QFontMetricsF(program).horizontalAdvance(sample),
            QFontMetricsF(named).horizontalAdvance(sample));
        EXPECT_DOUBLE_EQ(QFontMetricsF(program).height(), QFontMetricsF(named).height());
    }
}

// All text is drawn unhinted: a hinted use of a stand-in, even as the fallback of a window in
// the desktop's font, runs FreeType's automatic hinter, which reads much of the font file.
TEST(ProgramFonts, AllTextIsDrawnUnhinted)
{
    const QFont desktopFont = QGuiApplication::font();
    app::installProgramFonts();
    QLabel inDesktopFont(QStringLiteral("素晴らしい！"));
    QLabel inProgramFont(QStringLiteral("あいうえお"));
    inProgramFont.setFont(app::programFont(app::GothicFont, 12));
    const struct {
        const char *what;
        QFont font;
    } fonts[] = {
        { "a window in the desktop's font", inDesktopFont.font() },
        { "a window in a program font", inProgramFont.font() },
        { "a program font measured on its own", app::programFont(app::ProportionalGothicFont, 9) },
        { "a dialog's font measured on its own", platform::fontWithStandIn(app::GothicFont) },
    };
    for (const auto &f : fonts)
        EXPECT_EQ(f.font.hintingPreference(), QFont::PreferNoHinting) << f.what;
    QGuiApplication::setFont(desktopFont);
}
