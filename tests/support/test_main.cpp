// Every test binary gets a QApplication, so fonts, images and widgets work headless.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Headless unless a test run asks for a real display (the Xvfb tests do).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
