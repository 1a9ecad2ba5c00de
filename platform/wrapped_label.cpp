/*
 * Keeps the unbroken text in a property of the label and shows a broken copy of it. The event
 * filter starts again from that property on a resize, font or style change, so breaks made for an
 * earlier width do not pile up.
 */
#include "platform/wrapped_label.h"

#include "platform/line_breaking.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QVariant>

namespace keyrova::platform {

namespace {

const char *const SourceTextProperty = "keyrovaUnbrokenText";

void breakToWidth(QLabel &label)
{
    const QString text = label.property(SourceTextProperty).toString();
    const double width = label.contentsRect().width() - 2 * label.margin()
        - std::max(0, label.indent()) - 2; // a little room for rounding
    const QString shown
        = width > 0 ? withJapaneseLineBreaks(text, QFontMetricsF(label.font()), width) : text;
    // setText() can change the label's size hint and bring another resize; leaving equal text
    // alone lets that settle.
    if (label.text() != shown)
        label.setText(shown);
}

class Rebreaker : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::StyleChange:
            if (auto *label = qobject_cast<QLabel *>(watched))
                breakToWidth(*label);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void setJapaneseWrappedText(QLabel &label, const QString &text)
{
    if (label.findChild<Rebreaker *>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        label.installEventFilter(new Rebreaker(&label));
    label.setWordWrap(true);
    // Must precede breakToWidth(), which reads its text from this property.
    label.setProperty(SourceTextProperty, text);
    breakToWidth(label);
}

} // namespace keyrova::platform
