/*
 * Puts a FileToMenu model on screen as a label and two buttons. The model supplies the texts,
 * whether the first button is enabled and what a click does; showState copies that into the button
 * at construction, on activation and after a click. A click goes to the model first, and the
 * dialog then closes through accept() or stays open.
 */
#include "courses/file_to_menu_dialog.h"

#include "platform/basic.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace keyrova::courses {

FileToMenuDialog::FileToMenuDialog(
    FileToMenu &model, const QString &memberName, platform::MessageBoxes &messages, QWidget *parent)
    : QDialog(parent)
    , model_(model)
    , messages_(messages)
{
    setObjectName(QStringLiteral("FileToMenu"));
    setWindowTitle(QStringLiteral("Keyrova    ") + memberName);
    setFixedSize(platform::twipsToPixels(5895), platform::twipsToPixels(1965));
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, platform::fromBgr(0x00C0FFFF));
    setPalette(back);

    fileName_ = new QLabel(model_.fileNameText(), this);
    fileName_->setObjectName(QStringLiteral("FileName"));
    fileName_->setTextFormat(Qt::PlainText);
    fileName_->setAlignment(Qt::AlignCenter);
    setMenuOrCancel_ = new QPushButton(this);
    setMenuOrCancel_->setObjectName(QStringLiteral("SetMenuorCancel"));
    spaceBarToStart_ = new QPushButton(SpaceBarToStartCaption, this);
    spaceBarToStart_->setObjectName(QStringLiteral("SpeaceBarToStart"));
    connect(setMenuOrCancel_, &QPushButton::clicked, this, &FileToMenuDialog::setMenuOrCancelClick);
    connect(spaceBarToStart_, &QPushButton::clicked, this, &FileToMenuDialog::startClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fileName_);
    layout->addWidget(setMenuOrCancel_);
    layout->addWidget(spaceBarToStart_);
    setTabOrder(setMenuOrCancel_, spaceBarToStart_);
    showState();
    spaceBarToStart_->setDefault(true);
    spaceBarToStart_->setFocus();
}

bool FileToMenuDialog::event(QEvent *event)
{
    // The signal goes out before the refresh, so whatever a directly connected receiver changes in
    // the model already shows. The event still reaches QDialog.
    if (event->type() == QEvent::WindowActivate) {
        emit activated();
        showState();
    }
    return QDialog::event(event);
}

void FileToMenuDialog::showState()
{
    setMenuOrCancel_->setText(model_.buttonCaption());
    setMenuOrCancel_->setEnabled(model_.buttonEnabled());
}

void FileToMenuDialog::setMenuOrCancelClick()
{
    // The model gets the confirmation as a callback and decides whether to ask; an answer other
    // than OK counts as a refusal.
    const FileToMenu::After after = model_.setMenuOrCancelClick([this] {
        return messages_.show({ ConfirmRemovalText, {}, platform::Buttons::OkCancel,
                                  platform::Icon::Exclamation },
                   this)
            == platform::Answer::Ok;
    });
    showState();
    if (after == FileToMenu::After::Hide) {
        accept();
        return;
    }
    // The dialog stays open, so the focus returns to the start button and the space bar starts the
    // course instead of pressing this button again.
    spaceBarToStart_->setFocus();
}

void FileToMenuDialog::startClick()
{
    model_.spaceBarToStartClick();
    accept();
}

} // namespace keyrova::courses
