// The layout files and pictures generated at build time from the geometry table.
#include "keyboard/key_guidance.h"
#include "keyboard/layout_file.h"
#include "keyboard/pictures.h"

#include <QDir>
#include <QPainter>
#include <QRectF>
#include <gtest/gtest.h>

using namespace keyrova::keyboard;
using keyrova::platform::CourseSet;

namespace {

// Keys 1 to 48 are the ones whose hand and press marker are checked; the space key comes after
// them and has no press marker.
constexpr int TypingKeyLast = 48;
// Position and size of the keyboard picture inside the window, in twips. One pixel is 15 twips
// throughout these tests.
const QRectF PictureTwips(KeyboardPictureTwips, KeyboardPictureSizeTwips);
const QRectF WindowTwips(0, 0, 8900, 6440);

struct Position {
    const char *name;
    const char *path;
};
const Position Positions[] = {
    { "nomal", KEYROVA_LAYOUT_NOMAL },
    { "RightOne", KEYROVA_LAYOUT_RIGHTONE },
};

// The area an image covers when placed at a frame, in twips.
QRectF coveredTwips(int icon, QPointF topLeft)
{
    const QImage image = fingerIconImage(icon);
    // Image sizes are in pixels and frames in twips, hence the factor: an image 20 pixels wide
    // covers 300 twips.
    return QRectF(topLeft, QSizeF(image.size()) * 15.0);
}

// Reads a layout file into a model and fills its key table for the course set. It uses EXPECT
// because ASSERT needs a function returning void, so after a failed read the caller still gets a
// model and its own checks go on.
KeyboardModel modelFor(const char *path, CourseSet courseSet)
{
    KeyboardModel model;
    EXPECT_EQ(readKeyLayoutFile(model, QString::fromUtf8(path), courseSet), LayoutStatus::Ok);
    return model;
}

} // namespace

TEST(GeneratedLayout, EveryKeyIsPlacedOnThePicture)
{
    for (const Position &position : Positions) {
        SCOPED_TRACE(position.name);
        const LayoutReadResult read = readKeyLayoutFile(QString::fromUtf8(position.path));
        ASSERT_TRUE(read.ok());
        KeyboardModel alphabet;
        // No layout file is read into this model, so its hands come from the fill alone and make
        // an independent reference for those in the file.
        alphabet.fillAlphabetKeyTable(CourseSet::Alphabet);
        // Key numbers start at 1; 0 stands for "no key" in lookups.
        for (int key = 1; key <= LayoutKeyCount; ++key) {
            SCOPED_TRACE(key);
            const KeyRecord &record = read.layout.keys[key];
            EXPECT_TRUE(PictureTwips.contains(QPointF(record.topX, record.topY)));
            if (key <= TypingKeyLast) {
                // The file's hands agree with the ones the alphabet fill writes.
                EXPECT_EQ(record.hand, alphabet.keyTable[key].hand);
                // Frame 1 holds the place of the press marker. Its picture number stays 0, so the
                // marker image is named explicitly when its area is worked out, and a left edge
                // above 0 shows that a place was set.
                const FingerFrame &marker = record.frames[1];
                EXPECT_EQ(marker.picture, 0);
                ASSERT_GT(marker.left, 0);
                EXPECT_TRUE(
                    PictureTwips.contains(coveredTwips(MarkerIcon, { marker.left, marker.top })));
            }
            // Which frames carry an image differs from key to key, so those without one are
            // skipped and the rest must be loadable and lie fully on the picture.
            for (const FingerFrame &frame : record.frames) {
                if (!frame.hasImage())
                    continue;
                // Checked before the area is computed, because a null image has no size and its
                // rectangle would say nothing about placement.
                ASSERT_FALSE(fingerIconImage(frame.icon()).isNull()) << frame.icon();
                const QRectF covered = coveredTwips(frame.icon(), { frame.left, frame.top });
                EXPECT_TRUE(WindowTwips.contains(covered)) << frame.icon();
                EXPECT_TRUE(PictureTwips.contains(covered)) << frame.icon();
            }
        }
        // The alphabet fill leaves the hand of the space key as read, so the layout file has to
        // supply it.
        EXPECT_EQ(read.layout.keys[SpaceKey].hand, HandRight);
        for (int i : { 1, 6 }) {
            const FingerFrame &hand = read.layout.shiftFrames[i];
            ASSERT_TRUE(hand.hasImage());
            EXPECT_TRUE(PictureTwips.contains(coveredTwips(hand.icon(), { hand.left, hand.top })));
        }
    }
}

