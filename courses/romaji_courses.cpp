/*
 * Builds three fixed tables of romaji courses: the text-file position courses, the introduction
 * courses and the two syllable speed courses. The small helpers each fill one kind of row, either
 * with the name of a text file or with a slash-separated syllable list, and leave the other fields
 * at their defaults. Each table is built on the first call of its function and the same object is
 * returned from then on. Key paths are written out by menu position, so the order of the menu and
 * the counts here must change together.
 */
#include "courses/romaji_courses.h"

namespace keyrova::courses {

namespace {

// Zero downs adds nothing, so the first item of a menu has the bare prefix as its path.
// steps("%P{right}{right}", 2) gives "%P{right}{right}{down}{down}".
QString steps(const char *prefix, int downs, const char *suffix = "")
{
    return QString::fromLatin1(prefix) + QStringLiteral("{down}").repeated(downs)
        + QString::fromLatin1(suffix);
}

// For courses that stand directly in the mnuRomajiPositionStep2 menu, which is why downs alone
// gives the key path. The wording is Japanese in part and must be read as UTF-8; the item name
// goes in as it stands.
RomajiCourse text(
    const char *item, const char *caption, const char *title, const char *file, int downs)
{
    RomajiCourse course { item, "mnuRomajiPositionStep2", QString::fromUtf8(caption),
        QString::fromUtf8(title) };
    course.textFile = QString::fromUtf8(file);
    course.returnKeys = steps("%P", downs);
    return course;
}

// Leaves the parent menu null and the caption empty, unlike text(), so code that goes through
// these rows must allow for both. The list is plain ASCII, so Latin-1 decoding is enough. With
// random set the same list format is used, only flagged for shuffling.
RomajiCourse syllables(
    const char *item, const char *title, const char *list, bool random, const QString &keys)
{
    RomajiCourse course { item, nullptr, QString(), QString::fromUtf8(title) };
    course.syllables = QString::fromLatin1(list);
    course.randomOrder = random;
    course.returnKeys = keys;
    return course;
}

// Takes the two flags from the caller because the example texts differ in them, while the other
// helpers leave both at their defaults.
RomajiCourse example(const char *item, const char *title, const char *file, const QString &keys,
    bool clearsFirst, bool sendsKeysOnFail)
{
    RomajiCourse course { item, nullptr, QString(), QString::fromUtf8(title) };
    course.textFile = QString::fromUtf8(file);
    course.returnKeys = keys;
    course.clearsFirst = clearsFirst;
    course.sendsKeysOnFail = sendsKeysOnFail;
    return course;
}

// Syllables stand between slashes, and the list starts with a slash and closes with "/end/"; a new
// list must keep that form. This one is used by both the in-order and the random course, so an
// edit changes both.
const char *const AtoTo = "/a/i/u/e/o/ka/ki/ku/ke/ko/sa/si/su/se/so/ta/ti/tu/te/to/end/";
// The two literals join to one string, so the slash after "re" must stay or "re" and "ro" would
// merge. The comma and the full stop are entries of their own.
const char *const NaToXn = "/na/ni/nu/ne/no/ha/hi/hu/he/ho/ma/mi/mu/me/mo/ya/yu/yo/ra/ri/ru/re/"
                           "ro/wa/wo/xn/,/./end/";

} // namespace

const std::vector<RomajiCourse> &romajiPositionCourses()
{
    // The last argument runs from 0 to 9 in row order. The file submenu of the same menu follows
    // at ten downs, as its path in fileSlotMenus() has it, so a row added here means raising that
    // count as well.
    static const std::vector<RomajiCourse> courses = {
        text("mnuAGyou", "あ行(&J&ﾏ)", "Postion learn  A la    ", "AGyou.txt", 0),
        text("mnuKaGyou", "か行(&J&ﾏ)", "Postion learn  Ka Ga    ", "KaGyou.txt", 1),
        text("mnuSaGyou", "さ行(&J&ﾏ)", "Postion learn  Sa Za    ", "SaGyou.txt", 2),
        text("mnuTaGyou", "た行(&J&ﾏ)", "Postion learn  Ta Da    ", "TaGyou.txt", 3),
        text("mnuNaGyou", "な行(&J&ﾏ)", "Postion learn  Na Nya    ", "NaGyou.txt", 4),
        text("mnuHaGyou", "は行(&J&ﾏ)", "Postion learn  Ha Ba    ", "HaGyou.txt", 5),
        text("mnuMaGyou", "ま行(&J&ﾏ)", "Postion learn  Ma Mya    ", "MaGyou.txt", 6),
        text("mnuYaGyou", "や～ん(&J&ﾏ)", "Postion learn  Ya Xn    ", "YaGyou.txt", 7),
        text("mnuRomajiPositionString1", "例文 １(&J&ﾏ)", "Postion learn  String3   ",
            "Step2St1.txt", 8),
        text("mnuRomajiPositionString2", "例文 ２(&J&ﾏ)", "Postion learn  String4   ",
            "Step2St2.txt", 9),
    };
    return courses;
}

const std::vector<RomajiCourse> &romajiIntroductionCourses()
{
    // The paths with no {down} at the end, for the first item of each of the two groups; the rows
    // after it add one step each through steps().
    const QString first = QStringLiteral("%P{right}{right}");
    const QString second = QStringLiteral("%P{right}{down}{right}");
    // The single-row lists run up and back down, as in a i u e o o e u i a, while the random AIUEO
    // list names each syllable once. The last three rows have no key path and pass false for
    // sendsKeysOnFail, since they have no keys to send; the other example rows have a path and
    // pass true. Keep the two in step when adding a row.
    static const std::vector<RomajiCourse> courses = {
        syllables(
            "mnuAIUEO", "Postion learn  AIUEO..    ", "/a/i/u/e/o/o/e/u/i/a/end/", false, first),
        syllables("mnuRandomAIUEO", "Postion learn  Random AIUEO..    ", "/a/i/u/e/o/end/", true,
            steps("%P{right}{right}", 1)),
        syllables("mnuRomajiPositionKa", "Postion learn  Ka...    ",
            "/ka/ki/ku/ke/ko/ko/ke/ku/ki/ka/end/", false, steps("%P{right}{right}", 2)),
        syllables("mnuRomajiPositionSa", "Postion learn  Sa..    ",
            "/sa/si/su/se/so/so/se/su/si/sa/end/", false, steps("%P{right}{right}", 3)),
        syllables("mnuRomajiPositionTa", "Postion learn  Ta..    ",
            "/ta/ti/tu/te/to/to/te/tu/ti/ta/end/", false, steps("%P{right}{right}", 4)),
        syllables("mnuStratAKaSaTa", "Postion learn  A-To..    ", AtoTo, false,
            steps("%P{right}{right}", 5)),
        syllables("mnuRomajiPositionRandomAtoTo", "Postion learn  Random A-To..    ", AtoTo, true,
            steps("%P{right}{right}", 6)),
        example("mnuAKaSaTaNaStrings1", "Postion learn  String1    ", "AKaSa1.txt",
            steps("%P{right}{right}", 7), false, true),
        syllables("mnuRomajiPositionNa", "Postion learn  Na..    ",
            "/na/ni/nu/ne/no/no/ne/nu/ni/na/end/", false, second),
        syllables("mnuRomajiPositionHa", "Postion learn  Ha..    ",
            "/ha/hi/hu/he/ho/ho/he/hu/hi/ha/end/", false, steps("%P{right}{down}{right}", 1)),
        syllables("mnuRomajiPositionMa", "Postion learn  Ma..    ",
            "/ma/mi/mu/me/mo/mo/me/mu/mi/ma/end/", false, steps("%P{right}{down}{right}", 2)),
        syllables("mnuRomajiPositionRa", "Postion learn  Ra..    ",
            "/ra/ri/ru/re/ro/ro/re/ru/ri/ra/end/", false, steps("%P{right}{down}{right}", 3)),
        syllables("mnuRomajiPositionYaWaXn", "Postion learn  Ya..    ",
            "/ya/yu/yo/,/wa/wo/xn/./xn/wo/wa/,/yo/yu/ya/./end/", false,
            steps("%P{right}{down}{right}", 4)),
        syllables("mnuStratHaMaYaRaWaXn", "Postion learn  Na-Xn    ", NaToXn, false,
            steps("%P{right}{down}{right}", 5)),
        syllables("mnuRadomHaMaYaRaWaXn", "Postion learn  Random Na-Xn    ", NaToXn, true,
            steps("%P{right}{down}{right}", 6)),
        example("mnuNaHaMaStrings1", "Postion learn String3    ", "NaHaMa1.txt",
            steps("%P{right}{down}{right}", 7), false, true),
        example("mnuIRoHa", "IRoHa     ", "iroha.txt", steps("%P{right}", 4), true, true),
        example("lalilu", "ぁぃぅぇぉっゃゅょ     ", "lalilu.txt", QString(), true, false),
        example("KyaKyuKyo", "きゃきゅきょ　　 ", "KyaKyu.txt", QString(), true, false),
        example("GaGiGu", "がぎぐ・・・　　 ", "GaGiGu.txt", QString(), true, false),
    };
    return courses;
}

const std::vector<RomajiCourse> &romajiSyllableSpeedCourses()
{
    // The lambda runs once, when the table is first needed, and lets the second course be made
    // from the first.
    static const std::vector<RomajiCourse> courses = [] {
        // Three runs up and three runs down, 30 syllables in all. The random course takes over the
        // same list, so it is just as long.
        const char *const list
            = "/a/i/u/e/o/a/i/u/e/o/a/i/u/e/o/o/e/u/i/a/o/e/u/i/a/o/e/u/i/a/end/";
        RomajiCourse inOrder { "mnuSpeedupAIUEO", "mnuStartAIUEO",
            QStringLiteral("あいうえお(&J&ﾏ)"), QStringLiteral("Speed Up  AIUEO..    ") };
        inOrder.syllables = QString::fromLatin1(list);
        inOrder.returnKeys = QStringLiteral("%S{right}");
        inOrder.dataFile = QStringLiteral("\\rsAIUEO.dat");
        inOrder.courseNo = 1;
        // The copy is taken after the list is set, so the parent menu and syllables carry over.
        // Whatever must differ is replaced below; a field newly set on inOrder above this line
        // also reaches the random course unless it is replaced too.
        RomajiCourse shuffled = inOrder;
        shuffled.item = "mnuSpeedupRandomAIUEO";
        shuffled.caption = QStringLiteral("ﾗﾝﾀﾞﾑあいうえお(&J&ﾏ)");
        shuffled.title = QStringLiteral("Speed Up  Random AIUEO..    ");
        shuffled.randomOrder = true;
        shuffled.returnKeys = QStringLiteral("%S{right}{down}");
        // The data file and course number are replaced along with the wording; left out, the
        // random course would carry those of the in-order one.
        shuffled.dataFile = QStringLiteral("\\rsRandAIUEO.dat");
        shuffled.courseNo = 2;
        return std::vector<RomajiCourse> { inOrder, shuffled };
    }();
    return courses;
}

} // namespace keyrova::courses
