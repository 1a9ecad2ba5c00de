// File names held losslessly (platform/file_names.h): every byte string comes back as it was,
// UTF-8 reads as text, and a name of other bytes is shown readably.
#include "platform/file_names.h"

#include <gtest/gtest.h>

using namespace keyrova::platform;

TEST(FileNames, EveryByteStringComesBackExactly)
{
    const QByteArray cases[] = {
        "plain.txt",
        "\xe7\xb7\xb4\xe7\xbf\x92.txt", // 練習.txt in UTF-8
        "\x97\xfb\x8f\x4b.txt", // 練習.txt in Shift-JIS
        "\xf0\x9f\x98\x80.txt", // an emoji
        "\xf0\x90\x82\x80", // U+10080: its second half is U+DC80, as a raw byte 0x80 would be
        "a\x80\xff\xc0\xaf", // bytes of no encoding, an overlong "/"
        "\xed\xa0\x80", // an encoded surrogate is not UTF-8
        "cut\xe7\xb7", // a sequence cut short
    };
    for (const QByteArray &bytes : cases) {
        const QString name = decodeFileName(bytes);
        EXPECT_EQ(encodeFileName(name), bytes) << bytes.toHex().constData();
        EXPECT_EQ(holdsRawBytes(name), QString::fromUtf8(bytes).toUtf8() != bytes)
            << bytes.toHex().constData();
    }
    EXPECT_EQ(decodeFileName("\xe7\xb7\xb4\xe7\xbf\x92.txt"), QStringLiteral("練習.txt"));
}

TEST(FileNames, ANameOfOtherBytesIsShownReadably)
{
    EXPECT_EQ(displayFileName(QStringLiteral("練習.txt")), QStringLiteral("練習.txt"));
    EXPECT_EQ(displayFileName(decodeFileName("\x97\xfb\x8f\x4b.txt")), QStringLiteral("練習.txt"));
    EXPECT_EQ(displayFileName(decodeFileName("a\xff.txt")), QStringLiteral("a\uFFFD.txt"));
}
