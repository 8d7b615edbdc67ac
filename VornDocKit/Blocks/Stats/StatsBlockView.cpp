/*
 * Shows a list of stat items through one of two child widgets and swaps them when the reading
 * style or the items call for it. `items_` and `drawnFor_` are the whole input of `refresh`, which
 * the constructor, `setItems` and `event` call after updating them. Once `refresh` returns,
 * exactly one of `stats_` and `band_` is set.
 */
#include "VornDocKit/Blocks/Stats/StatsBlockView.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Blocks/Board/VornDocMacEncodings.h"
#include "VornDocKit/Blocks/Stats/MacStatBandView.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QVBoxLayout>

namespace VornDocKit {

StatsBlockView::StatsBlockView(std::vector<VorndocRender::NativeStatItem> items, QWidget* parent)
    : QWidget(parent), items_(std::move(items))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Must be read before `refresh`, which picks the child by it.
    drawnFor_ = VornDocEnvironment::of(this).readingStyle;
    refresh();
}

QList<VornStatItem> StatsBlockView::tiles(const std::vector<VorndocRender::NativeStatItem>& items)
{
    QList<VornStatItem> tiles;
    tiles.reserve(static_cast<qsizetype>(items.size()));
    for (const auto& item : items) tiles << VornStatItem{item.value, item.label, item.color};
    return tiles;
}

void StatsBlockView::setItems(std::vector<VorndocRender::NativeStatItem> items)
{
    if (items == items_) return;
    items_ = std::move(items);
    refresh();
}

int StatsBlockView::heightForWidth(int width) const
{
    if (band_) return band_->heightForWidth(width);
    // A hidden stat row takes no height, so the block leaves no gap.
    return stats_ && !stats_->isHidden() ? stats_->heightForWidth(width) : 0;
}

void StatsBlockView::refresh()
{
    // Items are decoded as a band under the dorIdu style alone; a failed decode falls through to
    // the plain row.
    const auto band = drawnFor_ == VornDocReadingStyle::dorIdu ? VornDocStatBand::decode(items_) : std::nullopt;
    if (band) {
        // Pointers are cleared after deletion because the accessors and `heightForWidth` test
        // them. The band is rebuilt on each pass, as it has no setter, while an existing row just
        // takes new props.
        delete stats_;
        stats_ = nullptr;
        delete band_;
        band_ = new MacStatBandView(band->title, band->items, this);
        layout()->addWidget(band_);
    } else {
        delete band_;
        band_ = nullptr;
        if (stats_) {
            stats_->setProps({tiles(items_)});
        } else {
            stats_ = new VornStats({tiles(items_)}, this);
            layout()->addWidget(stats_);
        }
    }
    updateGeometry();
}

bool StatsBlockView::event(QEvent* event)
{
    // A view built before it was placed learns its environment when it gets its parent.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::ParentChange) {
        const VornDocReadingStyle now = VornDocEnvironment::of(this).readingStyle;
        // Environment changes that leave the reading style alone do not rebuild the children.
        if (now != drawnFor_) {
            drawnFor_ = now;
            refresh();
        }
    }
    return QWidget::event(event);
}

void StatsBlockView::registerIn(BlockRegistry& registry)
{
    namespace block = VorndocRender::block;
    // Both callbacks need a block of the stats case, since the `get_if` result is dereferenced
    // directly, and the second needs a view made by the first. The environment argument goes
    // unused: the view looks up its own.
    registry.add(VorndocRender::NativeBlock::Case::stats,
                 {[](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new StatsBlockView(parsed.get_if<block::Stats>()->items, parent);
                  },
                  [](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<StatsBlockView*>(view)->setItems(parsed.get_if<block::Stats>()->items);
                  }});
}

} // namespace VornDocKit
