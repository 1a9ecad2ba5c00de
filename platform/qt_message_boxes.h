#pragma once
// Modal message boxes that look like a Japanese Windows's: its button texts, the program's
// name as the title when the request names none.
#include "platform/platform.h"

#include <QList>
#include <QString>
#include <memory>

class QMessageBox;

namespace keyrova::platform {

struct ButtonChoice {
    Answer answer;
    QString text;
};

// The buttons of a set, left to right; the first is the default.
QList<ButtonChoice> buttonChoices(Buttons buttons);

// The box for a request, ready to exec(); each button carries its answer.
std::unique_ptr<QMessageBox> buildMessageBox(const MessageRequest &request, QWidget *parent);

// The answer of a box built above after exec().
Answer answerOf(const QMessageBox &box, Buttons buttons);

class QtMessageBoxes : public MessageBoxes {
public:
    Answer show(const MessageRequest &request, QWidget *parent = nullptr) override;
};

} // namespace keyrova::platform
