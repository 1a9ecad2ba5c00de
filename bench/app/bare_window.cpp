// The floor the start-up and key-press benchmarks compare the program with: a bare Qt 6
// window of the same kind (a main window with a menu bar and a label), doing nothing else.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    for (const char *title : { "&File", "&Edit", "&Options", "&Help" })
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    window.setCentralWidget(new QLabel(QStringLiteral("A bare Qt window")));
    window.resize(593, 429);
    window.show();
    return QApplication::exec();
}
