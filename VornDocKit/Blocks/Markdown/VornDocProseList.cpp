/*
 * Draws a list in runs, each a widget of up to itemsPerRun rows built by makeRow_. drawItems()
 * appends runs until the asked items are covered, and keep() takes off those past an unchanged
 * front so that they can be drawn anew. runs_ is both the count of runs drawn and the layout index
 * of the next.
 */
#include "VornDocKit/Blocks/Markdown/VornDocProseList.h"

#include "VornDocKit/Renderer/VornDocLayoutBatch.h"

#include <QVBoxLayout>

#include <algorithm>

namespace VornDocKit {

VornDocProseList::VornDocProseList(qsizetype items, int indent, int spacing, MakeRow makeRow, QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), makeRow_(std::move(makeRow)), items_(items), spacing_(spacing)
{
    layout_->setContentsMargins(indent, 0, 0, 0);
    layout_->setSpacing(spacing);
}

void VornDocProseList::drawItems(qsizetype count)
{
    const qsizetype runs = runsOf(std::min(count, items_));
    // Drawing only grows: asking for fewer items than stand removes nothing.
    if (runs <= runs_) return;
    {
        // One pass for the runs the call adds, at the height they make: laid out at the old one, the
        // runs would be squeezed into it first.
        VornDocLayoutBatch batch(this);
        for (; runs_ < runs; ++runs_) {
            auto* run = new QWidget(this);
            auto* rows = new QVBoxLayout(run);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(spacing_);
            const qsizetype end = std::min(items_, (runs_ + 1) * itemsPerRun);
            for (qsizetype item = runs_ * itemsPerRun; item < end; ++item) rows->addWidget(makeRow_(item, run));
            layout_->addWidget(run);
            batch.show(run);
        }
        if (isVisible() && width() > 0) resize(width(), heightForWidth(width()));
    }
    updateGeometry();
}

void VornDocProseList::keep(qsizetype same, qsizetype items)
{
    // The division rounds down, so a run stays only if all its items are shared. A partly filled
    // run goes too, as drawItems() adds whole runs and doesn't top up an old one.
    const qsizetype kept = std::min(runs_, std::min(same, items) / itemsPerRun);
    {
        VornDocLayoutBatch batch(this);
        while (runs_ > kept) VornDocLayoutBatch::removeAt(layout_, static_cast<int>(--runs_));
    }
    items_ = items;
    updateGeometry();
}

} // namespace VornDocKit
