// The readable geometry table the build draws the keyboard from.
#include "keyboard/pictures.h"
#include "tests/support/temp_dir.h"
#include "tools/keyboard/artwork.h"
#include "tools/keyboard/geometry.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace keyrova::keyboard::assets;

namespace {

QString repositoryTable()
{
    QFile file(
        keyrova::testing::sourceDir() + QStringLiteral("/resources/keyboard/jis106_geometry.txt"));
    // A failed open does not stop the test here; the read then yields an empty string, which
    // parse() refuses, so the caller ends at its own ASSERT_TRUE on parse().
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

// RefusesBrokenTables breaks this text by replacing exact pieces of it. QString::replace changes
// nothing when it finds no match, so rewording a line here can leave such a case with a good
// table.
const QString SmallTable
    = QStringLiteral("# comment\n"
                     "picture 100 50 255 1785\n"
                     "unit 10 1 2\n"
                     "key a 26 0 0 1 1 L5 L5 A ∅ ち ∅\n"
                     "key 3 3 1 0 1 1 L3 L3 3 # あ ぁ\n"
                     "key enter 52 2 0 1.5 1 R5 R5 Enter ∅ ∅ ∅\n"
                     "part enter 2.25 1 1.25 1\n"
                     "home normal L5=a L4=a L3=a L2=a L1=a R1=a R2=a R3=a R4=a R5=a\n"
                     "home rightone L5=a L4=a L3=a L2=a L1=a R1=a R2=a R3=a R4=a R5=enter\n");

} // namespace

TEST(GeometryTable, ReadsKeysPartsAndHomes)
{
    Geometry g;
    QString error;
    ASSERT_TRUE(g.parse(SmallTable, error)) << error.toStdString();
    ASSERT_EQ(g.keys.size(), 3);
    // The unit line gives a pitch of 10 pixels and an offset of (1, 2), so key a, at unit (0, 0)
    // and one unit wide and high, covers (1, 2, 10, 10).
    EXPECT_EQ(g.pixelRect(*g.byId("a")), QRectF(1, 2, 10, 10));
    EXPECT_EQ(g.byIndex(3)->shifted, "#"); // "#" inside a line is a legend
    // ∅ in a legend column is read as no legend.
    EXPECT_EQ(g.byId("a")->shifted, QString());
    // One rectangle comes from the key line, the second from the part line.
    EXPECT_EQ(g.byId("enter")->unitRects.size(), 2);
    EXPECT_EQ(g.homeKey(HomeRightOne, "R5")->id, "enter");
    // 15 twips to a pixel, added to the picture's origin: 255 + 1 * 15 = 270 and 1785 + 2 * 15 =
    // 1815.
    EXPECT_EQ(g.toTwips(QPointF(1, 2)), QPointF(270, 1815));
}

TEST(GeometryTable, RefusesBrokenTables)
{
    struct Case {
        const char *what;
        QString text;
    };
    // Only the rightone line holds R5=enter, so the normal home line stays whole in the second and
    // third cases.
    const Case cases[] = {
        { "unknown finger", QString(SmallTable).replace("L3 L3 3", "L6 L3 3") },
        { "a finger without home", QString(SmallTable).replace(" R5=enter", "") },
        { "home on no key", QString(SmallTable).replace("R5=enter", "R5=nokey") },
        { "key named twice", SmallTable + "key a 27 5 0 1 1 L5 L5 S ∅ と ∅\n" },
        { "not a number", QString(SmallTable).replace("unit 10 1 2", "unit ten 1 2") },
        { "unknown line", SmallTable + "keys b\n" },
        { "empty", QString() },
    };
    for (const Case &c : cases) {
        Geometry g;
        QString error;
        EXPECT_FALSE(g.parse(c.text, error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

TEST(GeometryTable, RepositoryTableDescribesTheWholeKeyboard)
{
    Geometry g;
    QString error;
    ASSERT_TRUE(g.parse(repositoryTable(), error)) << error.toStdString();
    for (int index = 1; index <= 62; ++index)
        EXPECT_NE(g.byIndex(index), nullptr) << index;
    // The picture is the window's 8205 x 3945 twips and every key lies on it.
    EXPECT_EQ(g.pictureSize * 15, QSize(8205, 3945));
    const QRectF picture(QPointF(0, 0), QSizeF(g.pictureSize));
    for (const KeyGeometry &key : g.keys)
        EXPECT_TRUE(picture.contains(g.keyShape(key).boundingRect())) << key.id.toStdString();
    EXPECT_EQ(g.homeKey(HomeNormal, "L2")->id, "f");
    EXPECT_EQ(g.homeKey(HomeNormal, "R2")->id, "j");
    // In this home position the right hand rests one key further right, so R2 moves from j to k.
    EXPECT_EQ(g.homeKey(HomeRightOne, "R2")->id, "k");
    Artwork artwork;
    ASSERT_TRUE(artwork.prepare(g, error)) << error.toStdString();
    EXPECT_TRUE(artwork.checkPlacements().isEmpty());
}

// The Caps Lock lamp has a place of its own: in the Caps Lock key's top, beside its legend,
// on the keyboard picture and so below the advice line above it.
TEST(GeometryTable, TheCapsLockLampSitsInTheCapsLockKeyBesideItsLegend)
{
    namespace kb = keyrova::keyboard;
    Geometry g;
    QString error;
    ASSERT_TRUE(g.parse(repositoryTable(), error)) << error.toStdString();
    Artwork artwork;
    ASSERT_TRUE(artwork.prepare(g, error)) << error.toStdString();
    // The lamp's place is kept in twips; taking off the picture's origin and dividing by 15 gives
    // pixels on the picture, the same space as pixelRect().
    const QRectF lamp(QPointF(kb::CapsLampTwips - kb::KeyboardPictureTwips) / 15,
        QSizeF(kb::CapsLampPixels, kb::CapsLampPixels));
    const QRectF lit = lamp.adjusted(3, 3, -3, -3); // the lamp's drawn part
    const QRectF keyTop = g.pixelRect(*g.byId("capslock")).adjusted(4, 2.5, -4, -6);
    EXPECT_TRUE(keyTop.contains(lit));
    int legends = 0;
    for (const LegendBox &legend : artwork.legendBoxes(false))
        if (legend.keyId == QLatin1String("capslock")) {
            ++legends;
            EXPECT_FALSE(legend.box.intersects(lit));
        }
    // Without this count the loop would also pass if the key had no legend at all.
    EXPECT_EQ(legends, 1);
}
