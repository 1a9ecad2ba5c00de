#pragma once
// The analyser MeCab (libmecab.so.2) with a UTF-8 dictionary in the IPAdic format
// (Debian: libmecab2 and mecab-ipadic-utf8), loaded with dlopen when it is first asked for.
// Without the library or the dictionary there is no analyser and the reason names what is
// missing. Only words and the library's own dictionary folders reach MeCab: no text of a
// file is ever part of a path or a command.
#include "reading/analyser.h"

#include <QStringList>
#include <memory>
#include <mutex>

namespace keyrova::reading {

class MecabAnalyserSource : public AnalyserSource {
public:
    // The dictionary folders tried in turn ("" is MeCab's own default from its mecabrc);
    // the library file names tried in turn.
    static QStringList defaultDictionaryFolders();
    static QStringList defaultLibraryNames();

    MecabAnalyserSource(QStringList libraryNames = defaultLibraryNames(),
        QStringList dictionaryFolders = defaultDictionaryFolders());
    ~MecabAnalyserSource() override;

    Analyser *analyser() override;
    QString unavailableReason() const override;
    // The library can be opened and one of the dictionary folders holds a dictionary; the
    // dictionary is not loaded.
    QString availability() override;
    // True once the library and its dictionary were loaded (for the start-up check).
    bool loaded() const;

private:
    class Mecab;
    void load();

    QStringList libraryNames_;
    QStringList dictionaryFolders_;
    mutable std::mutex mutex_;
    bool tried_ = false;
    std::unique_ptr<Mecab> mecab_;
    QString reason_;
};

inline const QString NoMecabLibraryReason
    = QStringLiteral("形態素解析器 MeCab（libmecab2）が見つかりません。");
inline const QString NoMecabDictionaryReason
    = QStringLiteral("MeCab の辞書（mecab-ipadic-utf8）が見つかりません。");
inline const QString NoMecabSupportReason
    = QStringLiteral("このプログラムは MeCab を使わずにビルドされています。");

} // namespace keyrova::reading
