#pragma once
// UserNameInputForm: the window of the name entry (see name_entry.h for its rules).
#include "members/name_entry.h"

#include <QDialog>
#include <functional>

class QLineEdit;

namespace keyrova::members {

class UserNameDialog : public QDialog {
    Q_OBJECT
public:
    UserNameDialog(NameEntry &entry, platform::MessageBoxes &messages, QWidget *parent = nullptr);

    // True when the program must end (Cancel during the first run).
    bool endProgram() const { return endProgram_; }
    std::function<void()> onHelp;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void okClicked();
    void cancelClicked();
    void setBox(const QString &text);

    NameEntry &entry_;
    platform::MessageBoxes &messages_;
    QLineEdit *text1_;
    bool endProgram_ = false;
    bool finishing_ = false;
    bool settingBox_ = false;
};

} // namespace keyrova::members
