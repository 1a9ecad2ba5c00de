#pragma once
// Build-time writer of pictures that the program carries as ready-to-draw pixels: every
// picture (at each device-pixel ratio) goes as premultiplied ARGB32, packed with LZ4, into one
// binary file that an assembler file pulls into read-only data with .incbin, and a small
// generated C++ table tells where each picture starts, how long it is packed and how it is
// laid out. The program unpacks a picture the first time it is shown
// (keyboard/builtin_pictures.h).
//
// Files written for a set named <set>:
//   <set>.pixels     the pictures one after the other, each its little-endian pixels as one
//                    LZ4 block, or the pixels themselves (on a 64-byte boundary) for a
//                    picture added unpacked
//   <set>_pixels.S   the assembler file that includes <set>.pixels
//   <set>_table.cpp  keyrova::builtin::<set>Pictures(), the table over the pixels
#include <QImage>
#include <QList>
#include <QString>

namespace keyrova::assets {

class PixelBlobWriter {
public:
    explicit PixelBlobWriter(QString set);

    enum class Storage { Packed, Unpacked };
    // `name` is how the program asks for the picture ("keyboard/100"); `image` holds the
    // pixels for the device-pixel ratio `ratio` (so it is `ratio` times the logical size).
    // An unpacked picture is drawn straight from the program's read-only data, so only the
    // parts drawn are ever read: for a picture the program draws only small parts of.
    void add(
        const QString &name, int ratio, const QImage &image, Storage storage = Storage::Packed);
    // Writes the three files into `folder`; on failure returns false and says why.
    bool write(const QString &folder, QString &error) const;

private:
    struct Entry {
        QString name;
        int ratio;
        QImage image; // premultiplied ARGB32
        Storage storage;
    };
    QString set_;
    QList<Entry> entries_;
};

// Saves a picture as a PNG for the tests and the help: "<stem>.png" at ratio 1,
// "<stem>@2x.png" at ratio 2.
bool savePicturePng(const QImage &image, int ratio, const QString &stem);

} // namespace keyrova::assets
