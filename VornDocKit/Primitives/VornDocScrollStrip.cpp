/*
 * Shows one row widget through a narrower window and scrolls it sideways by moving the row to a
 * negative x. The offset is the single piece of scroll state: wheel, focus and callers change it
 * through setOffset, which clamps it, and place() turns it into the row's geometry. Resizes and
 * layout requests run place() again, so the offset stays within a range that may have shrunk.
 */
#include "VornDocKit/Primitives/VornDocScrollStrip.h"

#include <QEvent>
#include <QWheelEvent>

#include <algorithm>

namespace VornDocKit {

VornDocScrollStrip::VornDocScrollStrip(QWidget* parent) : QWidget(parent)
{
    Platform::ViewKit::AccessibleControl::install();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void VornDocScrollStrip::setRow(QWidget* row)
{
    // Setting the same row again must stop here, since the next step deletes the current one. The
    // strip owns its row; null just empties it.
    if (row_ == row) return;
    delete row_;
    row_ = row;
    offset_ = 0;
    if (row_) {
        row_->setParent(this);
        row_->show();
    }
    place();
    updateGeometry();
}

int VornDocScrollStrip::maximumOffset() const
{
    return row_ ? std::max(0, row_->sizeHint().width() - width()) : 0;
}

void VornDocScrollStrip::setOffset(int offset)
{
    const int clamped = std::clamp(offset, 0, maximumOffset());
    if (clamped == offset_) return;
    offset_ = clamped;
    place();
}

void VornDocScrollStrip::ensureVisible(const QWidget* part)
{
    if (!row_ || !part || !row_->isAncestorOf(part)) return;
    // Measured in the row's coordinates, so the result does not depend on the present offset.
    const QRect at(part->mapTo(row_, QPoint(0, 0)), part->size());
    // QRect::right() is the last pixel inside, hence the + 1. A part at 280, 60 wide, ends at 339;
    // in a strip of 300 at offset 0 that scrolls to 40.
    if (at.left() < offset_) setOffset(at.left());
    else if (at.right() >= offset_ + width()) setOffset(at.right() + 1 - width());
}

QSize VornDocScrollStrip::sizeHint() const { return row_ ? row_->sizeHint() : QSize(0, 0); }

QSize VornDocScrollStrip::minimumSizeHint() const { return {0, row_ ? row_->sizeHint().height() : 0}; }

void VornDocScrollStrip::place()
{
    if (!row_) return;
    offset_ = std::clamp(offset_, 0, maximumOffset());
    // A row narrower than the strip is stretched to fill it, and its offset is then 0.
    row_->setGeometry(-offset_, 0, std::max(width(), row_->sizeHint().width()), height());
}

bool VornDocScrollStrip::event(QEvent* event)
{
    // The row's parts changed their sizes: the row asks its parent to lay it out again.
    if (event->type() == QEvent::LayoutRequest) {
        place();
        updateGeometry();
    }
    return QWidget::event(event);
}

void VornDocScrollStrip::resizeEvent(QResizeEvent*) { place(); }

void VornDocScrollStrip::wheelEvent(QWheelEvent* event)
{
    if (maximumOffset() == 0) {
        event->ignore();
        return;
    }
    // A sideways swipe, or an ordinary wheel, which has only the vertical axis.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    int delta = 0;
    // Pixel deltas are used as they come. Otherwise a usual wheel notch of 120 becomes 120 / 8 * 2
    // = 30 pixels.
    if (!pixels.isNull()) delta = pixels.x() != 0 ? pixels.x() : pixels.y();
    else delta = (angle.x() != 0 ? angle.x() : angle.y()) / 8 * 2;
    const int before = offset_;
    setOffset(offset_ - delta);
    // At an edge the page under the strip scrolls instead.
    if (offset_ == before) event->ignore();
    else event->accept();
}

bool VornDocScrollStrip::focusNextPrevChild(bool next)
{
    const bool moved = QWidget::focusNextPrevChild(next);
    if (moved) ensureVisible(focusWidget());
    return moved;
}

} // namespace VornDocKit
