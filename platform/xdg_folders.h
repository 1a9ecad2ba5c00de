#pragma once
// SHGetFolderPathA on a Linux desktop: the four folders the program asks for, taken from
// the XDG base and user directories and returned as Windows-style paths ("\home\ann\.config").
//
//   CSIDL_COMMON_APPDATA (0x23) -> $XDG_DATA_HOME    (default ~/.local/share)
//   CSIDL_APPDATA        (0x1A) -> $XDG_CONFIG_HOME  (default ~/.config)
//   CSIDL_LOCAL_APPDATA  (0x1C) -> $XDG_DATA_HOME    (the login's own data)
//   CSIDL_PERSONAL       (0x05) -> XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs when
//                                  that folder exists, else ~/Documents when it exists, else ~
//
// The program appends "\Keyrova\KeyrovaV3\AppData" to the first, "\Keyrova" to the second (the
// settings) and "\keyrova\records" to the third (the records).
// Should the two settings make those trees nest (both variables naming one folder, say), the
// application-data folder moves to "$XDG_DATA_HOME/keyrova-user" so that clearing one tree
// can never reach into the other. Relative XDG values are ignored, as the XDG rules say.
// The folders are not created here; whoever writes into them creates what is missing.
#include "platform/platform.h"

#include <QProcessEnvironment>
#include <QString>

namespace keyrova::platform {

// Pure: the documents folder named by a user-dirs.dirs text ("$HOME/Dokumente" or an absolute
// path), as a native path; empty when the text names none.
QString documentsDirFromUserDirs(const QString &userDirsText, const QString &home);

class XdgSpecialFolders : public SpecialFolders {
public:
    explicit XdgSpecialFolders(QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
        : env_(std::move(env))
    {
    }
    std::uint32_t folderPath(int csidl, QString &path) const override;

private:
    QString home() const;
    QString dataHome() const;
    QString configHome() const;
    QString userAppData() const;
    QString documents() const;

    QProcessEnvironment env_;
};

} // namespace keyrova::platform
