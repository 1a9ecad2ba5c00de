#pragma once
// CouseSeting: the member chooses romaji, kana or alphabet practice. OK stores the choice
// and runs the main window's course-set switch; Cancel changes nothing.
#include "platform/course_set.h"
#include "records/settings_file.h"

#include <QDialog>
#include <array>
#include <functional>

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace keyrova::members {

class CourseSettingDialog : public QDialog {
    Q_OBJECT
public:
    CourseSettingDialog(
        records::SettingsData &data, int userNo, bool sharedLogin, QWidget *parent = nullptr);

    // Runs the course-set switch of the main window for the chosen set.
    std::function<void(platform::CourseSet)> onSwitch;

    void choose(int kind); // clicking option `kind`
    void okClicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void paintOptions(int chosen);

    records::SettingsData &data_;
    int userNo_;
    bool sharedLogin_;
    std::array<QRadioButton *, 3> options_ {};
    QButtonGroup *group_;
    QLabel *nameLabel_;
    QLabel *suffixLabel_;
};

} // namespace keyrova::members
