// Writes a built-in practice text in the form the program reads: code page 932 with CR LF
// after every line. The sources are UTF-8 with LF (a CR before the LF is dropped).
//
//   keyrova-mondai-encode <source.txt> <output.txt>
//
// Fails, writing nothing, when a character has no code page 932 form.
#include "platform/atomic_file.h"
#include "platform/cp932.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>

using keyrova::platform::fitsCp932;
using keyrova::platform::joinCp932Lines;

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source.txt> <output.txt>\n", argv[0]);
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QString text = QString::fromUtf8(source.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line end adds no line
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!fitsCp932(lines.at(i))) {
            std::fprintf(stderr, "%s:%lld: a character has no code page 932 form\n", argv[1],
                static_cast<long long>(i + 1));
            return 1;
        }
    }
    const keyrova::platform::FileStatus written = keyrova::platform::replaceFileAtomically(
        QString::fromLocal8Bit(argv[2]), joinCp932Lines(lines));
    if (!written.ok()) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[2], qPrintable(written.detail));
        return 1;
    }
    return 0;
}
