/*
 * Answers whether the keyboard is Japanese, and from that the GetKeyboardType queries. Both text
 * parsers only cut out a model and a layout list; japaneseFrom gives the verdict for either. Its
 * nullopt means "no answer here" and sends resolveJapaneseKeyboard on to the next source, while a
 * false ends the search just as a true does.
 */
#include "platform/keyboard_type.h"

#include <QList>
#include <QStringList>

namespace keyrova::platform {
namespace {

std::optional<bool> japaneseFrom(const QString &model, const QString &layouts)
{
    // Only the first layout counts: "jp,us" gives "jp" and so true, while "us,jp" gives "us" and
    // is false unless the model is jp106.
    const QString firstLayout = layouts.section(QLatin1Char(','), 0, 0).trimmed();
    if (firstLayout.isEmpty() && model.trimmed().isEmpty())
        return std::nullopt;
    return firstLayout == QLatin1String("jp") || model.trimmed() == QLatin1String("jp106");
}

// The value of NAME=value or NAME="value" in a shell-style file.
QString shellValue(const QString &text, const QString &name)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString found;
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        // The name must open the line and be followed directly by "=", so a commented-out
        // assignment or a longer name does not match.
        if (!line.startsWith(name + QLatin1Char('=')))
            continue;
        QString value = line.mid(name.size() + 1).trimmed();
        // A lone quote is its own front and back, so the size test keeps it from passing as a
        // pair; it also guards front() and back() against an empty value. With "jp" in quotes the
        // size is 4 and mid(1, 2) leaves jp.
        if (value.size() >= 2
            && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        found = value; // the last assignment counts, as in the shell
    }
    return found;
}

} // namespace

std::optional<bool> japaneseFromXkbRulesNames(const QByteArray &property)
{
    // Field 0 is the rules name and is not used. value() gives an empty array past the end, so a
    // short or empty property ends as nullopt instead of an index error.
    const QList<QByteArray> fields = property.split('\0');
    const QString model = QString::fromLatin1(fields.value(1));
    const QString layouts = QString::fromLatin1(fields.value(2));
    return japaneseFrom(model, layouts);
}

std::optional<bool> japaneseFromDefaultKeyboard(const QString &fileText)
{
    return japaneseFrom(shellValue(fileText, QStringLiteral("XKBMODEL")),
        shellValue(fileText, QStringLiteral("XKBLAYOUT")));
}

bool resolveJapaneseKeyboard(std::optional<bool> setting,
    const std::optional<QByteArray> &xkbRulesNames,
    const std::optional<QString> &defaultKeyboardText)
{
    if (setting)
        return *setting;
    if (xkbRulesNames) {
        if (const auto fromX = japaneseFromXkbRulesNames(*xkbRulesNames))
            return *fromX;
    }
    if (defaultKeyboardText) {
        if (const auto fromFile = japaneseFromDefaultKeyboard(*defaultKeyboardText))
            return *fromFile;
    }
    return false;
}

int FixedKeyboardType::keyboardType(int which) const
{
    switch (which) {
    case 0:
        return japanese_ ? 7 : 4;
    case 1:
        return japanese_ ? 2 : 0;
    case 2:
        return 12;
    default:
        return 0;
    }
}

} // namespace keyrova::platform
