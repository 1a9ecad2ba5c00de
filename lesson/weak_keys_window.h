#pragma once
// The window "苦手キー": the keyboard picture of the current course set with each key tinted
// by its miss rate (legend below), the key's figures on hover, and "リセット" which clears
// the member's figures. The heat map itself is plain data (lesson/weak_keys.h).
#include "lesson/weak_keys.h"

#include <QDialog>
#include <functional>

namespace keyrova::lesson {

class HeatMapView : public QWidget {
    Q_OBJECT
public:
    explicit HeatMapView(QWidget *parent = nullptr);
    void setHeatMap(HeatMap map, int pictureNo);
    // The hover text of the key under a widget position ("" off the keys).
    QString textAt(QPoint position) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QRectF pictureRect() const;
    HeatMap map_;
    int pictureNo_ = 104;
};

class WeakKeysWindow : public QDialog {
    Q_OBJECT
public:
    // onReset: clears the member's figures (in memory and on disk); the map is then
    // rebuilt through `build`.
    WeakKeysWindow(std::function<HeatMap()> build, std::function<void()> onReset, int pictureNo,
        QWidget *parent = nullptr);
    HeatMapView *view() const { return view_; }
    void refresh();

private:
    std::function<HeatMap()> build_;
    HeatMapView *view_ = nullptr;
    int pictureNo_ = 104;
};

} // namespace keyrova::lesson