TEST(GeneratedLayout, HomeKeysGetNoReachAndOtherKeysDo)
{
    // Key numbers: 29 F, 32 J, 33 K, 20 U, 31 H.
    const KeyboardModel normal = modelFor(KEYROVA_LAYOUT_NOMAL, CourseSet::Alphabet);
    const KeyboardModel rightOne = modelFor(KEYROVA_LAYOUT_RIGHTONE, CourseSet::Alphabet);
    // Frame 8 holds the reach image. In the normal position F, J and K lie under resting fingers
    // and need none, while U has to be reached for.
    EXPECT_FALSE(normal.keyTable[29].frames[8].hasImage());
    EXPECT_FALSE(normal.keyTable[32].frames[8].hasImage());
    EXPECT_FALSE(normal.keyTable[33].frames[8].hasImage());
    EXPECT_TRUE(normal.keyTable[20].frames[8].hasImage());
    EXPECT_FALSE(rightOne.keyTable[33].frames[8].hasImage());
    // With the right hand one key over, the index finger rests on K, so J now needs a reach and K
    // still does not.
    EXPECT_TRUE(rightOne.keyTable[32].frames[8].hasImage());
    // The right hand sits one key further right: the same hand image, 35 pixels over.
    const FingerFrame &handNormal = normal.keyTable[20].frames[2];
    const FingerFrame &handRightOne = rightOne.keyTable[20].frames[2];
    EXPECT_EQ(handNormal.picture, handRightOne.picture);
    // 35 pixels times 15 twips is 525 twips, the distance between the two home positions.
    EXPECT_FLOAT_EQ(handRightOne.left - handNormal.left, 35 * 15);
    // U is the index finger's in both; I is the middle finger's only in the normal position.
    EXPECT_NE(normal.keyTable[21].frames[2].picture, rightOne.keyTable[21].frames[2].picture);
}

// The guided drill asks for the keys of both index fingers, right hand first: the key above
// the home key (a reach), then the home key (none), in the member's home position.
TEST(GeneratedLayout, TheDrillKeysAreTheIndexFingersKeysOfTheHomePosition)
{
    constexpr int RightIndex = 208;
    constexpr int LeftIndex = 207;
    constexpr int RowLength = 12; // a key of the Q row lies 12 keys before the one below it
    for (const bool rightOne : { false, true }) {
        for (const CourseSet set : { CourseSet::Alphabet, CourseSet::Romaji, CourseSet::Kana }) {
            const KeyboardModel model
                = modelFor(rightOne ? KEYROVA_LAYOUT_RIGHTONE : KEYROVA_LAYOUT_NOMAL, set);
            const QString keys = indexFingerDrillKeys(set == CourseSet::Kana, rightOne);
            const std::string name = keys.toStdString();
            ASSERT_EQ(keys.size(), 4) << name;
            for (int pair = 0; pair < 2; ++pair) {
                const KeyStroke above = model.findKey(keys.mid(2 * pair, 1), set);
                const KeyStroke home = model.findKey(keys.mid(2 * pair + 1, 1), set);
                ASSERT_TRUE(above.found() && home.found()) << name;
                EXPECT_EQ(above.key + RowLength, home.key) << name;
                const int finger = pair == 0 ? RightIndex : LeftIndex;
                EXPECT_EQ(model.keyTable[above.key].frames[2].icon(), finger) << name;
                EXPECT_EQ(model.keyTable[home.key].frames[2].icon(), finger) << name;
                EXPECT_TRUE(model.keyTable[above.key].frames[8].hasImage()) << name;
                EXPECT_FALSE(model.keyTable[home.key].frames[8].hasImage()) << name;
            }
        }
    }
}

