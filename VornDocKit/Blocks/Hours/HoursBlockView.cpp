/*
 * Adapts a parsed hours block to the VornHours card, which it holds as its single child.
 * Construction and later updates both go through props(), which converts the rows and reads the
 * clock afresh, so today's mark can move on an update even when the block itself is unchanged.
 */
#include "VornDocKit/Blocks/Hours/HoursBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/Renderer/VornDocClock.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

HoursBlockView::HoursBlockView(const block::Hours& parsed, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    hours_ = new VornHours(props(parsed), this);
    layout->addWidget(hours_);
}

void HoursBlockView::setInputs(const block::Hours& parsed) { hours_->setProps(props(parsed)); }

VornHoursRow HoursBlockView::row(const VorndocRender::NativeHoursRow& row)
{
    const auto widened = [](const std::optional<std::uint16_t>& minutes) {
        // A missing time stays missing and does not become 0, which would read as midnight.
        return minutes ? std::optional<int>(*minutes) : std::nullopt;
    };
    return {row.day, row.label, widened(row.opens), widened(row.closes), row.text};
}

QList<VornHoursRow> HoursBlockView::rows(const std::vector<VorndocRender::NativeHoursRow>& rows)
{
    QList<VornHoursRow> converted;
    for (const auto& each : rows) converted << row(each);
    return converted;
}

int HoursBlockView::today(const QDateTime& instant, const QTimeZone& zone) { return VornDocClock::weekday(instant, zone); }

VornHours::Props HoursBlockView::props(const block::Hours& parsed)
{
    // The local pointer keeps one clock alive for both calls, so the instant and the zone come
    // from the same source.
    const std::shared_ptr<const VornDocClock> clock = VornDocClock::current();
    return {parsed.title, parsed.timezone, rows(parsed.rows), today(clock->now(), clock->timeZone())};
}

void HoursBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::hours,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      // The dereference relies on the registry using this entry for hours blocks
                      // alone.
                      return new HoursBlockView(*parsed.get_if<block::Hours>(), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast holds because the view was made by the builder above.
                      static_cast<HoursBlockView*>(view)->setInputs(*parsed.get_if<block::Hours>());
                  }});
}

} // namespace VornDocKit
