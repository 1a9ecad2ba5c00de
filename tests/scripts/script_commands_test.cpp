// The project's shell scripts (tests, tools, benchmarks, CI) run on a fresh Debian machine:
// every program they call comes from a package one of the install scripts installs, or from
// the base every Debian machine has. A program that is only here because someone installed it
// by hand fails this test, wherever it runs.
#include "tests/scripts/script_commands.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace keyrova::testing {
namespace {

TEST(ScriptCommands, FindsTheProgramsBehindWrappersAndSkipsChecksAndExpansions)
{
    struct Case {
        const char *script;
        QStringList programs;
    };
    const Case cases[] = {
        { "xrdb -merge file", { "xrdb" } },
        { "timeout 5 import -window root x.png", { "timeout", "import" } },
        { "timeout -k 2 10 xdotool key a", { "timeout", "xdotool" } },
        { "env -u DISPLAY LANG=C \"sort\" -u", { "env", "sort" } },
        { "sudo -u nobody apt-get install x", { "sudo", "apt-get" } },
        { "command -v weston || echo no", { "command", "echo" } },
        { "\"$keys\" 36; \"${cmd[@]}\" x; $(dirname \"$0\")/run", { "dirname" } },
        { "a=$(grep x f | wc -l) && [ -n \"$a\" ]", { "grep", "wc", "[" } },
        { "f() { Xvfb :1 & }; f", { "Xvfb", "f" } },
        { "exec {fd}<> \"$fifo\"", { "exec" } },
    };
    for (const Case &c : cases) {
        const ScriptCalls calls = scriptCalls(c.script);
        ASSERT_TRUE(calls.error.isEmpty()) << calls.error.toStdString();
        QStringList found = calls.programs.keys();
        QStringList expected = c.programs;
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected) << c.script;
    }
    EXPECT_TRUE(scriptCalls("f() { :; }").functions.contains("f"));
    EXPECT_FALSE(scriptCalls("if then fi").error.isEmpty());
}

bool isShellScript(const QString &path)
{
    if (path.endsWith(QLatin1String(".sh")))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray first = file.readLine(200);
    return first.startsWith("#!") && (first.contains("bash") || first.contains("/sh"));
}

// Every shell script of the checkout; build folders and git's own are left out.
QStringList projectScripts(const QString &root)
{
    QStringList scripts;
    QStringList folders { root };
    while (!folders.isEmpty()) {
        const QDir folder(folders.takeFirst());
        if (folder.exists(QStringLiteral("CMakeCache.txt")))
            continue;
        for (const QFileInfo &entry : folder.entryInfoList(
                 QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            if (entry.isSymLink())
                continue;
            if (entry.isDir()) {
                if (entry.fileName() != u".git")
                    folders.append(entry.filePath());
            } else if (isShellScript(entry.filePath())) {
                scripts.append(entry.filePath());
            }
        }
    }
    return scripts;
}

QStringList lines(const QByteArray &output)
{
    QStringList result;
    for (const QByteArray &line : output.split('\n'))
        if (!line.trimmed().isEmpty())
            result.append(QString::fromUtf8(line.trimmed()));
    return result;
}

// The places dpkg may know a program by: as found, with its links resolved, and with or
// without the /usr that a merged /usr adds.
QStringList namesForDpkg(const QString &path)
{
    QStringList names { path, QFileInfo(path).canonicalFilePath() };
    for (const QString &name : QStringList(names)) {
        if (name.startsWith(QLatin1String("/usr/")))
            names.append(name.mid(4));
        else if (!name.isEmpty())
            names.append(QStringLiteral("/usr") + name);
    }
    names.removeAll(QString());
    names.removeDuplicates();
    return names;
}

TEST(ScriptCommands, EveryProgramComesFromAPackageTheInstallScriptsInstall)
{
    const QString root = sourceDir();
    const QStringList scripts = projectScripts(root);
    ASSERT_TRUE(scripts.contains(root + "/.ci/run"))
        << "the scripts were not found under " << root.toStdString();

    QStringList installed = basePackages();
    for (const QString &installer :
        QDir(root + "/tools").entryList({ "install-*.sh" }, QDir::Files)) {
        const QStringList packages
            = lines(commandOutput("bash", { root + "/tools/" + installer, "--list" }));
        ASSERT_FALSE(packages.isEmpty()) << installer.toStdString() << " --list names no package";
        installed += packages;
    }
    const QSet<QString> available = packageClosure(installed);
    ASSERT_TRUE(available.contains("libc6")) << "apt-cache did not list the dependencies";

    const QStringList builtins = lines(commandOutput("bash", { "-c", "compgen -b; compgen -k" }));
    ASSERT_TRUE(builtins.contains("mapfile"));
    const QStringList ownPrograms = QString(KEYROVA_OWN_PROGRAMS).split(u';');

    struct Call {
        QString script;
        int line;
        QString program;
    };
    QList<Call> calls;
    QSet<QString> functions;
    QStringList failures;
    for (const QString &script : scripts) {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << script.toStdString();
        const ScriptCalls found = scriptCalls(file.readAll());
        const QString shown = QDir(root).relativeFilePath(script);
        if (!found.error.isEmpty())
            failures.append(shown + ": cannot be read: " + found.error);
        functions += found.functions;
        for (auto it = found.programs.begin(); it != found.programs.end(); ++it)
            calls.append({ script, it.value(), it.key() });
    }

    // Each program once, at its first call: the shell's own words, the project's files and
    // programs, and the rest looked up here and traced to the package that installed them.
    QMap<QString, Call> firstCalls;
    for (const Call &call : calls)
        if (!firstCalls.contains(call.program))
            firstCalls.insert(call.program, call);
    QMap<QString, QString> paths; // program -> where it is found here
    for (const Call &call : firstCalls) {
        const QString &program = call.program;
        const QString where = QDir(root).relativeFilePath(call.script) + ":"
            + QString::number(call.line) + " calls " + program;
        if (builtins.contains(program) || functions.contains(program)
            || ownPrograms.contains(program))
            continue;
        if (program.contains(u'/') && !program.startsWith(u'/')) {
            if (!QFileInfo::exists(root + "/" + program)
                && !QFileInfo::exists(QFileInfo(call.script).dir().filePath(program)))
                failures.append(where + ", which is not in the project");
            continue;
        }
        // Looked for only where Debian's packages put programs: what lies in /usr/local or a
        // home folder was put there by hand.
        const QString path = program.startsWith(u'/')
            ? program
            : QStandardPaths::findExecutable(program, { "/usr/sbin", "/usr/bin", "/sbin", "/bin" });
        if (path.isEmpty() || !QFileInfo::exists(path))
            failures.append(where + ", which is not installed here");
        else
            paths.insert(program, path);
    }
    QStringList dpkgNames;
    for (const QString &path : paths)
        dpkgNames += namesForDpkg(path);
    const QMap<QString, QString> owners = owningPackages(dpkgNames);
    for (auto it = paths.begin(); it != paths.end(); ++it) {
        const Call &call = firstCalls[it.key()];
        const QString where = QDir(root).relativeFilePath(call.script) + ":"
            + QString::number(call.line) + " calls " + call.program;
        QString owner;
        for (const QString &name : namesForDpkg(it.value()))
            if (owner.isEmpty())
                owner = owners.value(name);
        if (owner.isEmpty())
            failures.append(where + " (" + it.value() + "), which no Debian package installs");
        else if (!available.contains(owner))
            failures.append(
                where + ", which comes from " + owner + ", a package no install script installs");
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

} // namespace
} // namespace keyrova::testing
