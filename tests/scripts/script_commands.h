#pragma once
// The programs a shell script calls, read from the script's syntax tree (shfmt --to-json), and
// where each of them comes from on a Debian machine.
#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace keyrova::testing {

struct ScriptCalls {
    QMap<QString, int> programs; // a program named by a literal word -> the first line calling it
    QSet<QString> functions; // functions the script defines
    QString error; // the parser's complaint when the script could not be read
};

// The programs one script calls: the first literal word of every simple command, looked
// through the wrappers that run another program (timeout, env, sudo, exec, xargs and the
// like, which are themselves counted). Words that are expansions ("$keys") name programs the
// script was handed and are skipped, as are `command -v` checks.
ScriptCalls scriptCalls(const QByteArray &script);

// The packages Debian installs with these (their Depends and Pre-Depends, recursively, as
// apt-cache knows them), the packages themselves included.
QSet<QString> packageClosure(const QStringList &packages);

// The packages of every machine: Priority required or Essential, and apt.
QStringList basePackages();

// The package that owns each of these files (dpkg's database), by path; files no package
// owns are left out.
QMap<QString, QString> owningPackages(const QStringList &paths);

// The output of a command run to its end, or an empty array when it could not run.
QByteArray commandOutput(
    const QString &program, const QStringList &arguments, const QByteArray &input = {});

} // namespace keyrova::testing
