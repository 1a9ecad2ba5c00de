/*
 * Does the rounding, number formatting, text search and date arithmetic behind the helpers. The
 * string functions take 1-based positions and shift them by one for Qt's 0-based calls. The two
 * date functions share OleEpoch, so each undoes the other to the millisecond. Only RandomSource
 * keeps state between calls.
 */
#include "platform/basic.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace keyrova::platform {

std::int64_t roundHalfEven(double x)
{
    // Values read from files can be anything: NaN rounds to 0, the rest saturates at the
    // 64-bit range rather than overflowing the conversion.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (std::isnan(x))
        return 0;
    // 2^63 itself does not fit the result type but -2^63 does, hence >= here and a strict < below.
    if (x >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (x < -limit)
        return std::numeric_limits<std::int64_t>::min();
    const double floor = std::floor(x);
    const double fraction = x - floor;
    auto whole = static_cast<std::int64_t>(floor);
    // Because floor goes downwards, negatives need no case of their own: -2.5 gives whole -3 and
    // fraction 0.5, and odd -3 steps up to -2.
    if (fraction > 0.5 || (fraction == 0.5 && (whole % 2 != 0)))
        ++whole;
    return whole;
}

QString formatZeroPadded(std::int64_t n, int digits)
{
    // The sign is added after padding and is not counted in `digits`: -5 with 2 digits gives
    // "-05".
    const QString text = QString::number(n < 0 ? -n : n).rightJustified(digits, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + text : text;
}

QString formatHashes(std::int64_t n)
{
    return n == 0 ? QString() : QString::number(n);
}

QString mid(const QString &s, qsizetype start1, qsizetype length)
{
    if (start1 < 1 || start1 > s.size())
        return {};
    return s.mid(start1 - 1, length);
}

qsizetype inStr(const QString &haystack, const QString &needle, qsizetype start1)
{
    if (start1 < 1 || start1 > haystack.size() + 1)
        return 0;
    if (needle.isEmpty())
        return start1;
    // indexOf answers -1 when nothing is found, which the +1 turns into 0.
    return haystack.indexOf(needle, start1 - 1) + 1;
}

QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

void RandomSource::seedFromClock()
{
    seed(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())
        ^ std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
}

int RandomSource::oneTo(int k)
{
    return int(basicInt(k * next() + 1));
}

namespace {
const QDate OleEpoch(1899, 12, 30);
}

double toOleDate(const QDateTime &local)
{
    const double days = OleEpoch.daysTo(local.date());
    const double seconds = local.time().msecsSinceStartOfDay() / 1000.0;
    return days + seconds / 86400.0;
}

QDateTime fromOleDate(double oleDate)
{
    // Negative OLE dates count the fraction forward from the day; not needed here.
    const double days = std::floor(oleDate);
    const double fraction = oleDate - days;
    const QDate date = OleEpoch.addDays(static_cast<qint64>(days));
    // Rounding absorbs the inexact fraction of a double: 2.75 gives 64800000 ms, 18:00 on 1
    // January 1900.
    const int msecs = int(std::lround(fraction * 86400000.0));
    return QDateTime(date, QTime(0, 0)).addMSecs(msecs);
}

} // namespace keyrova::platform
