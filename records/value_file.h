#pragma once
// The typed-value encoding of Keyrova.dat and LernioOriginalMenu.dat: a plain run of values,
// each a 16-bit little-endian tag followed by its payload, read and written strictly in order.
// Strings carry a 16-bit byte length and CP932 text. The reader converts each value to the type
// of the field it fills and stops at the first value it cannot read whole.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace keyrova::records {

enum class ValueTag : std::int16_t {
    Empty = 0,
    Int16 = 2,
    Int32 = 3,
    Single = 4,
    Double = 5,
    String = 8,
    Boolean = 11,
};

// One stored value. Numbers of every tag live in `number` (a float or a 32-bit integer is held
// exactly by a double), strings in `text`.
struct StoredValue {
    ValueTag tag = ValueTag::Empty;
    double number = 0;
    QString text;

    static StoredValue empty() { return {}; }
    static StoredValue int16(std::int16_t v) { return { ValueTag::Int16, double(v), {} }; }
    static StoredValue int32(std::int32_t v) { return { ValueTag::Int32, double(v), {} }; }
    static StoredValue single(float v) { return { ValueTag::Single, double(v), {} }; }
    static StoredValue real(double v) { return { ValueTag::Double, v, {} }; }
    static StoredValue string(const QString &v) { return { ValueTag::String, 0, v }; }
    static StoredValue boolean(bool v) { return { ValueTag::Boolean, v ? -1.0 : 0.0, {} }; }

    bool isEmpty() const { return tag == ValueTag::Empty; }

    // Conversions to the type of the field being filled. Empty reads as 0, "" or False;
    // fractions round half to even and numbers outside the field's range are clamped; a string
    // fills a number field only when it reads as a number.
    std::int16_t toInt16() const;
    std::int32_t toInt32() const;
    float toSingle() const;
    double toDouble() const;
    bool toBool() const;
    QString toString() const;

    bool operator==(const StoredValue &other) const = default;
};

// Appends values to a byte buffer and notes the 1-based position just behind each one.
class ValueWriter {
public:
    void write(const StoredValue &value);
    const QByteArray &bytes() const { return bytes_; }
    // positions()[i] is the 1-based file position behind value i + 1.
    const std::vector<std::int32_t> &positions() const { return positions_; }

private:
    QByteArray bytes_;
    std::vector<std::int32_t> positions_;
};

// Reads values from a byte buffer. A value cut off by the end of the data, or with a tag this
// program never writes, ends reading: it and everything after it count as not read.
class ValueReader {
public:
    explicit ValueReader(QByteArray bytes)
        : bytes_(std::move(bytes))
    {
    }

    // Reads the next value into `value`; false (and `value` empty) when reading has ended.
    bool next(StoredValue &value);
    // True when reading ended on a damaged or foreign value rather than at the end of the data.
    bool hitBadValue() const { return badValue_; }
    // The 1-based position behind the last value read.
    std::int32_t position() const { return std::int32_t(offset_ + 1); }

private:
    bool stop(bool bad);

    QByteArray bytes_;
    qsizetype offset_ = 0;
    bool ended_ = false;
    bool badValue_ = false;
};

// Encodes a whole list of values; positions as ValueWriter gives them.
QByteArray encodeValues(
    const std::vector<StoredValue> &values, std::vector<std::int32_t> *positions = nullptr);

// Reads up to `count` values; fewer when the data ends early.
std::vector<StoredValue> decodeValues(
    const QByteArray &bytes, int count, std::vector<std::int32_t> *positions = nullptr);

} // namespace keyrova::records
