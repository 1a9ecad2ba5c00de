/*
 * Shows a FileToMenu model as a small dialog with the file's name and two buttons, and passes the
 * clicks on to it. The model holds the state and makes the decisions; the dialog copies the
 * caption and enabled state back to the button after activation and after a click on it. The model
 * is held by reference and must outlive the dialog.
 */
#include "courses/file_to_menu_dialog.h"

#include "platform/basic.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace keyrova::courses {

FileToMenuDialog::FileToMenuDialog(FileToMenu &model, const QString &memberName,
    platform::MessageBoxes &messages, QWidget *parent)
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
    setMenuorCancel_ = new QPushButton(this);
    setMenuorCancel_->setObjectName(QStringLiteral("SetMenuorCancel"));
    speaceBarToStart_ = new QPushButton(SpaceBarToStartCaption, this);
    speaceBarToStart_->setObjectName(QStringLiteral("SpeaceBarToStart"));
    connect(setMenuorCancel_, &QPushButton::clicked, this, &FileToMenuDialog::setMenuOrCancelClick);
    connect(speaceBarToStart_, &QPushButton::clicked, this, &FileToMenuDialog::startClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fileName_);
    layout->addWidget(setMenuorCancel_);
    layout->addWidget(speaceBarToStart_);
    setTabOrder(setMenuorCancel_, speaceBarToStart_);
    showState();
    // With the focus here, the space bar presses the start button, as its caption promises.
    speaceBarToStart_->setDefault(true);
    speaceBarToStart_->setFocus();
}

bool FileToMenuDialog::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        // The signal goes out before the refresh, so a change that a directly connected receiver
        // makes to the model shows at once.
        emit activated();
        showState();
    }
    return QDialog::event(event);
}

void FileToMenuDialog::showState()
{
    setMenuorCancel_->setText(model_.buttonCaption());
    setMenuorCancel_->setEnabled(model_.buttonEnabled());
}

void FileToMenuDialog::setMenuOrCancelClick()
{
    // The warning box is passed as a callback, so the model decides whether the question is asked;
    // any answer but OK counts as a refusal.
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
    // The click moved the focus to the menu button; without this the space bar would press that
    // one again.
    speaceBarToStart_->setFocus();
}

void FileToMenuDialog::startClick()
{
    // The model acts before the dialog closes, so its work is done when a modal call returns.
    model_.spaceBarToStartClick();
    accept();
}

} // namespace keyrova::courses
