/*
 * Shows the name entry window and turns each way of leaving it into a question to the NameEntry
 * object, whose outcome decides whether the window closes, stays, or closes with a request to end
 * the program. Text goes to the entry at each change, and the box is rewritten when the entry
 * answers differently. OK, Cancel and the close box each ask a different method, and Esc takes the
 * Cancel path. Before closing, each path sets finishing_, so that a close event that follows is
 * not put to the entry again.
 */
#include "members/user_name_dialog.h"

#include "platform/basic.h"
#include "platform/font_names.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

namespace keyrova::members {

namespace {
int px(int twips)
{
    return platform::twipsToPixels(twips);
}
} // namespace

UserNameDialog::UserNameDialog(NameEntry &entry, platform::MessageBoxes &messages, QWidget *parent)
    : QDialog(parent)
    , entry_(entry)
    , messages_(messages)
{
    setObjectName(QStringLiteral("UserNameInputForm"));
    setWindowTitle(QStringLiteral("お名前の登録"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::fromBgr(0xC0FFFF));
    setPalette(pal);
    setFixedSize(px(6000), px(3300) - 30);

    auto *menuBar = new QMenuBar(this);
    QAction *help = menuBar->addAction(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    connect(help, &QAction::triggered, this, [this] {
        if (onHelp)
            onHelp();
    });
    // The window has no layout, so the menu bar is placed by hand. width() is already right
    // because the fixed size was set above, and the rows below are shifted down by the bar's
    // height in top.
    menuBar->setGeometry(0, 0, width(), menuBar->sizeHint().height());
    const int top = menuBar->sizeHint().height();

    auto *label2
        = new QLabel(QStringLiteral(" ご一緒に練習される方のお名前を入力してください。"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(px(300), top + px(300), px(5400), px(400));

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFont(platform::fontWithStandIn(platform::GothicFont, 12));
    text1_->setGeometry(px(300), top + px(1100) - px(300), px(3000), px(450));

    auto *number = new QLabel(this);
    number->setObjectName(QStringLiteral("UserNumberLabel"));
    // The number shown is one higher than userNo(): user 0 appears as No 1. It is read once, at
    // construction.
    number->setText(QStringLiteral("登録 No  ") + QString::number(entry_.userNo() + 1));
    number->setGeometry(px(3600), top + px(1200) - px(300), px(2000), px(400));

    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    cancel->setGeometry(px(600), top + px(2000) - px(300), px(1800), px(500));
    auto *ok = new QPushButton(QStringLiteral("ＯＫ"), this);
    ok->setObjectName(QStringLiteral("Command2"));
    ok->setGeometry(px(3500), top + px(2000) - px(300), px(1800), px(500));
    ok->setDefault(true);

    connect(text1_, &QLineEdit::textChanged, this, [this](const QString &typed) {
        if (settingBox_)
            return;
        const QString shown = entry_.textChanged(typed);
        if (shown != typed)
            setBox(shown);
    });
    connect(ok, &QPushButton::clicked, this, &UserNameDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &UserNameDialog::cancelClicked);
}

void UserNameDialog::setBox(const QString &text)
{
    settingBox_ = true;
    const int cursor = text1_->cursorPosition();
    text1_->setText(text);
    text1_->setCursorPosition(std::min<int>(cursor, text.size()));
    settingBox_ = false;
}

void UserNameDialog::showEvent(QShowEvent *event)
{
    entry_.activate();
    // boxText() is read after activate(), so the box starts with the text the entry holds once
    // activated.
    setBox(entry_.boxText());
    text1_->setFocus();
    QDialog::showEvent(event);
}

void UserNameDialog::okClicked()
{
    // The entry receives this window along with the message boxes. On any outcome but Close the
    // window stays open, and the focus goes back to the name for another try.
    if (entry_.ok(messages_, this) == NameEntry::Outcome::Close) {
        finishing_ = true;
        accept();
    } else {
        text1_->setFocus();
    }
}

void UserNameDialog::cancelClicked()
{
    switch (entry_.cancel(text1_->text())) {
    case NameEntry::Outcome::EndProgram:
        // Left set after the window closes, so the caller can read it through endProgram().
        endProgram_ = true;
        finishing_ = true;
        // The base class is named on purpose: a plain reject() would call the override below,
        // which calls this method again without end.
        QDialog::reject();
        break;
    case NameEntry::Outcome::Close:
        finishing_ = true;
        QDialog::reject();
        break;
    case NameEntry::Outcome::Stay:
        // The entry may hold a different text from the one typed, so the box is filled again
        // before the user goes on.
        setBox(entry_.boxText());
        text1_->setFocus();
        break;
    }
}

// Esc acts as the Cancel button.
void UserNameDialog::reject()
{
    cancelClicked();
}

// The window's close box follows its own rule (name_entry.h), not the Cancel button's.
void UserNameDialog::closeEvent(QCloseEvent *event)
{
    if (finishing_) {
        event->accept();
        return;
    }
    if (entry_.closeBox(messages_, this) == NameEntry::Outcome::Stay) {
        // Ignoring the event is what keeps the window open.
        event->ignore();
        text1_->setFocus();
        return;
    }
    finishing_ = true;
    // QDialog::closeEvent is not called, because it would call the virtual reject() and so apply
    // the Cancel button's rule after closeBox() has already decided.
    QDialog::reject();
    event->accept();
}

} // namespace keyrova::members