TEST(Pictures, AllNumbersLoad)
{
    for (int n = 100; n <= 109; ++n) {
        const QPixmap picture = keyboardPicture(n);
        ASSERT_FALSE(picture.isNull()) << n;
        // Multiplying the pixel size by 15 must give the size in twips exactly, or overlays placed
        // in twips would drift off the keys.
        EXPECT_EQ(picture.size() * 15, KeyboardPictureSizeTwips) << n;
    }
    for (int n = 200; n <= 230; ++n)
        EXPECT_FALSE(fingerIcon(n).isNull()) << n;
    EXPECT_FALSE(fingerIcon(CapsLampOffIcon).isNull());
    EXPECT_FALSE(fingerIcon(CapsLampOnIcon).isNull());
    // One past each range and a negative number must give a null pixmap instead of some
    // neighbouring picture.
    EXPECT_TRUE(keyboardPicture(110).isNull());
    EXPECT_TRUE(fingerIcon(231).isNull());
    EXPECT_TRUE(fingerIcon(-1).isNull());
    // The first flag adds 6 and the second adds 2 to 100, so both together give 108.
    EXPECT_EQ(keyboardPictureNumber(false, false), 100);
    EXPECT_EQ(keyboardPictureNumber(false, true), 102);
    EXPECT_EQ(keyboardPictureNumber(true, false), 106);
    EXPECT_EQ(keyboardPictureNumber(true, true), 108);
    // Picture 108 has a variant with moved hands at 109; 0 says that a picture, here 104, has
    // none.
    EXPECT_EQ(movedHandsPictureNumber(108), 109);
    EXPECT_EQ(movedHandsPictureNumber(104), 0);
    // The finger images let the key show through.
    EXPECT_TRUE(fingerIconImage(204).hasAlphaChannel());
}

TEST(KeyGuidance, StepsFollowTheFrames)
{
    const KeyboardModel alphabet = modelFor(KEYROVA_LAYOUT_NOMAL, CourseSet::Alphabet);
    // "A": key 26 with Shift; the right hand holds Shift, the left little finger strikes.
    const KeyStroke a = alphabet.findKey(QStringLiteral("A"), CourseSet::Alphabet);
    // The guidance is split into numbered steps built from the key's frames: step 2 shows the
    // resting hand image, step 3 the hand on Shift, step 4 the striking finger and step 5 the
    // press marker.
    const KeyGuidance g = guidanceForKey(alphabet, a.key, a.shift);
    const KeyRecord &record = alphabet.keyTable[26];
    EXPECT_EQ(g.labelTwips, QPoint(record.topX, record.topY));
    EXPECT_TRUE(g.steps[1].isEmpty());
    ASSERT_EQ(g.steps[2].size(), 1);
    EXPECT_EQ(g.steps[2][0].icon, 201);
    ASSERT_EQ(g.steps[3].size(), 1);
    EXPECT_EQ(g.steps[3][0].icon, 203);
    ASSERT_EQ(g.steps[4].size(), 1);
    EXPECT_EQ(g.steps[4][0].icon, 204);
    ASSERT_EQ(g.steps[5].size(), 1); // a home key: only the press marker
    EXPECT_EQ(g.steps[5][0].icon, MarkerIcon);
    // whole() joins the steps in order: none from step 1 and one from each of steps 2 to 5 make
    // four. upToStep(2) stops after step 2 and so holds one.
    EXPECT_EQ(g.whole().size(), 4);
    EXPECT_EQ(g.upToStep(2).size(), 1);

    // Without Shift no hand on Shift; the space bar gets no press marker.
    EXPECT_TRUE(guidanceForKey(alphabet, 26, false).steps[3].isEmpty());
    const KeyGuidance space = guidanceForKey(alphabet, SpaceKey, false);
    // value(0) returns a default overlay when the list is empty, so a missing image is reported as
    // a mismatch instead of an index out of range.
    EXPECT_EQ(space.steps[4].value(0).icon, 212);
    EXPECT_TRUE(space.steps[5].isEmpty());
    // Key 0, the result of a failed lookup, and a number beyond the table both give empty
    // guidance, with or without Shift.
    EXPECT_TRUE(guidanceForKey(alphabet, 0, false).whole().isEmpty());
    EXPECT_TRUE(guidanceForKey(alphabet, 500, true).whole().isEmpty());

    // "を" shows the frames of the "わ" key, with the left hand on Shift.
    const KeyboardModel kana = modelFor(KEYROVA_LAYOUT_NOMAL, CourseSet::Kana);
    // Key 58 is the shifted kana on key 10. The kana fill copies the frames of key 10 to it, so
    // the marker falls on the same place.
    const KeyGuidance wo = guidanceForKey(kana, 58, true);
    const KeyGuidance wa = guidanceForKey(kana, 10, false);
    EXPECT_EQ(wo.steps[5], wa.steps[5]);
    EXPECT_EQ(wo.steps[3].value(0).icon, 202);
}

