/*
 * Runs outside tools and turns their text output into sets and maps. A script's bytes go through
 * shfmt, whose JSON syntax tree is walked recursively to gather called programs and defined
 * functions. The package queries share one process helper and differ in how they parse its lines.
 * Nothing is kept between calls except a constant table of wrapper programs, so the functions can
 * be called in any order.
 */
#include "tests/scripts/script_commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <optional>

namespace keyrova::testing {

namespace {

// The text of a word made only of literal parts (quoted or not); nothing for expansions.
std::optional<QString> literal(const QJsonValue &word)
{
    // A word without parts gives an empty string, not nullopt, so callers have to test for both.
    QString text;
    for (const QJsonValue &part : word.toObject().value(u"Parts").toArray()) {
        const QJsonObject object = part.toObject();
        const QString type = object.value(u"Type").toString();
        if (type == u"Lit" || type == u"SglQuoted") {
            text += object.value(u"Value").toString();
        } else if (type == u"DblQuoted") {
            // A double-quoted part holds its own Parts array, so the same function reads it. One
            // expansion inside makes the whole word unknown: "a$x" gives nullopt, not "a".
            const std::optional<QString> inner = literal(object);
            if (!inner)
                return std::nullopt;
            text += *inner;
        } else {
            return std::nullopt;
        }
    }
    return text;
}

// How a wrapper's own words end: the options that take a value, and how many plain words
// (a duration, a folder) come before the program it runs.
struct Wrapper {
    // Only options whose value is a separate word belong here. A joined form such as --signal=KILL
    // is one word and is skipped as such.
    QStringList optionsWithValue;
    int leadingWords = 0;
};

const QMap<QString, Wrapper> &wrappers()
{
    static const QMap<QString, Wrapper> table {
        { QStringLiteral("timeout"), { { "-k", "-s", "--kill-after", "--signal" }, 1 } },
        { QStringLiteral("env"), { { "-u", "-C", "--unset", "--chdir" }, 0 } },
        { QStringLiteral("sudo"), { { "-u", "-g", "-C", "-D", "-h", "-p", "-U" }, 0 } },
        { QStringLiteral("exec"), { { "-a" }, 0 } },
        { QStringLiteral("command"), { {}, 0 } },
        { QStringLiteral("builtin"), { {}, 0 } },
        { QStringLiteral("nice"), { { "-n" }, 0 } },
        { QStringLiteral("nohup"), { {}, 0 } },
        { QStringLiteral("setsid"), { {}, 0 } },
        { QStringLiteral("setpriv"), { {}, 0 } },
        { QStringLiteral("stdbuf"), { { "-i", "-o", "-e" }, 0 } },
        { QStringLiteral("xargs"), { { "-n", "-I", "-P", "-d", "-L", "-s", "-E", "-a" }, 0 } },
        { QStringLiteral("chroot"), { {}, 1 } },
        { QStringLiteral("dbus-run-session"), { { "--config-file", "--dbus-daemon" }, 0 } },
        { QStringLiteral("time"), { {}, 0 } },
    };
    return table;
}

void collect(const QJsonValue &node, ScriptCalls &calls)
{
    if (node.isArray()) {
        for (const QJsonValue &child : node.toArray())
            collect(child, calls);
        return;
    }
    if (!node.isObject())
        return;
    const QJsonObject object = node.toObject();
    const QString type = object.value(u"Type").toString();
    if (type == u"FuncDecl")
        calls.functions.insert(object.value(u"Name").toObject().value(u"Value").toString());
    if (type == u"CallExpr") {
        const QJsonArray args = object.value(u"Args").toArray();
        const int line = object.value(u"Pos").toObject().value(u"Line").toInt();
        qsizetype i = 0;
        // Each round records one program and, if it is a wrapper, moves i to the word it runs. For
        // "timeout -k 2 10 xdotool key a", -k takes i from 1 to 3, 10 uses up the one leading
        // word, and xdotool at 4 is recorded next. It is no wrapper, so the loop ends.
        while (i < args.size()) {
            const std::optional<QString> word = literal(args.at(i));
            if (!word || word->isEmpty())
                break;
            if (!calls.programs.contains(*word))
                calls.programs.insert(*word, line);
            const auto wrapper = wrappers().find(*word);
            if (wrapper == wrappers().end())
                break;
            ++i;
            if (*word == u"command" && i < args.size()) {
                const std::optional<QString> option = literal(args.at(i));
                if (option && (*option == u"-v" || *option == u"-V"))
                    break; // a check whether the program exists, not a call
            }
            int plainWords = wrapper->leadingWords;
            while (i < args.size()) {
                const std::optional<QString> next = literal(args.at(i));
                // The outer loop then reads the same word, finds it is not literal and stops too.
                if (!next)
                    break;
                if (next->startsWith(u'-')) {
                    // The step of 2 can pass the end when the option is the last word; both loops
                    // check i before they read.
                    i += wrapper->optionsWithValue.contains(*next) ? 2 : 1;
                } else if (*word == u"env" && next->contains(u'=')) {
                    ++i;
                } else if (plainWords > 0) {
                    --plainWords;
                    ++i;
                } else {
                    break;
                }
            }
        }
    }
    // Calls are descended into as well, since a command substitution inside an argument or an
    // assignment holds calls of its own.
    for (const QJsonValue &child : object)
        collect(child, calls);
}

} // namespace

// The exit code is ignored and standard error is dropped, so a command that fails partway still
// yields what it printed. owningPackages needs this: dpkg-query reports failure when one path is
// unknown, yet lists the others.
QByteArray commandOutput(
    const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    // Without the end of input, a program that reads until it ends would wait for the whole
    // timeout.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return process.readAllStandardOutput();
}

ScriptCalls scriptCalls(const QByteArray &script)
{
    ScriptCalls calls;
    QProcess shfmt;
    shfmt.start(
        QStringLiteral("shfmt"), { QStringLiteral("--to-json"), QStringLiteral("-ln=bash") });
    if (!shfmt.waitForStarted()) {
        calls.error = QStringLiteral("shfmt cannot be started (Debian package shfmt)");
        return calls;
    }
    shfmt.write(script);
    shfmt.closeWriteChannel();
    shfmt.waitForFinished(60000);
    QJsonParseError parseError;
    const QJsonDocument tree = QJsonDocument::fromJson(shfmt.readAllStandardOutput(), &parseError);
    // On either failure the function returns before the walk, so a result with an error has no
    // programs or functions.
    if (shfmt.exitCode() != 0 || parseError.error != QJsonParseError::NoError) {
        calls.error = QString::fromUtf8(shfmt.readAllStandardError()).trimmed();
        if (calls.error.isEmpty())
            calls.error = parseError.errorString();
        return calls;
    }
    collect(tree.object(), calls);
    return calls;
}

QSet<QString> packageClosure(const QStringList &packages)
{
    // Starting from the given names keeps them in the result even if apt-cache prints nothing.
    QSet<QString> closure(packages.begin(), packages.end());
    const QByteArray listing = commandOutput(QStringLiteral("apt-cache"),
        QStringList { "depends", "--recurse", "--no-recommends", "--no-suggests", "--no-conflicts",
            "--no-breaks", "--no-replaces", "--no-enhances" }
            + packages);
    for (const QByteArray &rawLine : listing.split('\n')) {
        QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty())
            continue;
        // A leading bar marks an alternative dependency. Every alternative enters the set, so
        // "|Depends: <x>" ends up as x.
        if (line.startsWith(u'|'))
            line.remove(0, 1);
        // Lines without a colon and space are package names themselves. The space matters:
        // libc6:i386 has a colon but is no relation.
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        if (colon > 0) {
            const QString relation = line.left(colon);
            if (relation != u"Depends" && relation != u"PreDepends")
                continue;
            line = line.mid(colon + 2);
        }
        // apt-cache puts angle brackets around virtual packages.
        if (line.startsWith(u'<') && line.endsWith(u'>'))
            line = line.mid(1, line.size() - 2);
        closure.insert(line.section(u':', 0, 0)); // an architecture qualifier is not a name
    }
    return closure;
}

