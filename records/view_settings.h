#pragma once
// A member's choices of how the program shows things, which the settings file Keyrova.dat
// has no field for: the progress graph's font size and whether the live speed and accuracy
// show while typing.
//
// - They live in a small file of their own per member, "ViewSettings<member>.txt" in the live
//   data folder, beside Keyrova.dat (whose format stays untouched).
// - File format (ASCII, CR LF line ends): line 1 "KeyrovaViewSettings 1", then lines
//   "name=value": "graph-font-points=<1..16>" and "live-figures=shown|hidden". Unknown names
//   and values out of range are ignored; a missing line keeps the default.
// - Saves are atomic. A file without the first line is set aside as "<name>.bad".
#include "records/file_status.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace keyrova::records {

struct ViewSettings {
    std::optional<int> graphFontPoints; // unset: the graph starts at its readable default
    bool liveFiguresShown = true;
    bool operator==(const ViewSettings &) const = default;
};

inline constexpr int GraphFontPointsMinimum = 1;
inline constexpr int GraphFontPointsMaximum = 16;

QByteArray encodeViewSettings(const ViewSettings &settings);
bool decodeViewSettings(const QByteArray &bytes, ViewSettings &settings);

// "\ViewSettings<member>.txt" in a live data folder (Windows-style), as a native path.
QString viewSettingsPath(const QString &liveDataFolder, int memberNo);
// A missing file gives the defaults and success; a broken one is set aside (defaults).
FileStatus loadViewSettings(const QString &liveDataFolder, int memberNo, ViewSettings &settings);
FileStatus saveViewSettings(
    const QString &liveDataFolder, int memberNo, const ViewSettings &settings);

} // namespace keyrova::records
