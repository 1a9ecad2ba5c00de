/*
 * Wraps a MeCab library opened at run time as an Analyser. The first analyser() call runs load(),
 * which pairs a library name with a dictionary folder, and keeps the outcome, either a working
 * Mecab or a reason. availability() reports that outcome once it exists; before that it probes the
 * library and the dictionary file without creating a tagger. mutex_ guards the outcome, while
 * analyse() itself runs outside it. Without KEYROVA_MECAB a stub takes the place of the wrapper
 * and load() only sets a reason.
 */
#include "reading/mecab_analyser.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#if __has_include(<mecab.h>) && defined(KEYROVA_WITH_MECAB)
#define KEYROVA_MECAB 1
#include <dlfcn.h>
#include <mecab.h>
#endif

namespace keyrova::reading {

QStringList MecabAnalyserSource::defaultDictionaryFolders()
{
    return { QStringLiteral("/var/lib/mecab/dic/ipadic-utf8"),
        QStringLiteral("/usr/lib/x86_64-linux-gnu/mecab/dic/ipadic-utf8"), QString() };
}

QStringList MecabAnalyserSource::defaultLibraryNames()
{
    return { QStringLiteral("libmecab.so.2") };
}

#ifdef KEYROVA_MECAB

namespace {
bool isKanaReading(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // Spans hiragana and katakana with the long mark ー, so a placeholder such as * is refused.
        if (c.unicode() < 0x3041 || c.unicode() > 0x30FF)
            return false;
    }
    return true;
}
} // namespace

// The library's functions, looked up by name in the loaded library.
class MecabAnalyserSource::Mecab : public Analyser {
public:
    ~Mecab() override
    {
        // The tagger goes first, because destroy_ points into the library that dlclose may unmap.
        if (tagger_ && destroy_)
            destroy_(tagger_);
        if (library_)
            dlclose(library_);
    }

    // False when the library cannot be loaded or lacks a function.
    bool openLibrary(const QString &name)
    {
        // RTLD_NOW resolves the library's symbols at once, so an unusable library fails here and
        // not in the middle of a parse.
        library_ = dlopen(QFile::encodeName(name).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library_)
            return false;
        new2_ = reinterpret_cast<decltype(new2_)>(dlsym(library_, "mecab_new2"));
        destroy_ = reinterpret_cast<decltype(destroy_)>(dlsym(library_, "mecab_destroy"));
        parse_ = reinterpret_cast<decltype(parse_)>(dlsym(library_, "mecab_sparse_tonode2"));
        info_ = reinterpret_cast<decltype(info_)>(dlsym(library_, "mecab_dictionary_info"));
        return new2_ && destroy_ && parse_ && info_;
    }

    // A tagger over a UTF-8 dictionary in the folder ("" for MeCab's default).
    bool openDictionary(const QString &folder)
    {
        if (!folder.isEmpty() && !QFileInfo(folder + QStringLiteral("/sys.dic")).isFile())
            return false;
        // An empty array still gives a valid empty C string, which leaves the choice of dictionary
        // to MeCab.
        const QByteArray arg = folder.isEmpty()
            ? QByteArray()
            : QByteArrayLiteral("-d ") + QFile::encodeName(folder);
        mecab_t *tagger = new2_(arg.constData());
        if (!tagger)
            return false;
        const mecab_dictionary_info_t *info = info_(tagger);
        const QByteArray charset = info && info->charset ? QByteArray(info->charset).toLower() : "";
        // analyse() sends and reads UTF-8, so a dictionary in another character set is refused.
        // The tagger is destroyed here because tagger_ is not set yet, and the same object can
        // then try the next folder.
        if (charset != "utf-8" && charset != "utf8") {
            destroy_(tagger);
            return false;
        }
        tagger_ = tagger;
        return true;
    }

