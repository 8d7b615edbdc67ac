#pragma once
// Stacks, spacers, padding and "the first arrangement that fits", so that screens read like their
// layouts: hstack(8, {icon, title, spacer(), button}).
#include <QBoxLayout>
#include <QList>
#include <QMargins>
#include <QSet>
#include <QWidget>

class QPainter;

namespace Platform::ViewKit {

// A row or column of widgets (null entries become flexible spacers) with the given spacing.
QHBoxLayout* hstack(double spacing, const QList<QWidget*>& items, QWidget* parent = nullptr);
QVBoxLayout* vstack(double spacing, const QList<QWidget*>& items, QWidget* parent = nullptr);
// A row of widgets that keeps its natural size: a group inside a bar.
QWidget* hgroup(double spacing, const QList<QWidget*>& items);
// A flexible space of a minimum length, for stacks: nullptr in a stack's list.
inline QWidget* spacer() { return nullptr; }
// Wraps a widget in padding.
QWidget* padded(QWidget* content, const QMargins& padding);

// Shows the first of its arrangements whose ideal width fits the width it is given (the last one when
// none fits).
class FirstThatFits : public QWidget {
public:
    explicit FirstThatFits(const QList<QWidget*>& arrangements, QWidget* parent = nullptr);
    QWidget* shown() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose();
    QList<QWidget*> arrangements_;
};

// One set of widgets shown in the first of several arrangements into rows whose natural width fits
// the width given (the last one when none fits). A row lists widgets, nullptr standing for a flexible
// space; every arrangement holds the same widgets, which move between them, so a field keeps its focus
// and its typing when the arrangement changes. Hidden widgets take no room.
//
// A widget's natural width is its "idealWidth" property when set, else its size hint (within its
// minimum and maximum). A row's natural width is its widgets' natural widths plus `spacing` between
// neighbouring widgets (flexible spaces add nothing) plus the padding. In the last arrangement a row too
// wide for the bar shrinks its widgets that may be narrower (minimum width below the natural one).
class RowArrangements : public QWidget {
public:
    using Row = QList<QWidget*>;
    using Arrangement = QList<Row>;

    RowArrangements(QList<Arrangement> arrangements, double spacing, double rowSpacing, const QMargins& padding,
                    QWidget* parent = nullptr);
    // The index of the arrangement shown at the current width.
    int chosen() const { return chosen_; }
    // The width the arrangement needs to be shown without shrinking anything.
    int naturalWidth(int arrangement) const;
    // Lays the widgets out again (after one was shown, hidden or changed its size).
    void relayout();

    // The height of the arrangement shown at that width; the view keeps its own height at that of the
    // arrangement it shows.
    int heightAt(int width) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int choose(int width) const;
    int heightOf(int arrangement) const;
    QList<QWidget*> shownIn(const Row& row) const;
    int rowWidth(const Row& row) const;
    void place();

    QList<Arrangement> arrangements_;
    QSet<QWidget*> absent_;
    int spacing_, rowSpacing_;
    QMargins padding_;
    int chosen_ = 0;
};

// A sheet: a window-modal dialog over its parent window, closed by its content.
class Sheet : public QWidget {
public:
    explicit Sheet(QWidget* parentWindow);
    void present();
    void dismiss();
};

// A popover: a pop-up frame shown beside an anchor, closed by a click outside.
class Popover : public QWidget {
public:
    explicit Popover(QWidget* anchor);
    // Shows it under the anchor, centred on it, moved as little as it takes to stay inside the anchor's
    // window where the window has room for it (above the anchor when there is no room under it), else
    // inside the screen; returns the top-left point used (global coordinates).
    QPoint present();
    // Where a popover of `size` stands for an anchor at `anchor` (global) in a window at `window`
    // on a screen whose free room is `screen`.
    static QPoint placed(QSize size, const QRect& anchor, const QRect& window, const QRect& screen);

private:
    QWidget* anchor_;
};

// A small turning arc that says "working"; its angle follows the animation clock.
class Spinner : public QWidget {
public:
    explicit Spinner(double size = 16, QWidget* parent = nullptr);
    // Degrees, one turn per second.
    double angle() const;
    void setColor(const QColor& color);
    // The one drawing of the arc, at the clock's present angle, inside `box`: for views that draw a
    // spinner of their own instead of holding one.
    static void paint(QPainter& painter, const QRectF& box, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor color_ = QColor(163, 163, 163);
    int timer_ = 0;
};

}  // namespace Platform::ViewKit
