// Keyrova: a touch-typing tutor for Japanese learners.
#include "app/application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication qtApp(argc, argv);
    return keyrova::app::runApplication(keyrova::platform::makeLinuxPlatform());
}
