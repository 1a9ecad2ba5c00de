#pragma once
// Byte fixtures for the data files, assembled by hand from the file layouts (tags, little-endian
// payloads, CP932 strings) without the production writer, so the reader and writer are checked
// against the formats rather than against each other.
#include "platform/cp932.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>

namespace keyrova::records::testing {

class FixtureBytes {
public:
    FixtureBytes &raw(std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            bytes_.append(char(b & 0xFF));
        return *this;
    }
    FixtureBytes &empty() { return tag(0); }
    FixtureBytes &i16(int v) { return tag(2).le(std::uint64_t(std::uint16_t(v)), 2); }
    FixtureBytes &i32(std::int32_t v) { return tag(3).le(std::uint64_t(std::uint32_t(v)), 4); }
    FixtureBytes &single(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return tag(4).le(bits, 4);
    }
    FixtureBytes &dbl(double v)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return tag(5).le(bits, 8);
    }
    FixtureBytes &str(const QString &text)
    {
        const QByteArray encoded = platform::toCp932(text);
        tag(8).le(std::uint64_t(encoded.size()), 2);
        bytes_.append(encoded);
        return *this;
    }
    FixtureBytes &boolean(bool v) { return tag(11).le(v ? 0xFFFF : 0, 2); }

    const QByteArray &bytes() const { return bytes_; }
    int size() const { return int(bytes_.size()); }

private:
    FixtureBytes &tag(int t) { return le(std::uint64_t(t), 2); }
    FixtureBytes &le(std::uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            bytes_.append(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
    QByteArray bytes_;
};

enum class KeyrovaFixtureForm {
    FirstRun, // as the first run writes it: 16-bit integers, -9 fillers
    Save, // as a save writes it: 32-bit integers, doubles, empty fillers
    SaveOddReserved, // the save form with some of values 123-134 stored as 0 or empty
};

// A Keyrova.dat of member 0 "Ann" with the lifetime count 12345. With a second member, member 1
// "Bob" is entered, practises kana and has one practice-file slot (romaji, speed-up, item 3).
// All forms hold the same settings.
inline QByteArray keyrovaFixture(KeyrovaFixtureForm form, bool secondMember = true)
{
    const bool firstRunForm = form == KeyrovaFixtureForm::FirstRun;
    FixtureBytes f;
    f.str(QStringLiteral("copyright keyrova-data")).str(QStringLiteral("runed"));
    f.empty().i16(3).str(QStringLiteral("Ann")).empty().str(QString());
    f.boolean(false);
    f.i32(3).single(0).dbl(12345);
    const QString names[13]
        = { QStringLiteral("Ann"), secondMember ? QStringLiteral("Bob") : QString() };
    for (const QString &name : names)
        f.str(name); // 12-24
    for (int i = 0; i < 13; ++i)
        f.boolean(i == 0 || (i == 1 && secondMember)); // 25-37
    for (int i = 0; i < 13; ++i)
        f.str(QStringLiteral("FFS")); // 38-50
    for (int i = 0; i < 13; ++i)
        firstRunForm ? f.i16(60) : f.i32(60); // 51-63
    for (int i = 0; i < 12; ++i)
        firstRunForm ? f.i16(-9) : f.empty(); // 64-75
    for (int i = 0; i < 13; ++i)
        firstRunForm ? f.i16(0) : f.dbl(0); // 76-88
    for (int i = 0; i < 13; ++i)
        f.i16(0); // 89-101 SoundMode
    for (int i = 0; i < 13; ++i)
        f.boolean(false); // 102-114
    for (int i = 0; i < 4; ++i)
        f.i16(0); // 115-118
    for (int i = 0; i < 4; ++i)
        f.boolean(true); // 119-122
    for (int i = 0; i < 12; ++i) { // 123-134
        if (firstRunForm)
            i < 9 ? f.i16(10) : f.empty();
        else if (form == KeyrovaFixtureForm::Save)
            f.i16(10);
        else
            i % 3 == 0 ? f.i16(0) : (i % 3 == 1 ? f.empty() : f.i16(10));
    }
    const int specialSlot = ((1 * 3 + 2) * 4 + 1) * 12 + 3;
    for (int k = 0; k < 576; ++k) { // 135-1862
        if (secondMember && k == specialSlot)
            f.str(QStringLiteral("\\home\\ann\\練習.txt")).i16(5).i16(9);
        else
            f.str(QString()).i16(1).i16(320);
    }
    f.empty().empty(); // 1863-1864
    for (int i = 0; i < 13; ++i)
        f.i16(i == 1 && secondMember ? 1 : 2); // 1865-1877 CourseKind
    return f.bytes();
}

// The eight-value header of a new installation.
inline QByteArray freshHeaderFixture()
{
    FixtureBytes f;
    f.str(QStringLiteral("copyright keyrova-data")).str(QStringLiteral("farst")).empty().i16(3);
    f.str(QString()).empty().str(QString()).boolean(false);
    return f.bytes();
}

} // namespace keyrova::records::testing
