#pragma once
// Pictures built into the program as ready-to-draw pixels.
//
// The picture generators draw every picture at device-pixel ratios 1 and 2 and store the
// pixels as premultiplied ARGB32, each picture packed with LZ4, in the program's read-only
// data (tools/pictures): the drawings are mostly flat colour, so they take about a tenth of
// their size there. A picture is unpacked the first time it is asked for, straight into the
// memory it is then drawn from (0.07 ms for a keyboard picture at ratio 1, 0.3 ms at 2); nothing
// is unpacked before that, so the ratio 2 set costs a screen at ratio 1 nothing but disk
// space. A picture the window draws only small parts of (the legend layer, drawn where the
// hands cover the keys) is kept unpacked instead: it is wrapped without a copy, and only the
// parts drawn are ever read into memory. The ratio 2 pictures are for screens whose device-pixel
// ratio is above 1; they carry that ratio, so they take the same logical size as the ratio 1 ones.
#include <QImage>
#include <QPixmap>
#include <QString>
#include <span>

namespace keyrova {

struct BuiltInPicture {
    const char *name; // "keyboard/100", "icons/204", "guidance/Image4"
    int ratio; // device-pixel ratio the pixels are drawn for: 1 or 2
    int width; // in pixels
    int height;
    int bytesPerLine;
    qsizetype offset; // of its packed pixels (one LZ4 block) into the set's data
    qsizetype packedSize; // in bytes; 0: the pixels at `offset` are not packed
};

struct BuiltInPictureSet {
    std::span<const BuiltInPicture> pictures;
    const unsigned char *pixels = nullptr;

    const BuiltInPicture *find(const QString &name, int ratio) const;
    // The picture, unpacked on first use and kept (an unpacked one wrapped, read-only), with
    // its device-pixel ratio set; null when the set has no such picture or its data are
    // damaged.
    QImage image(const QString &name, int ratio) const;
    // The picture as a pixmap, made on first use and kept until the application ends. The
    // pixels are unpacked into the pixmap itself; an image() asked for earlier is reused.
    QPixmap pixmap(const QString &name, int ratio) const;
};

// The ratio of the pictures to show on a device with the given device-pixel ratio.
int pictureRatioFor(qreal devicePixelRatio);
// The same for the application's screens (1 without a GUI application).
int applicationPictureRatio();

namespace builtin {
// Generated at build time from the keyboard geometry table (tools/keyboard).
BuiltInPictureSet keyboardPictures();
} // namespace builtin

} // namespace keyrova
