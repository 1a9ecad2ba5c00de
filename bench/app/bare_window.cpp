// The floor the start-up and key-press benchmarks compare the program with: a bare Qt 6
// window of the same kind (a main window with a menu bar and a label), doing nothing else.
// With --caret it also moves a caret one character on each key press, as any typing window
// must: the least a key press can show.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>

namespace {

class CaretLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QRect before = caret();
        column_ = (column_ + 1) % 40;
        update(before);
        update(caret());
        event->accept();
    }
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        QPainter(this).fillRect(caret(), Qt::black);
    }

private:
    QRect caret() const { return { 10 + column_ * 12, 10, 2, 20 }; }
    int column_ = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool caret = app.arguments().contains(QStringLiteral("--caret"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    for (const char *title : { "&File", "&Edit", "&Options", "&Help" })
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    auto *label = caret ? new CaretLabel(QStringLiteral("A bare Qt window"))
                        : new QLabel(QStringLiteral("A bare Qt window"));
    window.setCentralWidget(label);
    window.resize(593, 429);
    window.show();
    if (caret) {
        label->setFocusPolicy(Qt::StrongFocus);
        label->setFocus();
    }
    return QApplication::exec();
}
