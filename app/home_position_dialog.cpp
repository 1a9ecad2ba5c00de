/*
 * Builds the dialog for choosing a home position and applies the choice to the session. The two
 * choice buttons take effect at once: they change the main window's picture, the active flag and
 * the stored number for the current home slot. The decision button works from the flag they leave
 * and loads the matching key layout. Closing the dialog without deciding does not undo a choice.
 */
#include "app/home_position_dialog.h"

#include "app/help_pages.h"
#include "app/keyboard_window.h"
#include "keyboard/layout_file.h"
#include "keyboard/pictures.h"
#include "platform/basic.h"
#include "platform/winpath.h"
#include "platform/wrapped_label.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace keyrova::app {

HomePositionDialog::HomePositionDialog(Session &session, KeyboardWindow &main, QWidget *parent)
    : QDialog(parent)
    , s_(session)
    , main_(main)
{
    // This exact spelling is a key in the table of helpPageForWindow; under another name the help
    // command below would open the index instead.
    setObjectName(QStringLiteral("HomePositionChice"));
    setWindowTitle(QStringLiteral("ホームポジションの選択"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The value is in blue, green, red order: blue 0xC0 with green and red 0xFF gives a pale
    // yellow.
    pal.setColor(QPalette::Window, platform::fromBgr(0xC0FFFF));
    setPalette(pal);

    auto *menuBar = new QMenuBar(this);
    QAction *help = menuBar->addAction(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    help->setObjectName(QStringLiteral("hlep"));
    connect(help, &QAction::triggered, this, [this] {
        s_.platform.desktop->openHelp(helpFileWithPage(s_.env.helpFile, helpPageForWidget(this)));
    });

    normalButton_ = new QPushButton(QStringLiteral("ノーマル  ホーム ポジション"), this);
    normalButton_->setObjectName(QStringLiteral("Command1"));
    rightOneButton_ = new QPushButton(QStringLiteral("右手ワンシフト  ポジション"), this);
    rightOneButton_->setObjectName(QStringLiteral("Command2"));
    auto *decideButton
        = new QPushButton(QStringLiteral("このホームポジションで練習すると決定する。"), this);
    decideButton->setObjectName(QStringLiteral("Command3"));
    auto *hint = new QLabel(this);
    platform::setJapaneseWrappedText(*hint,
        QStringLiteral("この上のボタンを交互に選択して、ホームポジションの違いを確認してから、"
                       "決定ボタンをクリックしてください。　　「Ｆ１」キーを押せば解説が出ます。"));

    auto *layout = new QGridLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(normalButton_, 0, 0);
    layout->addWidget(rightOneButton_, 0, 1);
    layout->addWidget(decideButton, 1, 0, 1, 2);
    layout->addWidget(hint, 2, 0, 1, 2);

    connect(normalButton_, &QPushButton::clicked, this, &HomePositionDialog::chooseNormal);
    connect(rightOneButton_, &QPushButton::clicked, this, &HomePositionDialog::chooseRightOne);
    connect(decideButton, &QPushButton::clicked, this, &HomePositionDialog::decide);
    // At 96 dpi a pixel is 15 twips, which makes 437 by 148 pixels.
    setFixedSize(platform::twipsToPixels(6555), platform::twipsToPixels(2220));
}

void HomePositionDialog::showEvent(QShowEvent *event)
{
    // The focus then goes to the button of the position stored in the data, so the dialog opens on
    // the current choice.
    s_.focusWatchOn = false;
    (records::rightOneHomePosition(s_.data) ? rightOneButton_ : normalButton_)->setFocus();
    QDialog::showEvent(event);
}

void HomePositionDialog::chooseNormal()
{
    main_.setKeyboardPicture(
        keyboard::keyboardPictureNumber(s_.courseSet() == platform::CourseSet::Kana, false));
    // The flag and the stored number must change together: false goes with 0 here, true with 1 in
    // chooseRightOne.
    s_.rightOneActive = false;
    s_.data.HomePositionNo[s_.homeSlot()] = 0;
}

void HomePositionDialog::chooseRightOne()
{
    main_.setKeyboardPicture(
        keyboard::keyboardPictureNumber(s_.courseSet() == platform::CourseSet::Kana, true));
    s_.rightOneActive = true;
    s_.data.HomePositionNo[s_.homeSlot()] = 1;
}

void HomePositionDialog::decide()
{
    // Only deciding on the normal position clears the ask flag of this slot; with the right-hand
    // one it stays as it was.
    if (!s_.rightOneActive)
        s_.data.HomePositionAsk[s_.homeSlot()] = false;
    // If neither button was pressed, the flag still has the value the session had before, and the
    // layout is loaded for that.
    s_.loadKeyLayout(keyboard::layoutFileFor(s_.rightOneActive), main_.engine().courseSet());
    accept();
}

} // namespace keyrova::app
