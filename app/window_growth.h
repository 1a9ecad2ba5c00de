#pragma once
// A main window the learner may enlarge or maximise. The client area (the keyboard canvas
// and the labels on it) is laid out once, in twips, at its own size; a larger window shows
// it enlarged by one factor, the same across and down, centred, with the window's green
// around it. At factor 1 the canvas is an ordinary child, exactly as in a window of its own
// size. Above factor 1 it is drawn through a scaled view: the widgets paint at their own
// size into a painter that enlarges them, as on a screen of a higher device-pixel ratio, so
// the texts are drawn at the enlarged size (sharp) and the canvas takes its pictures for the
// screen's ratio times the factor (the 2x set above 1). Positions, keys and judging never
// see the factor: keys go to the main window as before, and every place stays in twips.
//
// The size is kept per member in "WindowSize<member>.txt" in the live data folder (the
// settings file has no field for it and keeps its format):
//     KeyrovaWindowSize 1
//     <width> <height> <maximised 0 or 1>
// width and height are the client area's in pixels; CR LF line ends. A file that does not
// read as this is taken as none (the window opens at its own size).
#include "platform/file_status.h"

#include <QSize>
#include <QTimer>
#include <QWidget>
#include <optional>

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;

namespace keyrova::app {

class KeyboardCanvas;

// The factor the client area is shown at in an area of `available` pixels: the larger one
// that fits across and down, never below 1; a factor within 1/64 of 1 is 1.
qreal growthFactor(QSize available, QSize own);

struct RememberedSize {
    QSize clientArea;
    bool maximised = false;
    bool operator==(const RememberedSize &) const = default;
};

QByteArray encodeRememberedSize(const RememberedSize &size);
std::optional<RememberedSize> decodeRememberedSize(const QByteArray &bytes);
// The member's file (Windows-style live data folder).
QString rememberedSizePath(const QString &liveDataFolder, int member);
std::optional<RememberedSize> readRememberedSize(const QString &liveDataFolder, int member);
[[nodiscard]] platform::FileStatus writeRememberedSize(
    const QString &liveDataFolder, int member, const RememberedSize &size);

// The main window's central widget: holds the canvas and shows it at the window's factor.
class GrowingArea : public QWidget {
    Q_OBJECT
public:
    GrowingArea(KeyboardCanvas *canvas, QWidget *parent);
    ~GrowingArea() override;

    qreal factor() const { return factor_; }
    QSize sizeHint() const override;

    // The member whose size the window keeps from now on: their remembered size is applied
    // to the window when the member changes (and at the first call).
    void useMember(const QString &liveDataFolder, int member);
    // Writes the current member's size now when it changed (the close calls this).
    void rememberNow();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFactor(qreal factor);
    void placeCanvas();
    void applyRemembered(const RememberedSize &size);
    RememberedSize currentSize() const;
    KeyboardCanvas *canvas_;
    QSize own_; // the canvas's size at factor 1
    qreal factor_ = 1;
    QGraphicsView *view_ = nullptr;
    QGraphicsScene *scene_ = nullptr;
    QGraphicsProxyWidget *proxy_ = nullptr;
    QString folder_;
    int member_ = -1;
    std::optional<RememberedSize> saved_; // what the member's file holds
    QSize normalClient_; // the size while neither maximised nor full screen
    QTimer saveSoon_; // a resize writes the size once it has settled
};

} // namespace keyrova::app
