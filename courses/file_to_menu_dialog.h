#pragma once
// FileToMenu: after a practice file is loaded, the learner adds it to the menu slot (or
// removes it) and starts the course with the space bar.
#include "courses/file_courses.h"
#include "platform/platform.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace keyrova::courses {

class FileToMenuDialog : public QDialog {
    Q_OBJECT
public:
    FileToMenuDialog(FileToMenu &model, const QString &memberName, platform::MessageBoxes &messages,
        QWidget *parent = nullptr);

    QPushButton *setMenuOrCancelButton() const { return setMenuOrCancel_; }
    // Both clicks, as the buttons run them.
    void setMenuOrCancelClick();
    void startClick();

signals:
    // The dialog became active (the lost-focus notice stays off while it is).
    void activated();

protected:
    bool event(QEvent *event) override;

private:
    void showState();

    FileToMenu &model_;
    platform::MessageBoxes &messages_;
    QLabel *fileName_ = nullptr;
    QPushButton *setMenuOrCancel_ = nullptr;
    QPushButton *spaceBarToStart_ = nullptr;
};

} // namespace keyrova::courses
