#pragma once
// The arithmetic and string helpers the program's rules are written in, kept in one place:
// Int (floor), banker's rounding, "##"/"00" style number formats, 1-based string positions,
// a random source that tests can seed, OLE Automation dates, twips and BGR colours.
#include <QColor>
#include <QDateTime>
#include <QString>
#include <cmath>
#include <cstdint>
#include <random>

namespace keyrova::platform {

// Int(x): the largest whole number not greater than x.
inline double basicInt(double x)
{
    return std::floor(x);
}

// Rounding to a whole number with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Saturates at the 64-bit range; NaN gives 0.
std::int64_t roundHalfEven(double x);

// Format(n, "00"): at least `digits` digits, zero-padded. Format(n, "##"): no padding, and
// zero shows as nothing.
QString formatZeroPadded(std::int64_t n, int digits);
QString formatHashes(std::int64_t n);

// 1-based string helpers in the manner of Mid, InStr and Left.
QString mid(const QString &s, qsizetype start1, qsizetype length = -1);
qsizetype inStr(const QString &haystack, const QString &needle, qsizetype start1 = 1);

// Trim: half-width blanks removed from both ends; tabs, line ends and full-width blanks stay.
QString trimBlanks(const QString &text);

// A random source: next() returns a value in [0, 1) as Rnd does. The program seeds it from
// the clock; tests seed it with a fixed value.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 1)
        : engine_(seed)
    {
    }
    void seed(std::uint64_t value) { engine_.seed(value); }
    void seedFromClock();
    double next() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
    // Int(k * Rnd + 1): a whole number from 1 to k.
    int oneTo(int k);

private:
    std::mt19937_64 engine_;
};

// OLE Automation dates: days since 30 December 1899, the fraction the time of day.
double toOleDate(const QDateTime &local);
QDateTime fromOleDate(double oleDate);

// Twips: 1440 per inch, 15 per pixel at 96 logical DPI.
constexpr int TwipsPerPixel = 15;
inline int twipsToPixels(double twips)
{
    return int(std::lround(twips / TwipsPerPixel));
}
inline int pixelsToTwips(double pixels)
{
    return int(std::lround(pixels * TwipsPerPixel));
}

// Colours written &H00BBGGRR& are blue-green-red.
inline QColor fromBgr(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// 16-bit Booleans: True is -1.
constexpr std::int16_t BasicTrue = -1;
constexpr std::int16_t BasicFalse = 0;

} // namespace keyrova::platform
