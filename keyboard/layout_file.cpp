/*
 * Layout files are turned into KeyLayout values and back, and a layout is put into the keyboard
 * model. Reading goes from the file to its bytes, through the parser, and then into the model,
 * where the fill for the course set finishes the work. A refused file is replaced by the built-in
 * copy of the same name, yet the caller still gets the status of the file it asked for. Parser and
 * serializer must walk the fields in the same order, since the format has no tags or lengths.
 */
#include "keyboard/layout_file.h"

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/data_file_limits.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>

namespace keyrova::keyboard {

namespace {

// Walks the bytes from front to back. It keeps a reference, so the array must outlive it, and the
// number reads do not check the remaining length: the caller has to make sure beforehand that
// enough bytes are there.
class Reader {
public:
    explicit Reader(const QByteArray &bytes)
        : bytes_(bytes)
    {
    }
    QByteArray take(int count)
    {
        QByteArray part = bytes_.mid(position_, count);
        position_ += count;
        return part;
    }
    std::int16_t int16()
    {
        const std::int16_t value = qFromLittleEndian<std::int16_t>(bytes_.constData() + position_);
        position_ += 2;
        return value;
    }
    float float32()
    {
        // The byte order is settled on the integer; the bits are then copied into the float, which
        // avoids reading one type through a pointer to another.
        const std::uint32_t bits = qFromLittleEndian<std::uint32_t>(bytes_.constData() + position_);
        position_ += 4;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    FingerFrame frame()
    {
        FingerFrame f;
        f.picture = int16();
        f.left = float32();
        f.top = float32();
        return f;
    }

private:
    const QByteArray &bytes_;
    qsizetype position_ = 0;
};

void putInt16(QByteArray &out, std::int16_t value)
{
    char buffer[2];
    qToLittleEndian(value, buffer);
    out.append(buffer, 2);
}

void putFloat32(QByteArray &out, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char buffer[4];
    qToLittleEndian(bits, buffer);
    out.append(buffer, 4);
}

void putFrame(QByteArray &out, const FingerFrame &frame)
{
    putInt16(out, frame.picture);
    putFloat32(out, frame.left);
    putFloat32(out, frame.top);
}

// The lead-byte ranges of CP932. The gap from 0xA0 to 0xDF holds the single-byte half-width
// katakana. The cast matters because char may be signed, and 0x81 would then compare as negative.
bool isLeadByte(char byte)
{
    const auto b = quint8(byte);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The label field holds exactly two bytes: one double-byte or two single-byte characters,
// padded with spaces.
QByteArray labelBytes(const QString &label)
{
    const QByteArray all = platform::toCp932(label);
    QByteArray bytes;
    if (!all.isEmpty() && isLeadByte(all[0])) {
        bytes = all.left(2);
    } else {
        bytes = all.left(1);
        // A lead byte in second place is dropped, since its other half would not fit. "tab"
        // becomes "ta", "q" becomes "q" and a space, and an empty label two spaces.
        if (all.size() >= 2 && !isLeadByte(all[1]))
            bytes.append(all[1]);
    }
    bytes.append(QByteArray(2 - bytes.size(), ' '));
    return bytes;
}

QString labelText(const QByteArray &bytes)
{
    // The text ends at the first zero byte; padding spaces are not trimmed here.
    const qsizetype end = bytes.indexOf('\0');
    return platform::fromCp932(end < 0 ? bytes : bytes.left(end));
}

} // namespace

LayoutReadResult parseKeyLayout(const QByteArray &bytes)
{
    LayoutReadResult result;
    // This one check covers every read below, as the loops consume exactly LayoutFileBytes. Key 2
    // starts at byte 208 and the shift block at 62 * 208 = 12896.
    if (bytes.size() < LayoutFileBytes) {
        result.status = LayoutStatus::Truncated;
        return result;
    }
    Reader in(bytes);
    for (int key = 1; key <= LayoutKeyCount; ++key) {
        KeyRecord &record = result.layout.keys[key];
        record.label = labelText(in.take(2));
        record.topX = in.int16();
        record.topY = in.int16();
        record.hand = in.int16();
        // The first set has to be read even though it is overwritten, because that moves the
        // position on by its 100 bytes.
        for (FingerFrame &frame : record.frames)
            frame = in.frame();
        for (FingerFrame &frame : record.frames) // the second set is the one in use
            frame = in.frame();
    }
    for (int i = 1; i <= ShiftFrameCount; ++i)
        result.layout.shiftFrames[i] = in.frame();
    result.status = LayoutStatus::Ok;
    return result;
}

QByteArray serializeKeyLayout(const KeyLayout &layout)
{
    QByteArray out;
    out.reserve(LayoutFileBytes);
    for (int key = 1; key <= LayoutKeyCount; ++key) {
        const KeyRecord &record = layout.keys[key];
        out.append(labelBytes(record.label));
        putInt16(out, record.topX);
        putInt16(out, record.topY);
        putInt16(out, record.hand);
        for (int copy = 0; copy < 2; ++copy)
            for (const FingerFrame &frame : record.frames)
                putFrame(out, frame);
    }
    for (int i = 1; i <= ShiftFrameCount; ++i)
        putFrame(out, layout.shiftFrames[i]);
    return out;
}

LayoutReadResult readKeyLayoutFile(const QString &nativePath)
{
    QByteArray bytes;
    // Resource paths are opened with QFile directly and do not go through the platform's file
    // reader. A resource that cannot be opened counts as Missing.
    if (nativePath.startsWith(QLatin1String(":/"))) { // the program's own copy
        QFile file(nativePath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        bytes = file.read(LayoutFileBytes);
    } else {
        // Its status is Missing from the start, so only the reason needs filling in.
        LayoutReadResult refused;
        refused.read = platform::readWholeFile(nativePath, bytes, platform::limits::KeyLayout);
        if (!refused.read.ok())
            return refused;
    }
    return parseKeyLayout(bytes);
}

platform::FileStatus writeKeyLayoutFile(const QString &nativePath, const KeyLayout &layout)
{
    return platform::replaceFileAtomically(nativePath, serializeKeyLayout(layout));
}

// The geometry goes in before the fill. The other way round, the two-byte labels of the file would
// replace the fill's labels, and in kana records 50 to 62 would lose the frames copied from their
// base keys.
void applyKeyLayout(KeyboardModel &model, const KeyLayout &layout, platform::CourseSet courseSet)
{
    for (int key = 1; key <= LayoutKeyCount; ++key)
        model.keyTable[key] = layout.keys[key];
    model.shiftFingerFrames = layout.shiftFrames;
    model.keyRecordCount = LayoutKeyCount;
    model.fillForCourseSet(courseSet);
}

QString layoutFileFor(bool rightOneShift)
{
    return QLatin1Char('\\') + (rightOneShift ? RightOneLayoutFileName : NormalLayoutFileName);
}

// Only the right hand moves, so the last two characters are the same in both positions. The kana
// are those on the same keys: な, ま, す, は lie on U, J, R, F, and に, の on I, K.
QString indexFingerDrillKeys(bool kanaCourseSet, bool rightOneShift)
{
    if (kanaCourseSet)
        return rightOneShift ? QStringLiteral("にのすは") : QStringLiteral("なますは");
    return rightOneShift ? QStringLiteral("IKRF") : QStringLiteral("UJRF");
}

LayoutReadResult builtInKeyLayout(const QString &fileName)
{
    if (fileName != NormalLayoutFileName && fileName != RightOneLayoutFileName)
        return {};
    return readKeyLayoutFile(QStringLiteral(":/layouts/") + fileName);
}

LayoutStatus readKeyLayoutFile(KeyboardModel &model, const QString &nativePath,
    platform::CourseSet courseSet, platform::FileStatus *readStatus)
{
    const LayoutReadResult result = readKeyLayoutFile(nativePath);
    if (readStatus)
        *readStatus = result.read;
    // The built-in copy is looked up by file name alone, whatever the folder, and the name must
    // match exactly, including case.
    const LayoutReadResult applied
        = result.ok() ? result : builtInKeyLayout(QFileInfo(nativePath).fileName());
    if (applied.ok())
        applyKeyLayout(model, applied.layout, courseSet);
    else
        model.fillForCourseSet(courseSet);
    // The status of the requested file, not of the applied layout: Truncated can come back while
    // the built-in copy is in use.
    return result.status;
}

} // namespace keyrova::keyboard
