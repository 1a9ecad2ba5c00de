/*
 * Holds the catalogue of built-in speed-up courses and the submenus they stand in, as two tables
 * built on first use and kept for the life of the program. Small builder functions turn one row of
 * arguments into a SpeedCourse: three for courses that read a text file, one for random texts,
 * while the fixed-text course is written out directly. Menu code can walk the tables in order, and
 * findSpeedCourse() maps an item name back to its row. Rows are tied to submenus only by the
 * parent string, and to their place in the menu only by the key path, so both must follow any
 * change of order.
 */
#include "courses/speed_courses.h"

namespace keyrova::courses {

namespace {

// The course mode an item sets; Keep leaves the SpeedUp its menu set.
using Mode = std::optional<lesson::CourseMode>;
// An empty optional, so a course with Keep carries no mode of its own; code reading
// SpeedCourse::mode has to test it before taking the value.
constexpr Mode Keep = std::nullopt;
constexpr Mode Speed = lesson::CourseMode::SpeedUp;
constexpr Mode Minute = lesson::CourseMode::OneMinute;

// Zero gives an empty string, which is how path(0) ends up as plain "%S", the first entry of the
// menu.
QString downs(int n)
{
    return QStringLiteral("{down}").repeated(n);
}
// Builds the MenuReturnKeys that walk back to an item: open the menu with Alt+S, step down to the
// entry, and for a submenu item go right into it and down again. path(2) is "%S{down}{down}";
// path(7, true, 1) is "%S", seven downs, "{right}" and one more down, the second item of the
// submenu at the eighth entry. The counts are positions starting at 0, so inserting a menu entry
// shifts the number of every item below it.
QString path(int downsBefore, bool right = false, int downsAfter = 0)
{
    return QStringLiteral("%S") + downs(downsBefore)
        + (right ? QStringLiteral("{right}") : QString()) + downs(downsAfter);
}

// A global of this file that speedCourses() copies on its first call, so that call must not come
// from another file's global initialiser, which could run before this string exists.
const QString Alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// The base of all text-file rows. The braces fill SpeedCourse by position, so a field added or
// moved in the struct must be matched here and in random(). RandomPool::Fixed and length 0 are
// only fillers, since both belong to random texts; the true is clearOnFail. item and parent are
// kept as bare pointers, so they must be string literals or live as long as the table, while the
// other texts are copied into QStrings, decoded as UTF-8 because many hold Japanese.
SpeedCourse alphabetText(const char *item, const char *parent, const char *caption,
    const char *title, const char *file, const char *dataFile, int no, Mode mode, Trial trial,
    const QString &keys)
{
    return { item, parent, QString::fromUtf8(caption), QString::fromUtf8(title),
        SpeedFamily::TextFile, QString::fromUtf8(file), RandomPool::Fixed, 0,
        QString::fromUtf8(dataFile), no, mode, trial, true, keys, TextReader::Alphabet };
}

// Same row as alphabetText() with another reader, so kana courses also inherit clearOnFail = true.
SpeedCourse kanaText(const char *item, const char *parent, const char *caption, const char *title,
    const char *file, const char *dataFile, int no, Mode mode, Trial trial, const QString &keys)
{
    SpeedCourse course
        = alphabetText(item, parent, caption, title, file, dataFile, no, mode, trial, keys);
    course.reader = TextReader::Kana;
    return course;
}

// Takes clearOnFail as an argument because the romaji courses differ in it. It is independent of
// the mode: mnuYamanotesen combines Keep with true, mnuSpeedUpAKaSaTa combines Keep with false.
SpeedCourse romajiText(const char *item, const char *parent, const char *caption, const char *title,
    const char *file, const char *dataFile, int no, Mode mode, Trial trial, bool clearOnFail,
    const QString &keys)
{
    SpeedCourse course
        = alphabetText(item, parent, caption, title, file, dataFile, no, mode, trial, keys);
    course.reader = TextReader::Romaji;
    course.clearOnFail = clearOnFail;
    return course;
}

// chars matters only with RandomPool::Fixed, where it is the set to draw from; the other pools
// take their characters from the current key fill, so those rows pass {}. length is the number of
// characters in the question, for example 28 drawn from Alphabet for mnuAlphRandomABC. The false
// is clearOnFail, which concerns text files only, and the reader is likewise a filler.
SpeedCourse random(const char *item, const char *parent, const char *caption, const char *title,
    RandomPool pool, const QString &chars, int length, const char *dataFile, int no, Mode mode,
    Trial trial, const QString &keys)
{
    return { item, parent, QString::fromUtf8(caption), QString::fromUtf8(title),
        SpeedFamily::RandomText, chars, pool, length, QString::fromUtf8(dataFile), no, mode, trial,
        false, keys, TextReader::Alphabet };
}

} // namespace

// The name of each submenu is the parent string of its course rows below, and its own parent is
// the speed-up menu of its set. The strings must agree letter for letter, unusual spellings
// included.
const std::vector<SpeedSubmenu> &speedSubmenus()
{
    static const std::vector<SpeedSubmenu> menus = {
        { "mnuAlphMinuteTrial", "mnuAlphSpeedup", QStringLiteral("Minute Trial(&J&ﾏ)") },
        { "mnuAlphTenminute", "mnuAlphSpeedup", QStringLiteral("Ten minute(&J)") },
        { "mnuKanaMinuteTrial", "mnuKanaSpeedup", QStringLiteral("一分ﾄﾗｲｱﾙ(&J)") },
        { "mnuKanaTenMunite", "mnuKanaSpeedup", QStringLiteral("十分ﾄﾗｲｱﾙ(&J)") },
        { "mnuRomaMinitueTorial", "mnuRoMaJiSpeedUp", QStringLiteral("一分ﾄﾗｲｱﾙ(&J&ﾏ)") },
        { "mnuTenMinuteRomaji", "mnuRoMaJiSpeedUp", QStringLiteral("10分ﾄﾗｲｱﾙ(&J&ﾏ)") },
    };
    return menus;
}

// Returns the one shared table. It is const and never resized after it is built, so references and
// pointers to its rows stay valid.
const std::vector<SpeedCourse> &speedCourses()
{
    using P = RandomPool;
    // Within a set the rows run in menu order, and the path() arguments count along with them.
    // Alphabet and kana have items at 0 to 6, then the one-minute submenu at 7 and the ten-minute
    // one at 8. Romaji text items start at 1 because the syllable submenu takes entry 0, which
    // puts its trial submenus at 9 and 10. Course numbers are unique only inside a set: 5 is brown
    // fox in the alphabet, いろは in kana and also いろは in romaji, so a number needs its course set to
    // identify a course.
    static const std::vector<SpeedCourse> courses = {
        // Alphabet, "Speed Up(&S)".
        random("mnuAlphRandomABC", "mnuAlphSpeedup", "Random ABC(&J&ﾏ)",
            "Speed Up   Random ABC    ", P::Fixed, Alphabet, 28, "\\asrndabc.dat", 1, Speed,
            Trial::None, path(0)),
        { "mnuFixABC", "mnuAlphSpeedup", QStringLiteral("ABC(&J)"),
            QStringLiteral("Speed Up   ABC...    "), SpeedFamily::FixedText, FixedAbcLine, P::Fixed,
            0, QStringLiteral("\\asABC.dat"), 2, Speed, Trial::None, false, path(1) },
        random("mnuAlph100Chr", "mnuAlphSpeedup", "100 Chr(&J&ﾏ)", "Speed Up   100 Chr    ",
            P::HomeUpperLower, {}, 100, "\\as100ch.dat", 3, Speed, Trial::None, path(2)),
        random("mnuAlph1000Chr", "mnuAlphSpeedup", "1000 Chr(&J&ﾏ)", "Speed Up   1000 Chr    ",
            P::HomeUpperLower, {}, 1000, "\\as1000ch.dat", 4, Speed, Trial::None, path(3)),
        alphabetText("mnuAlphSpeedupString1", "mnuAlphSpeedup", "brown fox.(&J)", "brown fox  ",
            "b-fox.txt", "\\asp1.dat", 5, Speed, Trial::None, path(4)),
        alphabetText("mnuAlphSpeedupString2", "mnuAlphSpeedup", "Program(&J)", "Program  ",
            "program.txt", "\\asp2.dat", 6, Speed, Trial::None, path(5)),
        alphabetText("mnuAlphSpeedupString3", "mnuAlphSpeedup", "Government(&J)", "Government   ",
            "Gov.txt", "\\asp3.dat", 7, Speed, Trial::None, path(6)),
        random("mnuAlphMintuRondom", "mnuAlphMinuteTrial", "Rondom(&J)",
            "Speed Up   Minute trial    ", P::HomeUpperLower, {}, 1000, "\\amtrondom.dat", 8,
            Minute, Trial::OneMinute, path(7, true)),
        alphabetText("mnuAlphMinutFox", "mnuAlphMinuteTrial", "Fox(&J)", "b-fox.txt  ", "b-fox.txt",
            "\\asmfox.dat", 9, Minute, Trial::OneMinute, path(7, true, 1)),
        alphabetText("String1", "mnuAlphMinuteTrial", "Program(&J)", "Program  ", "program.txt",
            "\\amp3.dat", 10, Minute, Trial::OneMinute, path(7, true, 2)),
        alphabetText("mnuAlphTenMinString1", "mnuAlphTenminute", "string1(&J)", "Test   テスト   ",
            "string1.txt", "\\asttest.dat", 23, Speed, Trial::TenMinutes, path(8, true)),
        alphabetText("mnuAlphTenMinString2", "mnuAlphTenminute", "Government(&J)", "Government  ",
            "Gov.txt", "\\asGov.dat", 24, Speed, Trial::TenMinutes, path(8, true, 1)),
        // Kana, "ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)".
        random("mnuKanaSpeedRandomStrings", "mnuKanaSpeedup", "ﾗﾝﾀﾞﾑ いろは(&J&ﾏ)",
            "ｽﾋﾟｰﾄﾞｱｯﾌﾟ   ﾗﾝﾀﾞﾑ   ", P::HomeUpperLowerNumber, {}, 58, "\\ksrndaiu.dat", 1, Speed,
            Trial::None, path(0)),
        random("mnuKana100Chr", "mnuKanaSpeedup", "１００文字競走(&J&ﾏ)",
            "ｽﾋﾟｰﾄﾞｱｯﾌﾟ   100文字競走    ", P::HomeUpperLowerNumber, {}, 100, "\\ks100ch.dat", 2,
            Speed, Trial::None, path(1)),
        random("mnuKana1000Chr", "mnuKanaSpeedup", "1000 文字 ﾏﾗｿﾝ(&J&ﾏ)",
            "ｽﾋﾟｰﾄﾞｱｯﾌﾟ   1000文字ﾏﾗｿﾝ    ", P::HomeUpperLowerNumber, {}, 1000, "\\ks1000ch.dat", 3,
            Speed, Trial::None, path(2)),
        kanaText("mnuKanaAIUEO", "mnuKanaSpeedup", "あいうえお(&J&ﾏ)",
            "ｽﾋﾟｰﾄﾞｱｯﾌﾟ   あいうえお    ", "aiueo.txt", "\\ksAIUEO.dat", 4, Speed, Trial::None,
            path(3)),
        kanaText("mnuKanaIRoHa", "mnuKanaSpeedup", "いろは..(&J&ﾏ)", "ｽﾋﾟｰﾄﾞｱｯﾌﾟ   いろは    ",
            "iroha.txt", "\\ksIRH.dat", 5, Speed, Trial::None, path(4)),
        kanaText("mnukanaAmenimo", "mnuKanaSpeedup", "雨にも負けず(&J&ﾏ)",
            "ｽﾋﾟｰﾄﾞｱｯﾌﾟ   雨にも負けず    ", "AMeNiMo.txt", "\\ksAmenimo.dat", 6, Speed,
            Trial::None, path(5)),
        kanaText("mnuKotowaza", "mnuKanaSpeedup", "ことわざ(&J)", "ｽﾋﾟｰﾄﾞｱｯﾌﾟ   ことわざ    ",
            "ことわざ.txt", "\\ksAmenimo.dat", 7, Speed, Trial::None, path(6)),
        random("mnuKanaOneMunRandom", "mnuKanaMinuteTrial", "ﾗﾝﾀﾞﾑ(&J)",
            "ｽﾋﾟｰﾄﾞｱｯﾌﾟ   1分ﾄﾗｲｱﾙ    ", P::HomeUpperLowerNumber, {}, 1000, "\\ksminute.dat", 9,
            Speed, Trial::OneMinute, path(7, true)),
        kanaText("mnuKanaOneMunIRoHa", "mnuKanaMinuteTrial", "いろは(&J)",
            "ｽﾋﾟｰﾄﾞｱｯﾌﾟ   1分ﾄﾗｲｱﾙ  いろは  ", "iroha.txt", "\\ksmiroha.dat", 10, Minute,
            Trial::OneMinute, path(7, true, 1)),
        kanaText("mnuKanaOneMunYamanote", "mnuKanaMinuteTrial", "山の手線(&J)",
            "ｽﾋﾟｰﾄﾞｱｯﾌﾟ   1分ﾄﾗｲｱﾙ  山の手線  ", "山の手線.txt", "\\ksmyamanote.dat", 11, Minute,
            Trial::OneMinute, path(7, true, 2)),
        kanaText("mnuKanaTenMunKotowaza", "mnuKanaTenMunite", "ことわざ(&J)",
            "ｽﾋﾟｰﾄﾞｱｯﾌﾟ   10分ﾄﾗｲｱﾙ  ことわざ  ", "ことわざ.txt", "\\kstkotowaza.dat", 23, Speed,
            Trial::TenMinutes, path(8, true)),
        kanaText("mnuKanaTenMunToukaido", "mnuKanaTenMunite", "東海道(&J)",
            "ｽﾋﾟｰﾄﾞｱｯﾌﾟ   10分ﾄﾗｲｱﾙ  東海道  ", "東海道.txt", "\\ksttoukaido.dat", 24, Minute,
            Trial::TenMinutes, path(8, true, 1)),
        // Romaji, "ｽﾋﾟｰﾄﾞｱｯﾌﾟ(&S&ｽ)" after its syllable submenu "あいうえお(&J&ﾏ)".
        romajiText("mnuSpeedUpAKaSaTa", "mnuRoMaJiSpeedUp", "あ～と(&J&ﾏ)", "Speed Up  A-To.    ",
            "AKaSaTa.txt", "\\rsAKaSaTa.dat", 3, Keep, Trial::None, false, path(1)),
        romajiText("mnuSpeedUpKaKiKu", "mnuRoMaJiSpeedUp", "あ～ん(&J&ﾏ)", "Speed Up  A - Xn    ",
            "AKaKiKU.txt", "\\rsAKakiku.dat", 4, Keep, Trial::None, false, path(2)),
        romajiText("mnuSpeedUpIRoHa", "mnuRoMaJiSpeedUp", "いろは - -(&J&ﾏ)", "Speed Up  IRoHa    ",
            "IRoHa.txt", "\\rsIRoHa.dat", 5, Speed, Trial::None, true, path(3)),
        romajiText("mnuShakuninshu", "mnuRoMaJiSpeedUp", "百人一首(&J&ﾏ)", "Speed Up 百人一首.    ",
            "hyakuni.txt", "\\rshyaku.dat", 6, Speed, Trial::None, true, path(4)),
        romajiText("mnuKenpo", "mnuRoMaJiSpeedUp", "憲法より(&J&ﾏ)", "Speed Up  憲法より    ",
            "kenpou.txt", "\\rsKenpo.dat", 7, Speed, Trial::None, true, path(5)),
        romajiText("mnuAmenimomakezu", "mnuRoMaJiSpeedUp", "雨ﾆﾓﾏｹｽﾞ(&J&ﾏ)",
            "Speed Up 雨ﾆﾓﾏｹｽﾞ    ", "AMeNiMo.txt", "\\rsAmenimo.dat", 8, Speed, Trial::None, true,
            path(6)),
        romajiText("mnuYamanotesen", "mnuRoMaJiSpeedUp", "山手線(&J&ﾏ)", "Speed Up 山手線    ",
            "山の手線.txt", "\\rsYamanote.dat", 9, Keep, Trial::None, true, path(7)),
        romajiText("mnuIRoHaKaruta", "mnuRoMaJiSpeedUp", "ことわざ(&J&ﾏ)", "Speed Up ことわざ    ",
            "ことわざ.txt", "\\rsKaruta.dat", 10, Speed, Trial::None, true, path(8)),
        romajiText("mnuMinuteYamanotesen", "mnuRomaMinitueTorial", "山手線(&J&ﾏ)",
            "Speed Up  一分ﾄﾗｲｱﾙ 山の手線    ", "山の手線.txt", "\\rsmYamanote.dat", 11, Minute,
            Trial::OneMinute, true, path(9, true)),
        romajiText("mnuMinuteAmenimomakezu", "mnuRomaMinitueTorial", "雨ﾆﾓﾏｹｽﾞ(&J&ﾏ)",
            "Speed Up  一分ﾄﾗｲｱﾙ 雨ﾆﾓﾏｹｽﾞ   ", "AMeNiMo.txt", "\\rsmAmenimo.dat", 12, Keep,
            Trial::OneMinute, false, path(9, true, 1)),
        romajiText("mnuMinuteIRoHaKaruta", "mnuRomaMinitueTorial", "いろはｶﾙﾀ(&J&ﾏ)",
            "Speed Up  一分ﾄﾗｲｱﾙ ことわざ   ", "ことわざ.txt", "\\rsmKaruta.dat", 13, Keep,
            Trial::OneMinute, false, path(9, true, 2)),
        romajiText("mnuTenMinuteStr1", "mnuTenMinuteRomaji", "ことわざ(&J&ﾏ)",
            "Speed Up  十分ﾄﾗｲｱﾙ ことわざ   ", "ことわざ.txt", "\\rsTenKaruta.dat", 26, Keep,
            Trial::TenMinutes, false, path(10, true)),
        romajiText("mnuTenMinuteStr2", "mnuTenMinuteRomaji", "東海道線(&J&ﾏ)",
            "Speed Up  十分ﾄﾗｲｱﾙ 東海道線   ", "東海道.txt", "\\rsmToukaido.dat", 27, Keep,
            Trial::TenMinutes, false, path(10, true, 1)),
    };
    return courses;
}

// Gives a pointer into the shared table, which the caller must not delete, or nullptr for a name
// that is not a built-in speed course, so the result has to be checked before use.
const SpeedCourse *findSpeedCourse(const QString &item)
{
    for (const SpeedCourse &course : speedCourses()) {
        // The comparison is exact and case-sensitive: "String1" is found, "string1" is not. Item
        // names must stay plain Latin-1, as QLatin1String reads them byte by byte.
        if (item == QLatin1String(course.item))
            return &course;
    }
    return nullptr;
}

} // namespace keyrova::courses
