/*
 * Turns a menu path into key events, two entries for each character of the letter form.
 * Translation has to come first, because positions and the final count are taken from that form.
 * "%S{down}{down}{right}" becomes "%SDDR" and gives ten events: Alt, S, Down, Down, Right.
 */
#include "courses/menu_keys.h"

namespace keyrova::courses {

namespace {

void replaceToken(QString &path, const QString &token, QChar letter)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = path.indexOf(token, from);
        if (at < 0)
            return;
        path.replace(at, token.size(), letter);
        // Goes on behind the letter just written.
        from = at + 1;
    }
}

int virtualKeyOfLetter(QChar letter)
{
    const char16_t code = letter.toUpper().unicode();
    // Zero, the value for no key, when the code does not fit a byte; 's' and 'S' both give 83.
    return code < 256 ? int(code) : 0;
}

int virtualKeyOfStep(QChar step)
{
    switch (step.unicode()) {
    case u'D':
        return menu_vk::Down;
    case u'R':
        return menu_vk::Right;
    case u'E':
        return menu_vk::Enter;
    default:
        return 0;
    }
}

} // namespace

void translateMenuPath(QString &path)
{
    replaceToken(path, QStringLiteral("{down}"), QLatin1Char('D'));
    replaceToken(path, QStringLiteral("{right}"), QLatin1Char('R'));
    replaceToken(path, QStringLiteral("{enter}"), QLatin1Char('E'));
}

QList<MenuKeyEvent> sendMenuKeys(QString &path)
{
    if (path.isEmpty())
        return {};
    translateMenuPath(path);
    const qsizetype n = path.size();
    QList<MenuKeyEvent> events;
    // The first character is not looked at: whatever it is, it stands for Alt.
    events.append({ menu_vk::Alt, false });
    events.append({ menu_vk::Alt, true });
    const int letter = n >= 2 ? virtualKeyOfLetter(path.at(1)) : 0;
    events.append({ letter, false });
    events.append({ letter, true });
    for (qsizetype q = 3; q <= n; ++q) {
        const int key = virtualKeyOfStep(path.at(q - 1));
        // A character that is no step leaves both of its entries as key 0, press.
        events.append({ key, false });
        events.append({ key, key != 0 });
    }
    events.resize(2 * n); // a one-character path sends Alt alone
    return events;
}

QList<MenuKeyEvent> helpKeyEvents()
{
    return { { menu_vk::F1, false }, { menu_vk::F1, true } };
}

} // namespace keyrova::courses
