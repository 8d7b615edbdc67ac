#pragma once
// Tab and Shift+Tab walk a window's controls in the order a person reads them, whatever order the
// controls were made in: a screen builds its rows as tracks come and goes, so the order of making (Qt's
// own focus chain) put a new track's controls after every other control of the window, or never
// reached them. The order is read off the widgets as they stand: children side by side on a line, left
// to right, lines top to bottom, each child's own controls whole before the next child's (a mixer's
// strip top to bottom before the next strip). A stop is every shown, enabled widget Tab may focus; a
// scroll area is only the frame around its content and no stop itself.

#include <QList>
#include <QWidget>

namespace OxbaneStudio::ReadingOrder {

// `widget` and everything in it leave the walk for good: a view on its way out (a face sliding away,
// still shown until it has gone) is no place for the keyboard, and its controls act on what was left.
void leaveOut(QWidget* widget);
// Whether `widget` or a widget it stands in has left the walk.
bool isLeftOut(const QWidget* widget);

// The Tab stops under `root`, in reading order.
QList<QWidget*> stops(QWidget* root);
// Gives the keyboard to the stop after the focus widget under `root` (before it when `next` is false),
// round from the last stop to the first, as Tab (Shift+Tab) does, scrolling it into view; false when
// `root` holds no stop.
bool move(QWidget* root, bool next);

// A window (or a window's content) whose Tab and Shift+Tab walk its controls in reading order.
class Window : public QWidget {
public:
    using QWidget::QWidget;

protected:
    bool focusNextPrevChild(bool next) override { return ReadingOrder::move(this, next) || QWidget::focusNextPrevChild(next); }
};

} // namespace OxbaneStudio::ReadingOrder
