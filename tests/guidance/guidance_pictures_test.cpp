// The guided introduction's pictures as the program carries them, at both device-pixel ratios.
#include "guidance/romaji_basic_menu.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

using keyrova::guidance::guidancePicture;

TEST(GuidancePictures, BuiltInAreWhatTheGeneratorDrewAtBothRatios)
{
    for (const char *name : { "Image4", "Image5", "Image6", "Rmark" }) {
        SCOPED_TRACE(name);
        const QPixmap one = guidancePicture(QLatin1String(name), 1.0);
        const QPixmap two = guidancePicture(QLatin1String(name), 2.0);
        ASSERT_FALSE(one.isNull());
        ASSERT_FALSE(two.isNull());
        EXPECT_EQ(two.devicePixelRatio(), 2);
        // size() counts device pixels and doubles, while the device-independent size stays the
        // same, so the picture takes equal room on both screens.
        EXPECT_EQ(two.size(), one.size() * 2);
        EXPECT_EQ(two.deviceIndependentSize(), one.deviceIndependentSize());
        for (const auto &[pixmap, suffix] : { std::pair { one, "" }, std::pair { two, "@2x" } }) {
            const QImage drawn(
                QStringLiteral(KEYROVA_GUIDANCE_PICTURE_DIR "/%1%2.png").arg(name, suffix));
            ASSERT_FALSE(drawn.isNull()) << suffix;
            // Both sides are converted to one format, so that a difference in storage alone does
            // not fail the comparison.
            EXPECT_TRUE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied)
                == drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied))
                << suffix;
        }
    }
    // A name without a picture must give a null pixmap.
    EXPECT_TRUE(guidancePicture(QStringLiteral("Image7"), 1.0).isNull());
}
