#include "VornDocKit/Renderer/VornDocRowsAccessibility.h"

#include "VornDocKit/Primitives/VornDocPaintedAccessibility.h"
#include "VornDocKit/Primitives/VornDocSelectableText.h"
#include "VornDocKit/Renderer/VornDocRowChunks.h"

#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/AccessibleMenu.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace VornDocKit {

namespace {

// A chunk, or a row of one, that the view does not reach reads as off screen: what it holds is there to
// be read, but a reader that walks what shows passes over it without asking each of its views. Asked
// each time, as the view scrolls with no word to them.
class OffViewAccessible final : public QAccessibleWidget {
public:
    explicit OffViewAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (!state.invisible && VornDocRowChunks::shownPart(widget()).isEmpty()) state.offscreen = true;
        return state;
    }
};

// Whether a reading of the kit's own (or a menu's) presents `widget`: those are left to it.
bool readsOnItsOwn(QWidget* widget)
{
    return dynamic_cast<Platform::ViewKit::AccessibleControl*>(widget) ||
           dynamic_cast<VornDocPaintedAccessibility*>(widget) || dynamic_cast<VornDocSelectableText*>(widget) ||
           Platform::ViewKit::AccessibleMenu::presentsItself(widget);
}

QAccessibleInterface* rowsFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (VornDocRowChunks::isChunk(widget)) return new OffViewAccessible(widget);
    // A row the chunk holds, asked for as a plain widget: no reading took it for any class it is before
    // (Qt's own for its controls among them), and the last is Qt's plain one, which this replaces.
    if (className == QLatin1String("QWidget") && widget->parentWidget() &&
        VornDocRowChunks::isChunk(widget->parentWidget()) && !readsOnItsOwn(widget))
        return new OffViewAccessible(widget);
    return nullptr;
}

} // namespace

void installRowChunkAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(rowsFactory);
        return true;
    }();
    (void)installed;
}

} // namespace VornDocKit
