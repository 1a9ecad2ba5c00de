#pragma once
// A complete data folder for the clearing and backup tests, and small readers of the file
// formats written here from the byte layouts (not with the code under test): typed values of
// Keyrova.dat and the 21-byte records of Strok.dat and Max.dat.
#include "platform/cp932.h"
#include "tests/records/fixture_bytes.h"
#include "tests/support/temp_dir.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QString>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

// Readable failure output for texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << text.toStdString();
}

namespace keyrova::records::testing {

// One value of Keyrova.dat: its tag and payload bytes.
struct RawValue {
    int tag = 0;
    QByteArray payload;

    int int16() const
    {
        return tag == 2 ? std::int16_t(std::uint8_t(payload[0]) | std::uint8_t(payload[1]) << 8)
                        : 0;
    }
    std::int32_t int32() const
    {
        std::int32_t v = 0;
        if (tag == 3)
            std::memcpy(&v, payload.constData(), 4);
        return v;
    }
    bool isTrue() const { return tag == 11 && payload == QByteArray("\xFF\xFF", 2); }
    QString text() const { return tag == 8 ? platform::fromCp932(payload) : QString(); }
};

// Values 1.. of a Keyrova.dat (element 0 is value 1); reading stops at a cut-off value.
inline std::vector<RawValue> readRawValues(const QByteArray &bytes)
{
    std::vector<RawValue> values;
    qsizetype at = 0;
    auto u16 = [&](qsizetype i) {
        return int(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
    };
    while (at + 2 <= bytes.size()) {
        const int tag = u16(at);
        at += 2;
        qsizetype size = 0;
        switch (tag) {
        case 0:
            size = 0;
            break;
        case 2:
        case 11:
            size = 2;
            break;
        case 3:
        case 4:
            size = 4;
            break;
        case 5:
            size = 8;
            break;
        case 8:
            if (at + 2 > bytes.size())
                return values;
            size = u16(at);
            at += 2;
            break;
        default:
            return values;
        }
        if (at + size > bytes.size())
            return values;
        values.push_back({ tag, bytes.mid(at, size) });
        at += size;
    }
    return values;
}

// A 21-byte record: member, date, course code, course id, correct, misses, seconds.
inline QByteArray recordBytes(int member, int courseCode, int correct)
{
    QByteArray r(21, '\0');
    r[0] = char(member);
    const double date = 46000.5 + correct;
    std::memcpy(r.data() + 1, &date, 8);
    const std::int16_t fields[] = { std::int16_t(courseCode), std::int16_t(courseCode % 1000),
        std::int16_t(correct), std::int16_t(1) };
    std::memcpy(r.data() + 9, fields, 8);
    const float seconds = 30.0f;
    std::memcpy(r.data() + 17, &seconds, 4);
    return r;
}

inline std::vector<QByteArray> splitRecords(const QByteArray &bytes)
{
    std::vector<QByteArray> records;
    for (qsizetype at = 0; at + 21 <= bytes.size(); at += 21)
        records.push_back(bytes.mid(at, 21));
    return records;
}

// Every file below a folder, by relative path.
inline QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

// The trial history of four members, interleaved: 0 1 2 3 1 0 2 1 3.
inline QByteArray historyOfFourMembers()
{
    QByteArray bytes;
    int n = 0;
    for (int member : { 0, 1, 2, 3, 1, 0, 2, 1, 3 }) {
        bytes.append(recordBytes(member, 2001 + n % 5, 40 + n));
        ++n;
    }
    return bytes;
}

// A shared-login data folder (AppDataFolder) holding all files a backup copies, each with
// content of its own.
inline void writeFullDataFolder(const keyrova::testing::TempDir &dir, const QString &sub)
{
    const QString at = sub.isEmpty() ? QString() : sub + QStringLiteral("/");
    dir.write(at + QStringLiteral("Keyrova.dat"), keyrovaFixture(KeyrovaFixtureForm::Save));
    dir.write(at + QStringLiteral("Strok.dat"), historyOfFourMembers());
    dir.write(at + QStringLiteral("Max.dat"), recordBytes(1, 2001, 70) + recordBytes(0, 2002, 60));
    dir.write(
        at + QStringLiteral("filename.dat"), platform::toCp932(QStringLiteral("\\練習.txt\r\n")));
    dir.write(at + QStringLiteral("Romajiset.dat"), QByteArray("1,\"a\"\r\n"));
    dir.write(at + QStringLiteral("oldData/Max.dat"), recordBytes(2, 2003, 33));
    dir.write(at + QStringLiteral("oldData/Strok.dat"), recordBytes(3, 2004, 34));
    for (int m = 0; m < 4; ++m) {
        const QString user = at + QStringLiteral("User_%1/").arg(m);
        dir.write(user + QStringLiteral("Max.dat"), recordBytes(m, 1001, 10 + m));
        dir.write(user + QStringLiteral("filename.dat"),
            QByteArray("\\m") + QByteArray::number(m) + "\r\n");
        dir.write(user + QStringLiteral("Romajiset.dat"),
            QByteArray("2,\"i") + QByteArray::number(m) + "\"\r\n");
        dir.write(user + QStringLiteral("Strok.dat"), recordBytes(m, 1002, 20 + m));
    }
}

} // namespace keyrova::records::testing
