#pragma once
// The renderer's chunks of rows far from the viewport rest hidden ("parked"), each keeping its place
// and height in the document. Qt walks every shown widget below a widget it hides, sending each its hide
// event and its accessibility and repaint bookkeeping: a megabyte of blocks holds some 37,000 widgets,
// and the renderer's teardown, which hides its scroll view, held the main thread for over 100 ms. A
// parked chunk costs nothing to hide.
//
// Parking changes nothing a reader meets:
// - chunks within a screen above and below the viewport are shown before the view is painted there,
//   and so is the chunk holding the focus;
// - a chunk is laid out while shown and keeps its place and height parked, resting aside from the
//   document's widgets (VornDocRowChunks.h); a view anywhere in it whose size
//   changes meanwhile (an edited paragraph, a decoded picture) is laid out where it stands, up through
//   its row and chunk, and its views are given the width it stands at, so the scroll bar does not move
//   when it shows;
// - Tab and Shift+Tab reach the focusable views of parked chunks: the chunk that holds the next one is
//   shown before Qt walks its focus chain, and the doors before and after the document in the chain
//   take the focus coming in from outside to its first (or, backwards, last) focusable view;
// - pictures of parked chunks load as those on screen do (VornDocChunkParking::shownOrParked);
// - while an accessibility client listens, no chunk is parked, so a screen reader reads the whole
//   document as shown.
#include "VornDocKit/Primitives/VornDocTopColumn.h"

#include <QAccessible>
#include <QObject>
#include <QPointer>

class QScrollArea;

namespace VornDocKit {

class VornDocRowChunks;

class VornDocChunkParking final : public QObject, public QAccessible::ActivationObserver {
public:
    // `content` is `scroll`'s widget, in which `chunks` stand.
    VornDocChunkParking(VornDocRowChunks& chunks, QScrollArea* scroll, QWidget* content);
    ~VornDocChunkParking() override;
    VornDocChunkParking(const VornDocChunkParking&) = delete;
    VornDocChunkParking& operator=(const VornDocChunkParking&) = delete;

    // Shows the chunks near the viewport (and the focus's) and parks the others. Nothing happens while
    // the chunks are being edited or the content is not on screen: the edit's end, and the content's
    // showing, call it again.
    void update();
    // Shows the parked chunk that holds the view Tab (`next`) or Shift+Tab moves the focus to, if any.
    void revealNextFocus(bool next);
    // A door took the focus for `reason`: passes it into the document, or on out of it.
    void enterThroughDoor(QWidget* door, Qt::FocusReason reason);

    // Whether `chunk` is one of this document's chunks, and parked.
    bool parks(const QWidget* chunk) const;
    // A parked `chunk`'s views were laid out where they rest: the document takes its new height.
    void restingChunkChanged(const QWidget* chunk) const;
    // Whether `widget` is hidden only by the parked chunk it stands in, in a document on screen: a view
    // that works while it is shown (a picture loading) works on there.
    static bool restsParked(const QWidget* widget);
    // Whether `widget` is shown, or rests hidden only with its parked chunk: where a picture loads.
    static bool shownOrParked(const QWidget* widget) { return widget->isVisible() || restsParked(widget); }

private:
    void accessibilityActiveChanged(bool active) override;
    // The chunk `widget` stands in, null outside the chunks.
    QWidget* chunkOf(const QWidget* widget) const;
    // Whether Tab would stop at `widget` if its chunk were shown.
    bool takesTabFocus(const QWidget* widget) const;
    // The document's first (or last) view Tab stops at, parked or not.
    QWidget* documentEdgeFocus(const QWidget* door, bool first) const;
    void unpark(QWidget* chunk);

    VornDocRowChunks& chunks_;
    QScrollArea* scroll_;
    QWidget* content_;
    // The focus Qt last told of: whether the door was reached from inside the document.
    QPointer<QWidget> lastFocus_;
    bool updating_ = false;
};

// The renderer's content: the column of chunks, which shows the parked chunk Tab moves into.
class VornDocParkingColumn final : public VornDocColumnWidget {
public:
    using VornDocColumnWidget::VornDocColumnWidget;

    void setParking(VornDocChunkParking* parking) { parking_ = parking; }

protected:
    bool focusNextPrevChild(bool next) override;

private:
    VornDocChunkParking* parking_ = nullptr;
};

// A door of the document: a widget of its content without a size, standing before (or after) its views
// in the focus chain, that hands the focus Tab brings it from outside to the document's first view (or
// Shift+Tab's to its last), and passes the focus leaving the document on.
class VornDocFocusDoor final : public QWidget {
public:
    explicit VornDocFocusDoor(QWidget* content);

    void setParking(VornDocChunkParking* parking) { parking_ = parking; }
    // Moves the focus on from the door, as Tab (`next`) or Shift+Tab would.
    void passOn(bool next) { focusNextPrevChild(next); }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    VornDocChunkParking* parking_ = nullptr;
};

} // namespace VornDocKit
