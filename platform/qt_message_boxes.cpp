/*
 * Turns a message request into a modal QMessageBox and the user's click back into an Answer.
 * show() builds the box, runs it and reads the result. buildMessageBox() stores each button's
 * Answer on it as a dynamic property, and answerOf() reads it from the clicked button. Both must
 * get the same Buttons value, because it also decides the answer when no such button was clicked.
 */
#include "platform/qt_message_boxes.h"

#include "platform/display_text.h"
#include "platform/line_breaking.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPushButton>

namespace keyrova::platform {
namespace {

const char *const AnswerProperty = "keyrovaAnswer";

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Ok and Retry share AcceptRole, so a role cannot be turned back into an answer; that is why the
// buttons carry the property as well.
QMessageBox::ButtonRole roleOf(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
    case Answer::Retry:
        return QMessageBox::AcceptRole;
    case Answer::Yes:
        return QMessageBox::YesRole;
    case Answer::No:
        return QMessageBox::NoRole;
    case Answer::Cancel:
        break;
    }
    return QMessageBox::RejectRole;
}

} // namespace

QList<ButtonChoice> buttonChoices(Buttons buttons)
{
    const ButtonChoice ok { Answer::Ok, QStringLiteral("OK") };
    const ButtonChoice cancel { Answer::Cancel, QStringLiteral("キャンセル") };
    switch (buttons) {
    case Buttons::OkCancel:
        return { ok, cancel };
    case Buttons::YesNo:
        return { { Answer::Yes, QStringLiteral("はい(&Y)") },
            { Answer::No, QStringLiteral("いいえ(&N)") } };
    case Buttons::RetryCancel:
        return { { Answer::Retry, QStringLiteral("再試行(&R)") }, cancel };
    case Buttons::Ok:
        break;
    }
    return { ok };
}

std::unique_ptr<QMessageBox> buildMessageBox(const MessageRequest &request, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(request.title.isEmpty() ? QStringLiteral("Keyrova") : request.title);
    // Lines of at most 30 full-width characters, broken where a Japanese reader expects.
    const QFontMetricsF metrics(box->font());
    // The limit is measured in the box's own font: if あ is 14 pixels wide, a line may reach 30 *
    // 14 = 420 pixels.
    box->setText(withJapaneseLineBreaks(withDisplayLineBreaks(request.text), metrics,
        30 * metrics.horizontalAdvance(QStringLiteral("あ"))));
    box->setTextFormat(Qt::PlainText); // the program's texts are never markup
    box->setIcon(qtIcon(request.icon));
    box->setWindowModality(Qt::ApplicationModal);
    const QList<ButtonChoice> choices = buttonChoices(request.buttons);
    for (const ButtonChoice &choice : choices) {
        QPushButton *button = box->addButton(choice.text, roleOf(choice.answer));
        button->setProperty(AnswerProperty, int(choice.answer));
        // No default is set on the first pass only, so the first choice gets it: OK for OkCancel,
        // はい for YesNo.
        if (box->defaultButton() == nullptr)
            box->setDefaultButton(button);
        // Escape and the window's close button then act as a click on this button.
        if (choice.answer == dismissAnswer(request.buttons))
            box->setEscapeButton(button);
    }
    return box;
}

Answer answerOf(const QMessageBox &box, Buttons buttons)
{
    const QAbstractButton *clicked = box.clickedButton();
    if (clicked == nullptr || !clicked->property(AnswerProperty).isValid())
        return dismissAnswer(buttons);
    return Answer(clicked->property(AnswerProperty).toInt());
}

Answer QtMessageBoxes::show(const MessageRequest &request, QWidget *parent)
{
    const std::unique_ptr<QMessageBox> box = buildMessageBox(request, parent);
    // The value of exec() is dropped because Qt leaves it opaque for buttons added by text; the
    // clicked button's property gives the answer.
    box->exec();
    return answerOf(*box, request.buttons);
}

} // namespace keyrova::platform
