/*
 * Builds the three option dialogs in code and ties their widgets to the setting objects. Showing a
 * dialog activates its setting object, which remembers the old values, and fills the widgets from
 * the result. Changes by the learner then go straight to that object; OK completes them and
 * accepts, while reject has them undone before the dialog closes. Filling a widget must not count
 * as a choice, so the handlers either listen to clicked, which setChecked does not emit, or are
 * held off by a flag.
 */
#include "members/settings_dialogs.h"

#include "members/choice_button.h"
#include "platform/basic.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace keyrova::members {

namespace {

const QString Ok = QStringLiteral("ＯＫ");
const QString Cancel = QStringLiteral("ｷｬﾝｾﾙ");

// The pale yellow of the program's dialogs, the size in twips, and the help menu.
QVBoxLayout *setUpDialog(QDialog &dialog, const QString &name, const QString &caption,
    int widthTwips, int heightTwips, const std::function<void()> &help)
{
    dialog.setObjectName(name);
    dialog.setWindowTitle(caption);
    dialog.setAutoFillBackground(true);
    QPalette pal = dialog.palette();
    // The number is in blue, green, red order: blue C0 with full green and red makes the pale
    // yellow.
    pal.setColor(QPalette::Window, platform::fromBgr(0xC0FFFF));
    dialog.setPalette(pal);
    dialog.setFixedSize(platform::twipsToPixels(widthTwips), platform::twipsToPixels(heightTwips));
    auto *layout = new QVBoxLayout(&dialog);
    auto *menuBar = new QMenuBar(&dialog);
    QAction *helpItem = menuBar->addAction(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    QObject::connect(helpItem, &QAction::triggered, &dialog, help);
    // The menu bar sits above the layout's rows, so what the caller adds to the returned layout
    // comes below it.
    layout->setMenuBar(menuBar);
    return layout;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080;"));
    return label;
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumWidth(platform::twipsToPixels(1500));
    return b;
}

QHBoxLayout *buttonRow(QPushButton *ok, QPushButton *cancel)
{
    // The row has no parent yet; the caller's addLayout gives it to the dialog's layout. The
    // stretches at both ends keep the pair of buttons centred.
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addSpacing(24);
    row->addWidget(cancel);
    row->addStretch();
    return row;
}

} // namespace

// --- SoundControlForm ---------------------------------------------------------------------

SoundControlDialog::SoundControlDialog(
    SoundSetting &setting, bool soundDeviceFound, QWidget *parent)
    : QDialog(parent)
    , setting_(setting)
    , soundDeviceFound_(soundDeviceFound)
{
    QVBoxLayout *layout = setUpDialog(*this, QStringLiteral("SoundControlForm"),
        QStringLiteral("音 声 コントロール"), 7560, 5000, [this] {
            // Tested when the menu item is chosen, so onHelp can be set after construction; while
            // it is unset the item does nothing.
            if (onHelp)
                onHelp();
        });
    layout->addWidget(heading(QStringLiteral("基本練習ガイダンス音声出力の指定"), this));
    check1_ = new QCheckBox(QStringLiteral("基本練習のガイダンス音声を出力する"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    layout->addWidget(check1_);
    layout->addSpacing(8);
    layout->addWidget(heading(QStringLiteral("キー入力に対する音声出力の指定"), this));
    const QString captions[3] = { QStringLiteral(" 音声でキー入力を知らせる。(&V)"),
        QStringLiteral(" キー入力音を出す。(&C)"),
        QStringLiteral(" キー入力音を出さず無音とする。(&S)") };
    auto *group = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
        auto *option = new ChoiceButton(captions[k], this);
        option->setObjectName(QStringLiteral("SoundOption%1").arg(k));
        group->addButton(option, k);
        layout->addWidget(option);
        // clicked rather than toggled: showEvent checks and unchecks these buttons, and that must
        // not reach choose, which would overwrite the stored mode.
        connect(option, &QRadioButton::clicked, this, [this, k] { setting_.choose(k); });
        options_[std::size_t(k)] = option;
    }
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setStyleSheet(QStringLiteral("color: #C00000;"));
    layout->addWidget(label1_);
    layout->addStretch();
    // The object names are the other way round from the two dialogs below: here Command2 is OK and
    // Command1 is Cancel.
    auto *ok = button(QStringLiteral("Command2"), Ok, this);
    ok->setDefault(true);
    auto *cancel = button(QStringLiteral("Command1"), Cancel, this);
    layout->addLayout(buttonRow(ok, cancel));
    connect(ok, &QPushButton::clicked, this, &SoundControlDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &SoundControlDialog::reject);
}

void SoundControlDialog::showEvent(QShowEvent *event)
{
    // Must come before the dialog can be used: it chooses the member and remembers what reject
    // puts back.
    const SoundView view = setting_.activate(soundDeviceFound_);
    check1_->setChecked(view.guidanceVoice);
    // An exclusive group does not let its checked button be unchecked. It is opened while all
    // three are cleared and closed again before the stored option is set; otherwise the option
    // from the last showing could remain.
    auto *group = options_[0]->group();
    group->setExclusive(false); // a damaged value shows no choice
    for (QRadioButton *option : options_)
        option->setChecked(false);
    group->setExclusive(true);
    if (view.option >= 0)
        options_[std::size_t(view.option)]->setChecked(true);
    // A copy, because remove changes the string it is called on. Without the carriage return, the
    // line feed alone breaks the label's text into two lines.
    QString notice = NoSoundDeviceNotice;
    label1_->setText(notice.remove(QLatin1Char('\r')));
    label1_->setVisible(view.showNotice);
    QDialog::showEvent(event);
    // With no valid option the focus goes to the check box. The casts give both branches one type,
    // which the conditional operator needs.
    QWidget *focus = view.option >= 0 ? static_cast<QWidget *>(options_[std::size_t(view.option)])
                                      : static_cast<QWidget *>(check1_);
    // Runs once control is back in the event loop, after the showing is done. The target widget is
    // also the timer's context, so nothing is called if it has been destroyed by then.
    QTimer::singleShot(0, focus, qOverload<>(&QWidget::setFocus));
}

void SoundControlDialog::okClicked()
{
    // The key-sound option was stored at its click; the check box is read here for the first time.
    setting_.ok(check1_->isChecked());
    accept();
}

// Cancel, Esc and the close box put the values back.
void SoundControlDialog::reject()
{
    setting_.cancel();
    QDialog::reject();
}

// --- FormSetAdviseTiming ------------------------------------------------------------------

FingerSpeedDialog::FingerSpeedDialog(FingerSpeedSetting &setting, bool romajiInput, QWidget *parent)
    : QDialog(parent)
    , setting_(setting)
    , romajiInput_(romajiInput)
{
    QVBoxLayout *layout = setUpDialog(*this, QStringLiteral("FormSetAdviseTiming"),
        QStringLiteral("指の表示スピードセット"), 7680, 3330, [this] {
            if (onHelp)
                onHelp();
        });
    auto *label6 = heading(QStringLiteral("指の動くスピードの目安"), this);
    label6->setObjectName(QStringLiteral("Label6"));
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFont(QFont(font().family(), 14));
    auto *top = new QHBoxLayout;
    top->addWidget(label6);
    top->addSpacing(24);
    top->addWidget(label1_);
    top->addStretch();
    layout->addLayout(top);

    hScroll1_ = new QScrollBar(Qt::Horizontal, this);
    hScroll1_->setObjectName(QStringLiteral("HScroll1"));
    // Moves the bar from 0 to 20 and so emits valueChanged. The handler is connected further down,
    // which keeps this first move from being stored as a speed.
    hScroll1_->setRange(FingerSpeedMin, FingerSpeedMax);
    // From 60, a click beside the slider goes to 70 and an arrow to 61.
    hScroll1_->setPageStep(FingerSpeedLargeStep);
    hScroll1_->setSingleStep(1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("遅く"), this));
    bar->addWidget(hScroll1_, 1);
    bar->addWidget(new QLabel(QStringLiteral("速く"), this));
    layout->addLayout(bar);
    layout->addStretch();
    auto *ok = button(QStringLiteral("Command1"), Ok, this);
    ok->setDefault(true);
    auto *cancel = button(QStringLiteral("Command2"), Cancel, this);
    layout->addLayout(buttonRow(ok, cancel));

    connect(hScroll1_, &QScrollBar::valueChanged, this, [this](int value) {
        label1_->setText(fingerSpeedLabel(value));
        // The label follows every move, but a speed is stored and the timer changed just for moves
        // made while the dialog is not placing the bar itself.
        if (!showing_)
            setInterval(setting_.change(value));
    });
    connect(ok, &QPushButton::clicked, this, &FingerSpeedDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &FingerSpeedDialog::reject);
}

void FingerSpeedDialog::setInterval(int intervalMs)
{
    if (onInterval)
        onInterval(intervalMs);
}

void FingerSpeedDialog::showEvent(QShowEvent *event)
{
    showing_ = true; // placing the bar is not a choice
    const int shown = setting_.activate(romajiInput_);
    hScroll1_->setValue(shown);
    // Needed besides the handler, because setValue emits nothing when the value stays the same: on
    // a first showing with speed 20 the bar is already at 20 and the label would stay empty.
    label1_->setText(fingerSpeedLabel(shown));
    showing_ = false;
    QDialog::showEvent(event);
    QTimer::singleShot(0, hScroll1_, qOverload<>(&QWidget::setFocus));
}

void FingerSpeedDialog::okClicked()
{
    // Takes the bar's position even if it was never moved, so a stored 150 shown as 120 becomes
    // 120. The interval is sent again because ok may use the romaji factor where the moves used
    // the plain one.
    setInterval(setting_.ok(hScroll1_->value()));
    accept();
}

void FingerSpeedDialog::reject()
{
    // Moving the bar has already changed the running timer, so the interval is put back along with
    // the stored speed.
    setInterval(setting_.cancel());
    QDialog::reject();
}

// --- FormInputTrainingPatan ---------------------------------------------------------------

TrainingPatternDialog::TrainingPatternDialog(TrainingPatternSetting &setting, QWidget *parent)
    : QDialog(parent)
    , setting_(setting)
{
    QVBoxLayout *layout = setUpDialog(*this, QStringLiteral("FormInputTrainingPatan"),
        QStringLiteral("練習パターン入力"), 6705, 5010, [this] {
            if (onHelp)
                onHelp();
        });
    const QString texts[3] = {
        QStringLiteral("キーの位置を覚えるための練習モードを、大文字の F と S "
                       "の組み合せで指定します。"),
        QStringLiteral(" Ｆ は、ｷｰﾎﾞｰﾄﾞ上に文字が出て指が動くモード    (Finger move mode)"),
        QStringLiteral(" Ｓ は、ｽﾍﾟｰｽ ﾊﾞｰで位置を ｱﾄﾞﾊﾞｲ ｽ するモード  (Spaceber advice mode)"),
    };
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(texts[i], this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setWordWrap(i == 0);
        layout->addWidget(label);
    }
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFont(QFont(font().family(), 14));
    // The box cuts a paste before the letters are filtered: xxFFSFFSF pasted into an empty box
    // arrives as xxFFSFF and ends as FFSFF.
    text1_->setMaxLength(MaxPatternLength);
    text1_->setAttribute(Qt::WA_InputMethodEnabled, false); // letters only, never composed
    // The filter sees single keys before the box does. Pasted text does not come as single letters
    // and is cleaned in the textChanged handler instead.
    text1_->installEventFilter(this);
    text1_->setFixedWidth(platform::twipsToPixels(2400));
    layout->addWidget(text1_, 0, Qt::AlignHCenter);

    check1_ = new QCheckBox(QStringLiteral("かなとﾛｰﾏ字の両方を表示する。"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    needShiftKey_ = new QCheckBox(QStringLiteral("アルファベットの大文字小文字を区別する。"), this);
    needShiftKey_->setObjectName(QStringLiteral("NeedShiftKey"));
    anySpelling_ = new QCheckBox(AnySpellingCaption, this);
    anySpelling_->setObjectName(QStringLiteral("AnySpelling"));
    layout->addWidget(check1_);
    layout->addWidget(needShiftKey_);
    layout->addWidget(anySpelling_);
    layout->addStretch();
    auto *ok = button(QStringLiteral("Command1"), Ok, this);
    ok->setDefault(true);
    auto *cancel = button(QStringLiteral("Command2"), Cancel, this);
    layout->addLayout(buttonRow(ok, cancel));

    connect(text1_, &QLineEdit::textChanged, this, [this](const QString &typed) {
        // Text put in by setBox is not typing. Without this test, opening the dialog would store
        // the pattern again and send the lesson back to the start of its question.
        if (settingBox_)
            return;
        const QString shown = setting_.textChanged(typed);
        // The box is rewritten just when cleaning changed something, since setText also clears the
        // undo history.
        if (shown != typed)
            setBox(shown);
    });
    connect(check1_, &QCheckBox::clicked, this,
        [this](bool checked) { setting_.showKanaAndRomajiClicked(checked); });
    connect(needShiftKey_, &QCheckBox::clicked, this,
        [this](bool checked) { setting_.distinguishCaseClicked(checked); });
    connect(anySpelling_, &QCheckBox::clicked, this,
        [this](bool checked) { setting_.anySpellingClicked(checked); });
    connect(ok, &QPushButton::clicked, this, &TrainingPatternDialog::okClicked);
    connect(cancel, &QPushButton::clicked, this, &TrainingPatternDialog::reject);
    // The first showEvent reads these boxes and passes them to activate. Left unchecked, they
    // would replace the letter-case setting in force.
    showSwitches();
}

void TrainingPatternDialog::setBox(const QString &text)
{
    settingBox_ = true;
    // Read before setText, which moves the cursor to the end. The old place is then limited to the
    // new length: cursor 5 in a text cleaned to 3 letters goes to 3.
    const int cursor = text1_->cursorPosition();
    text1_->setText(text);
    text1_->setCursorPosition(std::min<int>(cursor, text.size()));
    settingBox_ = false;
}

void TrainingPatternDialog::showSwitches()
{
    check1_->setChecked(setting_.switches().showKanaAndRomaji);
    needShiftKey_->setChecked(setting_.switches().distinguishCase);
    anySpelling_->setChecked(setting_.switches().anySpelling);
}

void TrainingPatternDialog::showEvent(QShowEvent *event)
{
    // The boxes are read before activate replaces the switches. Of the three, the letter-case box
    // is the one that counts, as activate takes the other two from the member's settings.
    const PatternSwitches boxes { check1_->isChecked(), needShiftKey_->isChecked(),
        anySpelling_->isChecked() };
    setBox(setting_.activate(boxes));
    showSwitches();
    QDialog::showEvent(event);
    QTimer::singleShot(0, text1_, qOverload<>(&QWidget::setFocus));
}

// The pattern box takes F, S and Backspace; f and s are written as capitals; other
// characters are dropped with a beep. Keys without a character (arrows, Enter) pass.
bool TrainingPatternDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != text1_ || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    // Returning false hands the key to the box. Backspace, keys with no printable character and
    // Control combinations such as Ctrl+V go this way; a paste is cleaned afterwards.
    if (key->key() == Qt::Key_Backspace || text.size() != 1 || !text.at(0).isPrint()
        || (key->modifiers() & Qt::ControlModifier))
        return false;
    const PatternKey decided = patternKey(text.at(0));
    if (!decided.accept || decided.put.isNull()) {
        if (decided.beep) {
            if (onBeep)
                onBeep();
            else
                QApplication::beep();
        }
        // The key ends here, so the refused character never reaches the box.
        return true;
    }
    // Inserts at the cursor, replaces a selection and respects the length limit, so an eighth
    // letter is not added. The resulting textChanged stores the pattern, and returning true keeps
    // the typed f from going in beside its capital.
    text1_->insert(QString(decided.put));
    return true;
}

// OK only hides the dialog: the window keeps it, and its boxes keep their state.
void TrainingPatternDialog::okClicked()
{
    setting_.ok();
    // Read after ok, which clears the last failure and sets a new one. The dialog closes even when
    // the write failed; the message is shown first.
    if (const std::optional<QString> &failure = setting_.saveFailure()) {
        if (onSaveFailure)
            onSaveFailure(*failure);
        else
            QMessageBox::warning(this, windowTitle(), *failure);
    }
    accept();
}

// Cancel puts the pattern and both boxes back as they were when the dialog opened.
void TrainingPatternDialog::reject()
{
    setting_.cancel();
    // The dialog may be shown again, and showEvent takes the letter-case choice from its box, so a
    // cancelled tick must not stay there. The pattern box needs no such step because activate
    // supplies its text.
    showSwitches();
    QDialog::reject();
}

} // namespace keyrova::members
