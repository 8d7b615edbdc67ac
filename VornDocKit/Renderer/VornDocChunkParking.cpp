#include "VornDocKit/Renderer/VornDocChunkParking.h"

#include "VornDocKit/Renderer/VornDocRowChunks.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHash>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollArea>

namespace VornDocKit {

namespace {

// Hands `widget`, and each widget in it whose size changed with it, the resize Qt keeps for a hidden
// widget until it shows, as showing it would: views that arrange themselves by their width (columns,
// tables, size classes) kept the old width's height while their chunk was parked, and the document
// changed its height under the reader as the chunks showed.
void deliverResize(QWidget* widget)
{
    widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent resize(widget->size(), QSize());
    QCoreApplication::sendEvent(widget, &resize);
    for (QObject* child : widget->children()) {
        auto* view = qobject_cast<QWidget*>(child);
        if (view && !view->isWindow() && view->testAttribute(Qt::WA_PendingResizeEvent)) deliverResize(view);
    }
}

// Qt lays out a hidden widget's layout only when it shows, and a layout that is not laid out tells
// its widget's parent nothing: a paragraph edited in a parked chunk kept the height it had, until the
// reader scrolled there and everything below it moved. The requests of the views of a parked chunk
// are caught on their way, wherever in a row they stand, by one filter of the application's events
// for all the documents open (a long chat holds one for each answer), each registering its content.
class ParkedLayoutRequests final : public QObject {
public:
    static void add(const QWidget* content, const VornDocChunkParking* parking)
    {
        if (!shared) {
            // It goes with the application, if the application goes first.
            shared = new ParkedLayoutRequests;
            shared->setParent(qApp);
            qApp->installEventFilter(shared);
        }
        shared->parkings_.insert(content, parking);
    }

    static void remove(const QWidget* content)
    {
        if (!shared) return;
        shared->parkings_.remove(content);
        if (!shared->parkings_.isEmpty()) return;
        delete shared;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::LayoutRequest || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isVisible()) return false;
        // The outermost parked chunk it stands in: a document may stand in a row of another.
        QWidget* chunk = nullptr;
        const VornDocChunkParking* chunkParking = nullptr;
        for (QWidget* at = widget; at->parentWidget(); at = at->parentWidget()) {
            if (!VornDocRowChunks::isChunk(at)) continue;
            if (const VornDocChunkParking* parking = parkings_.value(VornDocRowChunks::homeOf(at));
                parking && parking->parks(at)) {
                chunk = at;
                chunkParking = parking;
            }
        }
        if (!chunk) return false;
        // Laid out where it stands, and so is each widget it stands in up to the chunk, whose layouts
        // were told of the change but not asked again while hidden; the document then hears of the
        // chunk's new height, which the chunk resting aside does not tell it.
        for (QWidget* at = widget;; at = at->parentWidget()) {
            if (at->layout()) at->layout()->activate();
            if (at == chunk) break;
        }
        chunkParking->restingChunkChanged(chunk);
        return false;
    }

private:
    static inline QPointer<ParkedLayoutRequests> shared;
    // Each document's parking by its content, in which its chunks stand.
    QHash<const QWidget*, const VornDocChunkParking*> parkings_;
};

} // namespace

VornDocChunkParking::VornDocChunkParking(VornDocRowChunks& chunks, QScrollArea* scroll, QWidget* content)
    : chunks_(chunks), scroll_(scroll), content_(content)
{
    QAccessible::installActivationObserver(this);
    // Qt tells of a change once the new focus has its focus-in event: at the door's, this is still the
    // focus it came from. The chunk the focus left may rest now.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        lastFocus_ = now;
        update();
    });
    lastFocus_ = QApplication::focusWidget();
    ParkedLayoutRequests::add(content_, this);
}

VornDocChunkParking::~VornDocChunkParking()
{
    ParkedLayoutRequests::remove(content_);
    QAccessible::removeActivationObserver(this);
}

bool VornDocChunkParking::restsParked(const QWidget* widget)
{
    // A prose block's own chunks, inside a row, rest with the row's chunk.
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (VornDocRowChunks::isChunk(at) && VornDocRowChunks::isParked(at)) {
            const QWidget* home = VornDocRowChunks::homeOf(at);
            return home && home->isVisible();
        }
        if (at->isHidden()) return false;
    }
    return false;
}

void VornDocChunkParking::restingChunkChanged(const QWidget* chunk) const
{
    if (chunk->parentWidget() != content_ && content_->layout()) content_->layout()->invalidate();
}

bool VornDocChunkParking::parks(const QWidget* chunk) const
{
    return chunks_.chunkIndexOf(chunk) >= 0 && VornDocRowChunks::isParked(chunk);
}

void VornDocChunkParking::accessibilityActiveChanged(bool active)
{
    if (active) update();
}