QStringList basePackages()
{
    QStringList base { QStringLiteral("apt") };
    const QByteArray listing = commandOutput(QStringLiteral("dpkg-query"),
        { QStringLiteral("-W"), QStringLiteral("-f=${Package}\t${Priority}\t${Essential}\n") });
    for (const QByteArray &line : listing.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // The field count drops the empty piece after the last newline.
        if (fields.size() == 3 && (fields.at(1) == "required" || fields.at(2) == "yes"))
            base.append(QString::fromUtf8(fields.at(0)));
    }
    return base;
}

QMap<QString, QString> owningPackages(const QStringList &paths)
{
    QMap<QString, QString> owners;
    // dpkg-query -S needs at least one path.
    if (paths.isEmpty())
        return owners;
    const QByteArray listing
        = commandOutput(QStringLiteral("dpkg-query"), QStringList { QStringLiteral("-S") } + paths);
    for (const QByteArray &rawLine : listing.split('\n')) {
        const QString line = QString::fromUtf8(rawLine);
        // Searching for the slash too skips the colon of an architecture: "libc6:amd64: /lib/x"
        // splits before /lib/x, and the qualifier is cut off afterwards.
        const qsizetype colon = line.indexOf(QLatin1String(": /"));
        if (colon <= 0 || line.startsWith(QLatin1String("diversion ")))
            continue;
        const QString path = line.mid(colon + 2);
        // "a, b: /path" when several packages own a folder; a program has one owner.
        const QString package = line.left(colon).section(u',', 0, 0).section(u':', 0, 0).trimmed();
        if (!owners.contains(path))
            owners.insert(path, package);
    }
    return owners;
}

} // namespace keyrova::testing
