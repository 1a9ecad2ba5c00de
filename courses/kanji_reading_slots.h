#pragma once
// Which file-menu slots read their file by the kanji-reading rule (reading/): a file of its
// own per member, beside the settings file, whose format stays as it is.
//
// File "KanjiReadingSlots<member>.txt" in the live data folder, UTF-8, CR LF line ends:
//     KeyrovaKanjiReadingSlots 1
//     <course set> <menu> <slot><TAB><practice file path (Windows-style)>
// A slot reads by the rule while its practice file is the one named on its line; a slot
// that was given another file (or emptied) reads by its set's rule again. A file that does
// not read as this format is taken as empty (every slot reads by its set's rule).
#include "courses/practice_files.h"
#include "platform/file_status.h"

#include <QMap>
#include <QString>

namespace keyrova::courses {

class KanjiReadingSlots {
public:
    // The member's slots from the file in the live data folder (Windows-style).
    void load(const QString &liveDataFolder, int member);
    // True when the slot reads its file path by the rule.
    bool reads(const FileSlot &slot, const QString &path) const;
    // Sets or clears the rule of the slot for the path and saves the member's file when it
    // changed.
    [[nodiscard]] platform::FileStatus set(
        const FileSlot &slot, const QString &path, bool kanjiReading);

    // The next load reads the file again (a restore or a clearing changed it).
    void forget();
    // Removes the member's file: no slot of the member reads by the rule any more.
    [[nodiscard]] static platform::FileStatus removeFile(const QString &liveDataFolder, int member);

    QByteArray encode() const;
    void decode(const QByteArray &bytes);

private:
    static int key(const FileSlot &slot);
    QString folder_;
    int member_ = -1;
    QMap<int, QString> paths_; // set * 100 + menu * 20 + slot -> path
};

} // namespace keyrova::courses
