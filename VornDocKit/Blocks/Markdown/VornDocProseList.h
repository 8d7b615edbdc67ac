#pragma once
// A prose block's list. A list of thousands of items stood as thousands of rows under one widget: it was
// made and measured whole in the turn that drew it, and every row painted was clipped against all of its
// siblings. The items now stand in runs of 64 rows, each run a column of its own stacked as far apart as
// the items are, so the list looks as one column of items did; the block draws the runs after its first
// on later turns, within the loop's shared budget (VornDocDrawingSlices.h).
#include <QWidget>

#include <algorithm>
#include <functional>

class QVBoxLayout;

namespace VornDocKit {

class VornDocProseList final : public QWidget {
public:
    static constexpr qsizetype itemsPerRun = 64;

    // Makes the row of item `index` under `parent`.
    using MakeRow = std::function<QWidget*(qsizetype index, QWidget* parent)>;

    // A list of `items` items, `indent` in, each `spacing` below the one above; none drawn yet.
    VornDocProseList(qsizetype items, int indent, int spacing, MakeRow makeRow, QWidget* parent);

    static qsizetype runsOf(qsizetype items) { return (items + itemsPerRun - 1) / itemsPerRun; }
    qsizetype itemCount() const { return items_; }
    // How many items, from the top, are drawn.
    qsizetype drawnItems() const { return std::min(items_, runs_ * itemsPerRun); }
    bool isWhole() const { return drawnItems() >= items_; }
    // Draws the runs that hold the items before `count` and are not drawn yet.
    void drawItems(qsizetype count);
    // The list now holds `items` items, of which the first `same` are the ones drawn: the runs from the
    // one holding item `same` on go, to be drawn again.
    void keep(qsizetype same, qsizetype items);

private:
    QVBoxLayout* layout_;
    MakeRow makeRow_;
    qsizetype items_;
    qsizetype runs_ = 0;
    int spacing_;
};

} // namespace VornDocKit
