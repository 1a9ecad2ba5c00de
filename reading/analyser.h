#pragma once
// A morphological analyser: cuts a Japanese sentence into words and gives each word's
// reading. The kanji-reading rule of the practice files asks one through AnalyserSource,
// which creates it on first use only (a dictionary is large: it is never loaded at start-up).
#include <QList>
#include <QString>

namespace keyrova::reading {

struct Morpheme {
    QString surface; // the word as written
    QString reading; // its reading in katakana or hiragana; empty when the analyser has none
    bool operator==(const Morpheme &) const = default;
};

class Analyser {
public:
    virtual ~Analyser() = default;
    // The words of text, in order; their surfaces together give the text without its blanks.
    virtual QList<Morpheme> analyse(const QString &text) = 0;
};

// Where the program gets its analyser. The first call of analyser() creates it (loads the
// library and its dictionary); later calls give the same one.
class AnalyserSource {
public:
    virtual ~AnalyserSource() = default;
    // The analyser, or nullptr when there is none; unavailableReason() then says why.
    virtual Analyser *analyser() = 0;
    // Why there is no analyser, in the program's language ("" while one could be created).
    virtual QString unavailableReason() const = 0;
    // Whether an analyser can be had, as far as a look without loading it tells: "" when it
    // can, else the reason. After a first request, what that request found.
    virtual QString availability() { return analyser() ? QString() : unavailableReason(); }
};

} // namespace keyrova::reading
