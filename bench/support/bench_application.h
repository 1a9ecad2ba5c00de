#pragma once
// One QApplication for a benchmark that builds widgets, offscreen unless a platform is set.
#include <QApplication>

namespace keyrova::bench {

inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "keyrova_bench";
    static char *argv[] = { name, nullptr };
    static QApplication app(argc, argv);
}

} // namespace keyrova::bench
