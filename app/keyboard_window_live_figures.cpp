// The main window's live speed and accuracy line (app/live_figures.h) and its options item.
#include "app/fonts.h"
#include "app/keyboard_canvas.h"
#include "app/keyboard_window.h"
#include "app/live_figures.h"
#include "platform/basic.h"
#include "records/view_settings.h"

#include <QAction>
#include <QMenu>
#include <memory>

namespace keyrova::app {

// Builds the line hidden on the canvas, then puts a LiveFigures object in the engine's key
// observer place. The engine, the menus and the lesson labels must exist first. connectWeakKeys()
// sets its observer without looking at the one already there, so it has to run before this method;
// run later, it would push the figures out.
void KeyboardWindow::setUpLiveFigures()
{
    auto *line = new LiveFiguresLine(canvas_);
    line->setObjectName(QStringLiteral("LiveFigures"));
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setFont(programFont(GothicFont, 9));
    QPalette colours = line->palette();
    colours.setColor(QPalette::WindowText, QColor(0xC0, 0xFF, 0xC0));
    line->setPalette(colours);
    KeyboardCanvas::placeAt(line, LiveFigures::LeftTwips, LiveFigures::TopTwips);
    line->resize(platform::twipsToPixels(LiveFigures::WidthTwips),
        platform::twipsToPixels(LiveFigures::HeightTwips));
    line->hide();

    // The member's choice, read once per member and written when the item is toggled.
    struct Choice {
        int member = -1;
        bool shown = true;
    };
    // Shared, because the lambdas below keep copies of it after this method returns; a choice made
    // in the menu is then seen by the figures too.
    auto choice = std::make_shared<Choice>();
    const auto current = [this, choice]() -> Choice & {
        // A member switch needs no call here: the next use finds another number and reads that
        // member's file.
        if (choice->member != s_.userNo()) {
            records::ViewSettings view; // a file that cannot be read gives the defaults
            static_cast<void>(
                records::loadViewSettings(s_.env.liveDataFolder(), s_.userNo(), view));
            *choice = { s_.userNo(), view.liveFiguresShown };
        }
        return *choice;
    };

    LiveFigures::Sources sources;
    sources.engine = engine_.get();
    sources.clock = s_.platform.clock.get();
    sources.wanted = [current] { return current().shown; };
    sources.roomFree = [this] {
        for (const lesson::Control c :
            { lesson::Control::CourseBestLabel, lesson::Control::CourseRecordLabel }) {
            if (QLabel *shown = control(c); shown && shown->isVisibleTo(canvas_))
                return false;
        }
        return true;
    };
    // The observer set so far is handed over here, since the next line takes its place in the
    // engine.
    auto *figures = new LiveFigures(*line, sources, engine_->keyObserver(), this);
    engine_->setKeyObserver(figures);
    for (const lesson::Control c :
        { lesson::Control::CourseBestLabel, lesson::Control::CourseRecordLabel }) {
        if (QLabel *record = control(c))
            figures->giveWayTo(*record);
    }

    QAction *item = menus_->action(QStringLiteral("mnuLiveFigures"));
    if (item == nullptr)
        return;
    item->setCheckable(true);
    item->setChecked(current().shown);
    // The member may have changed since the menu last opened, so the tick is set afresh.
    // setChecked() does not emit triggered, so nothing is saved by this.
    if (QMenu *options = menus_->menu(QStringLiteral("mnuOption")))
        connect(options, &QMenu::aboutToShow, item,
            [item, current] { item->setChecked(current().shown); });
    connect(item, &QAction::triggered, this, [this, current, figures](bool checked) {
        // The held choice changes before the save, so the figures follow it even when the write
        // fails.
        Choice &now = current();
        now.shown = checked;
        saveViewSettings(now.member,
            [checked](records::ViewSettings &view) { view.liveFiguresShown = checked; });
        figures->refresh();
    });
}

} // namespace keyrova::app