namespace {

// Paints a keyboard picture on a canvas the size of the window, then the overlays and key-top
// letter of each stroke on top. The list holds pointers to models, which must outlive the call.
QImage composite(int picture, const QList<QPair<const KeyboardModel *, KeyStroke>> &keys)
{
    // Dividing a QSize rounds to whole pixels: 8900 x 6440 twips become 593 x 429.
    QImage canvas(QSize(8900, 6440) / 15, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(QColor(0, 128, 0));
    QPainter p(&canvas);
    p.drawImage(KeyboardPictureTwips / 15, keyboardPictureImage(picture));
    for (const auto &[model, stroke] : keys) {
        const KeyGuidance g = guidanceForKey(*model, stroke.key, stroke.shift);
        // The overlays are drawn in step order, so later steps such as the press marker cover
        // earlier ones.
        for (const Overlay &o : g.whole())
            p.drawImage((o.twips / 15).toPoint(), fingerIconImage(o.icon));
        QFont font(QStringLiteral("IPAGothic"));
        font.setPointSize(model->keyTopFontPoints);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(g.labelTwips / 15, QSize(40, 30)), Qt::AlignLeft | Qt::AlignTop,
            model->keyTable[stroke.key].label.left(1).toUpper());
    }
    return canvas;
}

} // namespace

// Renders the pictures with the guidance of a few keys laid over them. Set
// KEYROVA_PREVIEW_DIR to keep the images for a look.
TEST(KeyGuidance, CompositesDrawOnThePicture)
{
    const KeyboardModel alphabet = modelFor(KEYROVA_LAYOUT_NOMAL, CourseSet::Alphabet);
    const KeyboardModel kana = modelFor(KEYROVA_LAYOUT_RIGHTONE, CourseSet::Kana);
    // Returns the address of the model passed in, so it must be given a named model that lives on,
    // not a temporary.
    auto find = [](const KeyboardModel &m, const char *c, CourseSet set) {
        return QPair<const KeyboardModel *, KeyStroke> { &m, m.findKey(QString::fromUtf8(c), set) };
    };
    const QImage normal = composite(100,
        { find(alphabet, "t", CourseSet::Alphabet), find(alphabet, "q", CourseSet::Alphabet) });
    const QImage shiftA = composite(100, { find(alphabet, "A", CourseSet::Alphabet) });
    const QImage kanaRo = composite(108, { find(kana, "ろ", CourseSet::Kana) });
    const QImage kanaWo = composite(108, { find(kana, "を", CourseSet::Kana) });
    // The same picture without any overlay, as the reference. It is compared with the two images
    // also based on picture 100; those on picture 108 would differ from it even with nothing laid
    // over them.
    const QImage plain = composite(100, {});
    EXPECT_NE(normal, plain);
    EXPECT_NE(shiftA, plain);
    const QString dir = qEnvironmentVariable("KEYROVA_PREVIEW_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        normal.save(dir + QStringLiteral("/t_q.png"));
        shiftA.save(dir + QStringLiteral("/shift_a.png"));
        kanaRo.save(dir + QStringLiteral("/ro.png"));
        kanaWo.save(dir + QStringLiteral("/wo.png"));
    }
}
