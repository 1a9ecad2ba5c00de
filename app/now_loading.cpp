/*
 * Builds a small fixed-size window that stays on top, with one bold word centred on a coloured
 * ground.
 */
#include "app/now_loading.h"

#include "app/fonts.h"
#include "platform/basic.h"

#include <QLabel>
#include <QVBoxLayout>

namespace keyrova::app {

NowLoading::NowLoading(QWidget *parent)
    : QWidget(
        parent, Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("NowLoading"));
    setWindowTitle(QStringLiteral("now loading"));
    setCursor(Qt::WaitCursor);
    setAttribute(Qt::WA_ShowWithoutActivating); // the name dialog under it keeps the keys
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The number has blue in its high byte: C0 blue, FF green and FF red give a pale yellow.
    pal.setColor(QPalette::Window, platform::fromBgr(0xC0FFFF));
    setPalette(pal);

    auto *word = new QLabel(QStringLiteral("Ｋｅｙｒｏｖａ"), this);
    QFont font = programFont(ProportionalGothicFont, 18, QFont::Bold, true);
    word->setFont(font);
    // The style sheet names only the colour, so the font set above stays in force.
    word->setStyleSheet(QStringLiteral("color: #800000;"));
    word->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(word);
    setFixedSize(platform::twipsToPixels(4800), platform::twipsToPixels(1800));
}

} // namespace keyrova::app
