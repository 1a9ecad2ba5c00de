/*
 * Encodes typed values as tagged little-endian bytes, decodes them again and converts a value to
 * the type its field needs. ValueWriter and ValueReader handle one value per call; encodeValues
 * and decodeValues loop over them for whole lists. The bytes hold no index or field names, so
 * values must be read in the order they were written. Once the reader stops it stays stopped,
 * since an unknown tag gives no length to skip by.
 */
#include "records/value_file.h"

#include "platform/basic.h"
#include "platform/cp932.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace keyrova::records {
namespace {

template <typename Int> Int clampToInt(double x)
{
    // NaN would pass through std::clamp unchanged and has no integer equivalent, so it is handled
    // first.
    if (std::isnan(x))
        return 0;
    // The first clamp brings infinities and huge numbers into 64-bit integer range before
    // rounding; the second fits the target type. For a 16-bit field, 2.5 gives 2 and 40000 gives
    // 32767.
    const double rounded = double(platform::roundHalfEven(std::clamp(x, -1e18, 1e18)));
    return Int(std::clamp(
        rounded, double(std::numeric_limits<Int>::min()), double(std::numeric_limits<Int>::max())));
}

// The number a value stands for when it fills a number field.
double numberOf(const StoredValue &value)
{
    if (value.tag != ValueTag::String)
        return value.number;
    const QString trimmed = value.text.trimmed();
    // The text converts to the same -1 that a true Boolean holds. "False" needs no case: it fails
    // to parse and gives 0.
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return -1;
    bool ok = false;
    const double parsed = trimmed.toDouble(&ok);
    return ok ? parsed : 0;
}

template <typename T> void appendLittleEndian(QByteArray &out, T value)
{
    char buffer[sizeof(T)];
    qToLittleEndian(value, buffer);
    out.append(buffer, sizeof(T));
}

template <typename T> T readLittleEndian(const char *data)
{
    return qFromLittleEndian<T>(data);
}

// Payload size of a fixed-size tag, or -1 for strings and unknown tags.
int fixedPayloadSize(std::int16_t tag)
{
    switch (ValueTag(tag)) {
    case ValueTag::Empty:
        return 0;
    case ValueTag::Int16:
    case ValueTag::Boolean:
        return 2;
    case ValueTag::Int32:
    case ValueTag::Single:
        return 4;
    case ValueTag::Double:
        return 8;
    // Strings land here too, so next() must test for the string tag before taking -1 as a bad
    // value.
    default:
        return -1;
    }
}

} // namespace

std::int16_t StoredValue::toInt16() const
{
    return clampToInt<std::int16_t>(numberOf(*this));
}
std::int32_t StoredValue::toInt32() const
{
    return clampToInt<std::int32_t>(numberOf(*this));
}
float StoredValue::toSingle() const
{
    return float(numberOf(*this));
}
double StoredValue::toDouble() const
{
    return numberOf(*this);
}
bool StoredValue::toBool() const
{
    return numberOf(*this) != 0;
}

QString StoredValue::toString() const
{
    switch (tag) {
    case ValueTag::Empty:
        return QString();
    case ValueTag::String:
        return text;
    case ValueTag::Boolean:
        return number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case ValueTag::Single:
        // Seven digits hide the tail a float shows once widened to double: 0.1 prints as 0.1, not
        // 0.100000001490116.
        return QString::number(float(number), 'g', 7);
    default:
        return QString::number(number, 'g', 15);
    }
}

void ValueWriter::write(const StoredValue &value)
{
    appendLittleEndian<std::int16_t>(bytes_, std::int16_t(value.tag));
    switch (value.tag) {
    case ValueTag::Empty:
        break;
    case ValueTag::Int16:
        appendLittleEndian<std::int16_t>(bytes_, value.toInt16());
        break;
    case ValueTag::Boolean:
        appendLittleEndian<std::int16_t>(
            bytes_, value.number != 0 ? platform::BasicTrue : platform::BasicFalse);
        break;
    case ValueTag::Int32:
        appendLittleEndian<std::int32_t>(bytes_, value.toInt32());
        break;
    case ValueTag::Single:
        appendLittleEndian<float>(bytes_, float(value.number));
        break;
    case ValueTag::Double:
        appendLittleEndian<double>(bytes_, value.number);
        break;
    case ValueTag::String: {
        // The length field is 16 bits wide; longer texts are cut to fit.
        const QByteArray encoded = platform::toCp932(value.text).left(0xFFFF);
        appendLittleEndian<std::uint16_t>(bytes_, std::uint16_t(encoded.size()));
        bytes_.append(encoded);
        break;
    }
    }
    // Taken after the payload is appended: an Int16 written first fills 4 bytes, so its entry is
    // 5.
    positions_.push_back(std::int32_t(bytes_.size() + 1));
}

bool ValueReader::stop(bool bad)
{
    ended_ = true;
    badValue_ = bad;
    return false;
}

bool ValueReader::next(StoredValue &value)
{
    // Cleared before the ended check, so a failed call never leaves the previous value with the
    // caller.
    value = StoredValue();
    if (ended_)
        return false;
    const qsizetype left = bytes_.size() - offset_;
    // No bytes left is a normal end, but a single byte cannot hold a tag and counts as damage.
    if (left == 0)
        return stop(false);
    if (left < 2)
        return stop(true);
    const char *data = bytes_.constData() + offset_;
    const auto rawTag = readLittleEndian<std::int16_t>(data);
    int payload = fixedPayloadSize(rawTag);
    int header = 2;
    if (ValueTag(rawTag) == ValueTag::String) {
        if (left < 4)
            return stop(true);
        // Read as unsigned, so lengths above 32767 stay positive.
        payload = readLittleEndian<std::uint16_t>(data + 2);
        header = 4;
    } else if (payload < 0) {
        return stop(true);
    }
    // Checked before the body is touched, which keeps the reads below inside the buffer.
    if (left < header + payload)
        return stop(true);

    const char *body = data + header;
    value.tag = ValueTag(rawTag);
    switch (value.tag) {
    case ValueTag::Int16:
        value.number = readLittleEndian<std::int16_t>(body);
        break;
    case ValueTag::Boolean:
        value.number = readLittleEndian<std::int16_t>(body) != 0 ? -1 : 0;
        break;
    case ValueTag::Int32:
        value.number = readLittleEndian<std::int32_t>(body);
        break;
    case ValueTag::Single:
        value.number = readLittleEndian<float>(body);
        break;
    case ValueTag::Double:
        value.number = readLittleEndian<double>(body);
        break;
    case ValueTag::String:
        value.text = platform::fromCp932(QByteArray(body, payload));
        break;
    case ValueTag::Empty:
        break;
    }
    // Moves only past a complete value, so position() stays behind the last good one when reading
    // fails.
    offset_ += header + payload;
    return true;
}

QByteArray encodeValues(
    const std::vector<StoredValue> &values, std::vector<std::int32_t> *positions)
{
    ValueWriter writer;
    for (const StoredValue &value : values)
        writer.write(value);
    if (positions)
        *positions = writer.positions();
    return writer.bytes();
}

std::vector<StoredValue> decodeValues(
    const QByteArray &bytes, int count, std::vector<std::int32_t> *positions)
{
    ValueReader reader(bytes);
    std::vector<StoredValue> values;
    values.reserve(count);
    if (positions)
        positions->clear();
    StoredValue value;
    // The count is tested first, so the reader does not consume a value beyond the number asked
    // for.
    while (int(values.size()) < count && reader.next(value)) {
        values.push_back(value);
        if (positions)
            positions->push_back(reader.position());
    }
    return values;
}

} // namespace keyrova::records
