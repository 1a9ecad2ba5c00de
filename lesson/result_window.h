#pragma once
// Resultform: the window that announces a new personal best. It shows the speed large, the
// gain over the old best and, for the best of all members, a congratulation; under these the
// pass's misses, accuracy and time; its colours
// rise with the speed (resultColours in lesson/scoring.h). The space bar or Enter hides it;
// Esc does nothing.
//
// The main window opens it through ScoringSeams::showResultForm: present() the texts,
// place the window centred over the main window, exec(), then put the pointer back.
#include "lesson/scoring.h"

#include <QDialog>

class QLabel;

namespace keyrova::lesson {

class ResultForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int WidthTwips = 7530;
    static constexpr int HeightTwips = 3060;

    explicit ResultForm(QWidget *parent = nullptr);

    // Fills Label2, Label4 and LabelCoruseRecoard and colours the window by the speed.
    void present(const ResultTexts &texts);

    QLabel *label1() const { return label1_; }
    QLabel *label2() const { return label2_; }
    QLabel *label3() const { return label3_; }
    QLabel *label4() const { return label4_; }
    QLabel *courseRecordLabel() const { return courseRecordLabel_; }
    // Under the texts: the pass's misses, accuracy and time.
    QLabel *figuresLabel() const { return figuresLabel_; }

signals:
    // The window became active: the main window's focus watch must stay quiet.
    void activated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void applyColours();

    QLabel *label1_;
    QLabel *label2_;
    QLabel *label3_;
    QLabel *label4_;
    QLabel *courseRecordLabel_;
    QLabel *figuresLabel_;
};

} // namespace keyrova::lesson
