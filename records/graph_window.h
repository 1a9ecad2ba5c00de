#pragma once
// The window "Graph": the progress chart of records/progress_graph.h in a monospaced text
// area, with check boxes for the columns, the members and the course sets, two paging
// buttons, a zoom scroll bar, a help button and the button the space bar presses to close it.
// All logic lives in ProgressGraph; the window only mirrors its state in controls. Controls
// carry the object names the rest of the program and the tests refer to (Text2, HScroll1,
// GraphUP, GraphDown, YearAndDay, Times, NamePrint, KanaOrAlph, Speed, SeikaiRitu, Coruce,
// LimitNowCource, CoruceNo0..2, NameNo0..3, Command1, Command2).
#include "platform/data_folders.h"
#include "records/progress_graph.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace keyrova::records {

struct GraphWindowSetup {
    QString historyNativePath; // Strok.dat of the records folder, as a native path
    // The NT family (one member per login) hides the name column's check box.
    platform::WindowsFamily WindowsFamily = platform::WindowsFamily::Nt;
    GraphSources sources; // textWidth may be left empty: the window measures in its own font
    std::function<void()> onHelp; // the "ヘルプ" button (opens the help for this window)
    // The learner moved "文字の大きさ" to this point size (to be remembered for the member).
    std::function<void(int)> onFontChosen;
};

class GraphWindow : public QDialog {
    Q_OBJECT
public:
    explicit GraphWindow(GraphWindowSetup setup, QWidget *parent = nullptr);

    // Prepares the window to be shown after a trial (call before exec()): caption, member and
    // course-set choices, the chart from the newest record and its font size.
    void prepareToShow(const GraphShowing &showing);

    // Gives back the window's native window and its backing store (about 0.9 MB shared with
    // the X server) once it is closed; it is kept for the next trial, whose show makes them
    // anew.
    void releaseWindow() { destroy(); }

    // A member's check box gets the name (hidden while the name is empty).
    void setMemberName(int memberNo, const QString &name);
    // FileNameList changes when a practice file is registered.
    void setFileNameList(const QString &fileNameList);

    // The font the column widths are measured in: "ＭＳ ゴシック" at the size whose half-width
    // characters are 90 twips wide, the width the columns are laid out for.
    static QFont measureFont();
    // The chart's font at a point size.
    static QFont chartFont(double pointSize);
    // Text width in twips in measureFont().
    static double measuredWidth(const QString &text);

    ProgressGraph &graph() { return graph_; }
    const ProgressGraph &graph() const { return graph_; }
    QString shownText() const;
    double chartPointSize() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildControls();
    QCheckBox *addColumnBox(const QString &name, const QString &caption, GraphColumn column);
    void syncControls();
    void showChart();
    void applyZoom(int size);
    void focusCloseButton();

    GraphWindowSetup setup_;
    ProgressGraph graph_;
    QPlainTextEdit *text2_ = nullptr;
    QScrollBar *hScroll1_ = nullptr;
    QPushButton *graphUp_ = nullptr;
    QPushButton *graphDown_ = nullptr;
    QPushButton *command1_ = nullptr;
    QPushButton *command2_ = nullptr;
    QCheckBox *namePrint_ = nullptr;
    QCheckBox *limitNowCourse_ = nullptr;
    std::array<QCheckBox *, 7> columnBoxes_ {};
    std::array<QCheckBox *, 3> courseSetBoxes_ {};
    std::array<QCheckBox *, 4> memberBoxes_ {};
    QStringList memberNames_;
};

} // namespace keyrova::records
