/*
 * Keeps a fixed table of key-position courses and finds a course in it by menu item name. The
 * table is built on the first call of positionCourses() and kept until the program ends, so
 * references and pointers into it stay valid. Each row's key path is put together from the short
 * constants and path(), and has to match the item's place in the menu: when a menu entry moves,
 * its path here must move too.
 */
#include "courses/position_courses.h"

namespace keyrova::courses {

namespace {
// Joined on to the character sets that include the double quote, which keeps an escaped quote out
// of their long runs of symbols.
const QString Dq = QStringLiteral("\"");
const QString D = QStringLiteral("{down}");
const QString R = QStringLiteral("{right}");
// In SendKeys notation %P is Alt+P, which opens the menu on its first entry. path(D + R + D) gives
// "%P{down}{right}{down}": down to the second entry, right into its submenu, down to that
// submenu's second item. A path without R stops at an entry of the menu itself.
QString path(const QString &steps)
{
    return QStringLiteral("%P") + steps;
}
} // namespace

const std::vector<PositionCourse> &positionCourses()
{
    // The D steps before R choose the submenu (none for home, one for middle, two for lower, three
    // for upper), those after R the item in it. Rows for the other key rows also list some
    // home-row characters. Only the three kana middle-row courses set homeUpperRowsOnly. The last
    // row has empty chars, so code that shuffles chars must handle that case first.
    static const std::vector<PositionCourse> courses = {
        // Alphabet, "Key Position(&P)".
        { "alphSFHK", QStringLiteral("Home Key  SFHK   "), QStringLiteral("SFHK"), path(R) },
        { "alphADGJL", QStringLiteral("Key Postion Home ADGJL   "), QStringLiteral("ADGJL"),
            path(R + D) },
        { "alphHomeKeysAll", QStringLiteral(" Home Key  ALL   "), QStringLiteral("ASDFGHJKL"),
            path(R + D + D) },
        { "alphWRYIP", QStringLiteral("Middle Key  WRYIP   "), QStringLiteral("SFKWRYIP"),
            path(D + R) },
        { "alphQETUO", QStringLiteral("Middle Key  QETUO@   "), QStringLiteral("ADJLQETUO@"),
            path(D + R + D) },
        { "alphMiddlekeysAll", QStringLiteral("Middle Key  ALL   "),
            QStringLiteral("QWERTYUIOP@ASDFJKL"), path(D + R + D + D) },
        { "alphXVN", QStringLiteral("Lower Key  XVN  "), QStringLiteral("XVN,/SFK"),
            path(D + D + R) },
        { "alphZCBM", QStringLiteral("Lower Key  ZCBM  "), QStringLiteral("ZCBM.ADJL"),
            path(D + D + R + D) },
        { "alphLowerkeysAll", QStringLiteral("Lower Key  ALL   "),
            QStringLiteral("ZXCVBNM,./ASDFJKL"), path(D + D + R + D + D) },
        { "alph135", QStringLiteral("Uper Key  135   "), QStringLiteral("13579ADJL"),
            path(D + D + D + R) },
        { "alph246", QStringLiteral("Uper Key  246   "), QStringLiteral("24680SFK"),
            path(D + D + D + R + D) },
        { "alph12345", QStringLiteral("Uper Key  123456  "), QStringLiteral("1234567890ASDFJKL"),
            path(D + D + D + R + D + D) },
        { "alphUperkeysKigou1", QStringLiteral("Upper Key  !#%'=  "), QStringLiteral("!#%'=SFJL"),
            path(D + D + D + R + D + D + D) },
        { "alphUperkeysKigou2", QStringLiteral("Upper Key  $&( )~|  "),
            QStringLiteral("$()~|ASDFKL&") + Dq + QStringLiteral("'"),
            path(D + D + D + R + D + D + D + D) },
        { "alphUperAllKeys", QStringLiteral("Upper Key  ALL  "),
            QStringLiteral("1234567890-^\\!#$%&'()=~|ASDFJKL") + Dq,
            path(D + D + D + R + D + D + D + D + D) },
        { "alphPossitionLeanRondomALL", QStringLiteral("Random  ALL  "),
            QStringLiteral("1234567890-^\\QWERTYUIOP@[ASDFGHJKL;:]ZXCVBNM,./!#$%&'()=~|`{+*}<>?_")
                + Dq,
            path(D + D + D + D + D) },
        // Kana, "位置学習 (&P&ｲ)".
        { "mnuKanaHomeA", QStringLiteral("位置習得 ホームキー  Ａ  "),
            QStringLiteral("とはくのれむ」"), path(R) },
        { "mnuKanaHomeB", QStringLiteral("位置習得 ホームキー  Ｂ  "),
            QStringLiteral("ちしきまりけ"), path(R + D) },
        { "mnuKanaHomeRandom", QStringLiteral("位置習得 ﾎｰﾑｷｰ ﾗﾝﾀﾞﾑ   "),
            QStringLiteral("ちとしはきくまのりれけむ」"), path(R + D + D) },
        { "mnuKanaMiddleA", QStringLiteral("位置習得  中段キー Ａ   "),
            QStringLiteral("とはくのれむてすんにら゜「"), path(D + R), true },
        { "mnuKanaMiddleB", QStringLiteral("位置習得  中段キー Ｂ   "),
            QStringLiteral("ちしきまりけたいかなら゛"), path(D + R + D), true },
        { "mnuKanaMiddleRandom", QStringLiteral("位置習得  中段キー ﾗﾝﾀﾞﾑ   "),
            QStringLiteral("ちとしはきくまのりれけむたていすかんなにらせ゛゜「"),
            path(D + R + D + D), true },
        { "mnuKanaLowA", QStringLiteral("位置習得  下段キー  Ａ   "),
            QStringLiteral("とはくのれむさひみね、め"), path(D + D + R) },
        { "mnuKanaLowB", QStringLiteral("位置習得  下段キー  Ｂ   "),
            QStringLiteral("ちしきまりけつっそこもる。ろ"), path(D + D + R + D) },
        { "mnuKanaLowRandom", QStringLiteral("位置習得  下段キー  ﾗﾝﾀﾞﾑ   "),
            QStringLiteral("ちとしはきくまのりれけむつっさそひこみもね、る。めろ"),
            path(D + D + R + D + D) },
        { "mnuKanaUperA", QStringLiteral("位置習得  最上段キー  Ａ   "),
            QStringLiteral("とはくのれむふうおゆゅわをへー"), path(D + D + D + R) },
        { "mnuKanaUperB", QStringLiteral("位置習得  最上段キー  Ｂ   "),
            QStringLiteral("ちしきまりけぬあえやゃよょほ"), path(D + D + D + R + D) },
        { "mnuKanaUperRandom", QStringLiteral("位置習得  最上段キー  ﾗﾝﾀﾞﾑ   "),
            QStringLiteral("ちとしはきくまのりれけむぬふあうえおやゆよわをほへー"),
            path(D + D + D + R + D + D) },
        { "mnuKanaPositonLearnAllkeys", QStringLiteral("位置習得  オールキー    "), QString(),
            path(D + D + D + D) },
    };
    return courses;
}

// Compares whole names, case included. The result is nullptr for a name outside the table, and
// AbcItem is one of those, so callers must test it before use.
const PositionCourse *findPositionCourse(const QString &item)
{
    for (const PositionCourse &course : positionCourses()) {
        if (item == QLatin1String(course.item))
            return &course;
    }
    return nullptr;
}

} // namespace keyrova::courses
