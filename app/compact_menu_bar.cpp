#include "app/compact_menu_bar.h"

#include <algorithm>

namespace keyrova::app {

namespace {

// The horizontal padding a top-level item keeps on each side, as on Windows.
constexpr int ItemSidePadding = 2;

} // namespace

QSize CompactMenuBarStyle::sizeFromContents(
    ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuBarItem && !result.isEmpty())
        result.setWidth(std::min(result.width(), size.width() + 2 * ItemSidePadding));
    return result;
}

int CompactMenuBarStyle::pixelMetric(
    PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (metric == PM_MenuBarItemSpacing)
        return 0; // the items' own padding keeps them apart
    return QProxyStyle::pixelMetric(metric, option, widget);
}

} // namespace keyrova::app
