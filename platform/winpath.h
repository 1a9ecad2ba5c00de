#pragma once
// Stored paths and course keys use "\" as on Windows; the file system sees "/" paths.
// Conversion happens only here, at the edge, and names are matched without regard to case.
#include <QString>

namespace keyrova::platform {

// "\home\ann\AppData\Keyrova.dat" -> "/home/ann/AppData/Keyrova.dat". Each component that
// does not exist with the given case is looked up case-insensitively in its folder; the
// first match in sorted order wins. Missing components are kept as written.
QString toNativePath(const QString &windowsPath);

// "/home/ann/x" -> "\home\ann\x".
QString toWindowsPath(const QString &nativePath);

// Joins a folder and a name that begins with "\" (the program's "folder & \"name"" form).
QString joinWindowsPath(const QString &folder, const QString &name);

// The text after the last "\" (or the whole text).
QString windowsFileName(const QString &windowsPath);

} // namespace keyrova::platform
