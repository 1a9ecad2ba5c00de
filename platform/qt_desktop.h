#pragma once
// Pointer, foreground test, input method, help pages and the text editor on a Qt desktop.
// Help and editor go through QDesktopServices with file URLs: no shell is involved and no
// path is ever run as a command.
#include "platform/platform.h"

#include <QString>

namespace keyrova::platform {

// The folder of the program's own files, <programDir>/../share/keyrova (native, cleaned): the
// guidance voices and the help, installed once whatever help-file name the program uses.
QString programDataDir(const QString &programDir);

// The HTML help standing for a help file: "...\KeyrovaH\keyrovaH.chm" ->
// "<programDir>/../share/keyrova/help/index.html" (a native path, cleaned). A page may follow
// after "::/" ("...\KeyrovaH\keyrovaH.chm::/graph.html" -> ".../help/graph.html"); a page with a
// folder part or of another kind gives the index. Empty when there is no help file.
QString helpPageFor(const QString &helpFile, const QString &programDir);

// A file the editor may be handed: an existing, non-executable regular file whose content
// type is plain text and not a launcher (.desktop) that a desktop would start.
bool isEditableTextFile(const QString &nativePath);

class QtDesktop : public Desktop {
public:
    explicit QtDesktop(QString programDir)
        : programDir_(std::move(programDir))
    {
    }
    void setPointer(int x, int y) override;
    bool isForeground(const QWidget *window) const override;
    void closeInputMethod(QWidget *window) override;
    bool openHelp(const QString &helpFile) override;
    bool openTextEditor(const QString &windowsPath) override;

private:
    QString programDir_; // native path of the executable's folder
};

} // namespace keyrova::platform