void VornDocChunkParking::update()
{
    if (updating_ || chunks_.isEditing() || !content_->isVisible()) return;
    const QScopedValueRollback guard(updating_, true);
    // A screen above and below what the viewport shows: a wheel's turn or a page key lands in shown
    // chunks, and a jump further shows its chunks here, on the scroll, before the view is painted.
    const int screen = scroll_->viewport()->height();
    const QRect near(0, -content_->y() - screen, content_->width(), 3 * screen);
    const bool parks = !QAccessible::isActive();
    const QWidget* focusChunk = chunkOf(QApplication::focusWidget());
    QList<QWidget*> far;
    for (int i = 0; i < chunks_.chunkCount(); ++i) {
        QWidget* chunk = chunks_.chunkAt(i);
        const bool shown = !parks || chunk == focusChunk || chunk->geometry().intersects(near);
        if (shown) unpark(chunk);
        else if (!VornDocRowChunks::isParked(chunk)) far << chunk;
    }
    for (QWidget* chunk : far) chunks_.park(chunk);
    for (int i = 0; i < chunks_.chunkCount(); ++i)
        if (QWidget* chunk = chunks_.chunkAt(i);
            VornDocRowChunks::isParked(chunk) && chunk->testAttribute(Qt::WA_PendingResizeEvent)) {
            // Its rows laid out at its new width first: the chunk's own pass waits for it to show.
            if (chunk->layout()) chunk->layout()->activate();
            deliverResize(chunk);
        }
}

void VornDocChunkParking::unpark(QWidget* chunk)
{
    if (VornDocRowChunks::isParked(chunk)) chunks_.unpark(chunk);
}

QWidget* VornDocChunkParking::chunkOf(const QWidget* widget) const
{
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (chunks_.holdsChunks(at->parentWidget()))
            return chunks_.chunkIndexOf(at) >= 0 ? const_cast<QWidget*>(at) : nullptr;
    return nullptr;
}

bool VornDocChunkParking::takesTabFocus(const QWidget* widget) const
{
    // As Qt's own walk decides, with a parked chunk counted as shown.
    const QWidget* taker = widget;
    while (taker->focusProxy()) taker = taker->focusProxy();
    if (!widget->isEnabled() || !taker->isEnabled() || (taker->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) return false;
    const QWidget* chunk = chunkOf(widget);
    if (chunk && VornDocRowChunks::isParked(chunk))
        return widget->isVisibleTo(chunk) && content_->isVisible();
    return widget->isVisible();
}

void VornDocChunkParking::revealNextFocus(bool next)
{
    QWidget* from = QApplication::focusWidget();
    if (!from) return;
    // The first view the walk stops at, in the focus chain's ring; its chunk shown if it is parked.
    for (QWidget* at = next ? from->nextInFocusChain() : from->previousInFocusChain(); at && at != from;
         at = next ? at->nextInFocusChain() : at->previousInFocusChain()) {
        if (!takesTabFocus(at)) continue;
        if (QWidget* chunk = chunkOf(at)) unpark(chunk);
        return;
    }
}

QWidget* VornDocChunkParking::documentEdgeFocus(const QWidget* door, bool first) const
{
    // The document's views follow the door in the focus chain, though the host's may stand between them
    // (the chain is in the order widgets were made).
    QWidget* edge = nullptr;
    for (QWidget* at = door->nextInFocusChain(); at && at != door; at = at->nextInFocusChain()) {
        if (!chunks_.holds(at) || dynamic_cast<VornDocFocusDoor*>(at) || !takesTabFocus(at)) continue;
        edge = at;
        if (first) break;
    }
    return edge;
}

void VornDocChunkParking::enterThroughDoor(QWidget* door, Qt::FocusReason reason)
{
    auto* passage = static_cast<VornDocFocusDoor*>(door);
    const bool backwards = reason == Qt::BacktabFocusReason;
    const bool fromInside = lastFocus_ && chunks_.holds(lastFocus_);
    // From a view of the document, the focus leaves it; from outside, it enters at the document's edge
    // the move faces: its first view going forwards, its last going back.
    if (fromInside) {
        passage->passOn(!backwards);
        return;
    }
    QWidget* target = documentEdgeFocus(door, !backwards);
    // The document has nothing Tab stops at.
    if (!target) {
        passage->passOn(!backwards);
        return;
    }
    if (QWidget* chunk = chunkOf(target)) unpark(chunk);
    target->setFocus(reason);
    if (reason == Qt::TabFocusReason || backwards) scroll_->ensureWidgetVisible(target);
}

bool VornDocParkingColumn::focusNextPrevChild(bool next)
{
    if (parking_) parking_->revealNextFocus(next);
    return VornDocColumnWidget::focusNextPrevChild(next);
}

VornDocFocusDoor::VornDocFocusDoor(QWidget* content) : QWidget(content)
{
    setObjectName(QStringLiteral("vorndoc.renderer.door"));
    setFocusPolicy(Qt::TabFocus);
    setGeometry(0, 0, 0, 0);
}

void VornDocFocusDoor::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (parking_) parking_->enterThroughDoor(this, event->reason());
}

} // namespace VornDocKit
