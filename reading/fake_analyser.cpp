/*
 * Serves a lookup table as an analyser: analyse() walks the text from left to right and moves on
 * by the length of each word it emits, so the surfaces joined give the whole text back, blanks
 * included.
 */
#include "reading/fake_analyser.h"

namespace keyrova::reading {

QList<Morpheme> FakeAnalyser::analyse(const QString &text)
{
    ++calls;
    QList<Morpheme> words;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype length = text.size() - at;
        // Length 0 is never looked up, so an empty table key cannot stall the walk.
        for (; length > 0; --length) {
            const auto found = readings_.constFind(text.mid(at, length));
            if (found != readings_.constEnd()) {
                words.append({ found.key(), found.value() });
                break;
            }
        }
        if (length == 0) {
            // Unknown: a run of Latin letters is one word, anything else one per character.
            length = 1;
            while (text.at(at).isLetter() && text.at(at).unicode() < 0x80
                && at + length < text.size() && text.at(at + length).isLetter()
                && text.at(at + length).unicode() < 0x80)
                ++length;
            words.append({ text.mid(at, length), QString() });
        }
        at += length;
    }
    return words;
}

} // namespace keyrova::reading
