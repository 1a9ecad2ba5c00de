#pragma once
// The main window's menu bar with items as narrow as a Windows menu bar's. Qt's styles pad
// each top-level item by about 16 pixels; the window keeps its 586-pixel width, and with
// the member menu of a shared login the last menus of a course set would otherwise sit
// behind the bar's overflow button.
#include <QProxyStyle>

namespace keyrova::app {

class CompactMenuBarStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget) const override;
    int pixelMetric(
        PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
};

} // namespace keyrova::app
