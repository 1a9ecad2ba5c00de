#pragma once
// An analyser for tests: cuts a text by the longest word of its table at each place; what
// no word covers becomes one word per character without a reading.
#include "reading/analyser.h"

#include <QHash>

namespace keyrova::reading {

class FakeAnalyser : public Analyser {
public:
    FakeAnalyser() = default;
    explicit FakeAnalyser(QHash<QString, QString> readings)
        : readings_(std::move(readings))
    {
    }
    void add(const QString &surface, const QString &reading) { readings_.insert(surface, reading); }
    QList<Morpheme> analyse(const QString &text) override;

    int calls = 0; // texts analysed

private:
    QHash<QString, QString> readings_;
};

// A source that gives its analyser, or none with a reason.
class FakeAnalyserSource : public AnalyserSource {
public:
    explicit FakeAnalyserSource(Analyser *analyser, QString reason = {})
        : analyser_(analyser)
        , reason_(std::move(reason))
    {
    }
    Analyser *analyser() override
    {
        ++requests;
        return analyser_;
    }
    QString unavailableReason() const override { return analyser_ ? QString() : reason_; }
    // As a look without loading would tell (not counted as a request).
    QString availability() override { return unavailableReason(); }
    int requests = 0;

private:
    Analyser *analyser_;
    QString reason_;
};

} // namespace keyrova::reading
