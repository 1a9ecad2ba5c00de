/*
 * Lets one member pick one of three practice kinds, numbered 0 to 2 like the radio buttons.
 * showEvent() loads the stored kind, and from then on the choice lives in the buttons alone, with
 * choose() keeping check marks and colours in step. okClicked() is the one place that writes
 * CourseKind and calls onSwitch, so closing the dialog through Cancel leaves the settings as they
 * were.
 */
#include "members/course_setting_dialog.h"

#include "members/choice_button.h"
#include "platform/basic.h"
#include "platform/font_names.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace keyrova::members {

// data is kept by reference and must outlive the dialog. userNo indexes UserName and CourseKind
// without a check here, so the caller has to pass an existing member. The name is read now,
// whereas the kind is read at each showing.
CourseSettingDialog::CourseSettingDialog(
    records::SettingsData &data, int userNo, bool sharedLogin, QWidget *parent)
    : QDialog(parent)
    , data_(data)
    , userNo_(userNo)
    , sharedLogin_(sharedLogin)
{
    setObjectName(QStringLiteral("CouseSeting"));
    setWindowTitle(
        QStringLiteral("ローマ字練習か、かな練習か、アルファベットの練習か、選択する画面"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::fromBgr(0xC0FFFF));
    setPalette(pal);
    setFixedSize(platform::twipsToPixels(6210), platform::twipsToPixels(3855));

    nameLabel_ = new QLabel(data_.UserName[userNo_], this);
    nameLabel_->setObjectName(QStringLiteral("Label1"));
    nameLabel_->setFont(
        platform::fontWithStandIn(platform::ProportionalGothicFont, 18, QFont::Bold));
    nameLabel_->setStyleSheet(QStringLiteral("color: red; border: 1px solid black;"));
    suffixLabel_ = new QLabel(QStringLiteral("さんの入力方法の指定です。"), this);
    suffixLabel_->setObjectName(QStringLiteral("Label2"));

    const QString captions[3] = { QStringLiteral("英字（アルファベット）入力　練習"),
        QStringLiteral("か　な　入力　練習"), QStringLiteral("ローマ字　入力　練習") };
    auto *layout = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel_);
    nameRow->addWidget(suffixLabel_);
    nameRow->addStretch();
    layout->addLayout(nameRow);
    group_ = new QButtonGroup(this); // exclusive: the arrow keys move the choice
    for (int i = 0; i < 3; ++i) {
        options_[i] = new ChoiceButton(captions[i], this);
        options_[i]->setObjectName(QStringLiteral("CouseSellect%1").arg(i));
        options_[i]->setAutoFillBackground(true);
        // The group id equals the practice kind.
        group_->addButton(options_[i], i);
        layout->addWidget(options_[i]);
        // clicked is not emitted by setChecked(), so choose() can check the button again without
        // calling itself.
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { choose(i); });
    }
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("O K"), this);
    ok->setObjectName(QStringLiteral("CommandOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("CommandCansel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CourseSettingDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reading the kind at each showing discards a choice left over from an earlier, cancelled one. The
// name row appears just for a shared login.
void CourseSettingDialog::showEvent(QShowEvent *event)
{
    nameLabel_->setVisible(sharedLogin_);
    suffixLabel_->setVisible(sharedLogin_);
    const int kind = data_.CourseKind[userNo_];
    choose(kind >= 0 && kind <= 2 ? kind : -1);
    QDialog::showEvent(event);
    // The zero timer fires once control is back in the event loop. The button is the timer's
    // context object, so the call is dropped if the button is destroyed first. With no valid kind
    // the focus is left to Qt.
    if (kind >= 0 && kind <= 2) // once the window is up, so the focus holds
        QTimer::singleShot(0, options_[kind], qOverload<>(&QWidget::setFocus));
}

void CourseSettingDialog::choose(int kind)
{
    if (kind >= 0 && kind <= 2) {
        options_[kind]->setChecked(true);
    } else {
        // A kind outside 0..2 shows no choice; an exclusive group keeps one unless told.
        group_->setExclusive(false);
        for (QRadioButton *option : options_)
            option->setChecked(false);
        // Must be switched back on after the clearing, or later clicks could leave several options
        // checked.
        group_->setExclusive(true);
    }
    // An out-of-range kind matches no index in paintOptions(), so all three options get the
    // unchosen look.
    paintOptions(kind);
}

// The chosen option stands out in orange with bold black text; the others keep the pale
// yellow with dark text, so they read as choices to take and not as switched off.
void CourseSettingDialog::paintOptions(int chosen)
{
    for (int i = 0; i < 3; ++i) {
        // The colour values are in BGR order: 0xC0E0FF is blue C0, green E0, red FF, which
        // back.name() writes as #ffe0c0 for the style sheet.
        const QColor back = platform::fromBgr(i == chosen ? 0xC0E0FF : 0xC0FFFF);
        const QString weight = i == chosen ? QStringLiteral("bold") : QStringLiteral("normal");
        options_[i]->setStyleSheet(QStringLiteral("QRadioButton { background-color: %1; color: "
                                                  "black; font-weight: %2; padding: 6px; }")
                                       .arg(back.name(), weight));
    }
}

void CourseSettingDialog::okClicked()
{
    for (int i = 0; i < 3; ++i) {
        if (!options_[i]->isChecked())
            continue;
        // Stored before onSwitch runs, so the callback already finds the new kind in the settings.
        // The index is 0 to 2 and fits the 16-bit field.
        data_.CourseKind[userNo_] = std::int16_t(i);
        if (onSwitch)
            onSwitch(platform::courseSetFromStored(i));
        break;
    }
    // Comes last, so the switch is finished when the dialog reports its result. With no option
    // checked the loop stores nothing, onSwitch is not called and the dialog simply closes as
    // accepted.
    accept();
}

} // namespace keyrova::members