    QList<Morpheme> analyse(const QString &text) override
    {
        QList<Morpheme> words;
        const QByteArray utf8 = text.toUtf8();
        if (!tagger_ || utf8.isEmpty())
            return words;
        for (const mecab_node_t *node = parse_(tagger_, utf8.constData(), size_t(utf8.size()));
             node; node = node->next) {
            if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE)
                continue;
            // The reading is field 7 counted from 0; an entry with fewer than eight fields, as for
            // an unknown word, keeps an empty reading.
            Morpheme word;
            word.surface = QString::fromUtf8(node->surface, node->length);
            // IPAdic: part of speech (4), conjugation (2), base form, reading, pronunciation.
            const QList<QByteArray> fields
                = QByteArray(node->feature ? node->feature : "").split(',');
            // A dictionary of another format has something else there: only kana is a reading.
            if (fields.size() > 7 && isKanaReading(QString::fromUtf8(fields.at(7))))
                word.reading = QString::fromUtf8(fields.at(7));
            words.append(word);
        }
        return words;
    }

private:
    void *library_ = nullptr;
    mecab_t *tagger_ = nullptr;
    mecab_t *(*new2_)(const char *) = nullptr;
    void (*destroy_)(mecab_t *) = nullptr;
    const mecab_node_t *(*parse_)(mecab_t *, const char *, size_t) = nullptr;
    const mecab_dictionary_info_t *(*info_)(mecab_t *) = nullptr;
};

void MecabAnalyserSource::load()
{
    bool libraryFound = false;
    for (const QString &name : libraryNames_) {
        // A fresh object for each name: one that fails is destroyed, and its library closed,
        // before the next is tried.
        auto mecab = std::make_unique<Mecab>();
        if (!mecab->openLibrary(name))
            continue;
        libraryFound = true;
        for (const QString &folder : dictionaryFolders_) {
            if (mecab->openDictionary(folder)) {
                mecab_ = std::move(mecab);
                reason_.clear();
                return;
            }
        }
    }
    reason_ = libraryFound ? NoMecabDictionaryReason : NoMecabLibraryReason;
}

#else

// Completes the nested type for the unique_ptr; no object of it is created, so analyser() gives
// nullptr.
class MecabAnalyserSource::Mecab : public Analyser {
public:
    QList<Morpheme> analyse(const QString &) override { return {}; }
};

void MecabAnalyserSource::load()
{
    reason_ = NoMecabSupportReason;
}

#endif

MecabAnalyserSource::MecabAnalyserSource(QStringList libraryNames, QStringList dictionaryFolders)
    : libraryNames_(std::move(libraryNames))
    , dictionaryFolders_(std::move(dictionaryFolders))
{
}

// Defined here because destroying mecab_ needs the complete Mecab type.
MecabAnalyserSource::~MecabAnalyserSource() = default;

Analyser *MecabAnalyserSource::analyser()
{
    std::lock_guard lock(mutex_);
    if (!tried_) {
        // Set whatever load() finds, so a failure is kept too and this source does not try again.
        tried_ = true;
        load();
    }
    return mecab_.get();
}

QString MecabAnalyserSource::unavailableReason() const
{
    std::lock_guard lock(mutex_);
    return reason_;
}

QString MecabAnalyserSource::availability()
{
    {
        // The lock ends with this block; the probing below reads only the two lists, which nothing
        // here changes after construction.
        std::lock_guard lock(mutex_);
        if (tried_)
            return reason_;
    }
#ifdef KEYROVA_MECAB
    bool library = false;
    for (const QString &name : libraryNames_) {
        if (void *handle = dlopen(QFile::encodeName(name).constData(), RTLD_LAZY | RTLD_LOCAL)) {
            dlclose(handle);
            library = true;
            break;
        }
    }
    if (!library)
        return NoMecabLibraryReason;
    for (const QString &folder : dictionaryFolders_) {
        const QString dictionary
            = folder.isEmpty() ? QStringLiteral("/var/lib/mecab/dic/debian") : folder;
        // A found file does not prove its character set, so a later load() can still fail.
        if (QFileInfo(dictionary + QStringLiteral("/sys.dic")).isFile())
            return {};
    }
    return NoMecabDictionaryReason;
#else
    return NoMecabSupportReason;
#endif
}

bool MecabAnalyserSource::loaded() const
{
    std::lock_guard lock(mutex_);
    return mecab_ != nullptr;
}

} // namespace keyrova::reading
