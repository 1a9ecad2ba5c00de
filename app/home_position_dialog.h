#pragma once
// HomePositionChice: the learner compares the normal home position with the right hand one
// key further right; each button changes the main window's picture at once, and only the
// decision button loads the finger images of the chosen position.
#include <QDialog>

class QPushButton;

namespace keyrova::app {

struct Session;
class KeyboardWindow;

class HomePositionDialog : public QDialog {
    Q_OBJECT
public:
    HomePositionDialog(Session &session, KeyboardWindow &main, QWidget *parent = nullptr);

    void chooseNormal(); // Command1
    void chooseRightOne(); // Command2
    void decide(); // Command3

protected:
    void showEvent(QShowEvent *event) override;

private:
    Session &s_;
    KeyboardWindow &main_;
    QPushButton *normalButton_;
    QPushButton *rightOneButton_;
};

} // namespace keyrova::app
