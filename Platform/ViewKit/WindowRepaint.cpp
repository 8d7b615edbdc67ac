/*
 * Schedules a repaint only for a widget that is visible and overlaps its window's rectangle.
 */
#include "Platform/ViewKit/WindowRepaint.h"

#include <QRect>
#include <QWidget>

namespace Platform::ViewKit {

void repaintWhereShown(QWidget* widget)
{
    if (!widget || !widget->isVisible()) return;
    const QWidget* window = widget->window();
    // A top-level widget is its own window and needs no overlap test.
    if (window != widget) {
        const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
        if (!inWindow.intersects(window->rect())) return;
    }
    widget->update();
}

}  // namespace Platform::ViewKit
