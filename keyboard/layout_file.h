#pragma once
// Key layout files ("nomal.dat", "RightOne.dat"): the geometry of the 62 keys and of the
// hands on Shift for one home position.
//
// Binary, little-endian, no gaps. For keys 1..62: Label (2 bytes CP932), TopX, TopY, Hand
// (int16 each), 10 finger frames, then 10 more frames that replace the first ten (a reader
// keeps only the second set; the writer stores the frames twice). A frame is Picture
// (int16, -1 none), Left and Top (float32 twips): 10 bytes. After the key blocks comes the
// shift block: ShiftFingerFrames(1..10). A complete file is 62 * 208 + 100 = 12996 bytes.
//
// A file that is missing, unreadable or shorter than that is refused as a whole: a half
// read would mix the geometry of two home positions. The program carries its own copy of
// both files, which takes the place of a refused "nomal.dat" or "RightOne.dat".
#include "keyboard/key_table.h"
#include "platform/file_status.h"

#include <QByteArray>
#include <QString>

namespace keyrova::keyboard {

constexpr int LayoutFrameBytes = 10;
constexpr int LayoutKeyBlockBytes = 2 + 3 * 2 + 2 * FramesPerKey * LayoutFrameBytes; // 208
constexpr int LayoutShiftBlockBytes = ShiftFrameCount * LayoutFrameBytes; // 100
constexpr int LayoutFileBytes = LayoutKeyCount * LayoutKeyBlockBytes + LayoutShiftBlockBytes;

// The contents of one layout file; index 0 of both arrays is unused.
struct KeyLayout {
    std::array<KeyRecord, LayoutKeyCount + 1> keys {};
    std::array<FingerFrame, ShiftFrameCount + 1> shiftFrames {};
    bool operator==(const KeyLayout &) const = default;
};

enum class LayoutStatus {
    Ok,
    Missing, // no such file, or it cannot be opened
    Truncated, // empty or shorter than a complete layout
};

struct LayoutReadResult {
    LayoutStatus status = LayoutStatus::Missing;
    KeyLayout layout; // meaningful only when status is Ok
    // Why a Missing file could not be read (its path and the reason in words).
    platform::FileStatus read;
    bool ok() const { return status == LayoutStatus::Ok; }
};

// Parses the bytes of a layout file; bytes after a complete layout are ignored.
LayoutReadResult parseKeyLayout(const QByteArray &bytes);
QByteArray serializeKeyLayout(const KeyLayout &layout);

// File-system paths are native ("/..."); callers convert stored "\" paths at the edge. Only a
// regular file is read (platform/atomic_file.h); anything else counts as Missing, with the
// reason in `read`.
LayoutReadResult readKeyLayoutFile(const QString &nativePath);
// Writes through the platform's atomic writer (a temporary file, checked writes, a sync and a
// rename), so a failed write, a full disk among them (61), leaves the old file.
platform::FileStatus writeKeyLayoutFile(const QString &nativePath, const KeyLayout &layout);

// Puts a layout's geometry into the model (keys 1..62 and the Shift hands) and runs the
// fill of the course set; keyRecordCount becomes 62.
void applyKeyLayout(KeyboardModel &model, const KeyLayout &layout, platform::CourseSet courseSet);

// The layout files of the two home positions, in the data folder.
inline const QString NormalLayoutFileName = QStringLiteral("nomal.dat");
inline const QString RightOneLayoutFileName = QStringLiteral("RightOne.dat");
// The layout file of a home position in the program's "\name" form: "\RightOne.dat" for the
// right-one shift, else "\nomal.dat". (The keyboard picture: keyboardPictureNumber.)
QString layoutFileFor(bool rightOneShift);
// The four keys of the guided introduction's drill: for the right and then the left index
// finger, the key above its home key and the home key. "UJRF" in the normal home position and
// "IKRF" in the right-one shift (alphabet and romaji), "なますは" and "にのすは" for kana.
QString indexFingerDrillKeys(bool kanaCourseSet, bool rightOneShift);

// The copy of "nomal.dat" or "RightOne.dat" built into the program (Missing for other names).
LayoutReadResult builtInKeyLayout(const QString &fileName);

// ReadKeyLayoutFile: reads and applies a layout file. When the file is refused the built-in
// copy of the same name is applied instead; for a name without one the model's geometry
// stays as it was. The fill runs either way, so labels and lookups are always ready.
// Returns the status of the learner's file for the caller to report (and, when asked, why
// the file could not be read).
LayoutStatus readKeyLayoutFile(KeyboardModel &model, const QString &nativePath,
    platform::CourseSet courseSet, platform::FileStatus *readStatus = nullptr);

} // namespace keyrova::keyboard
