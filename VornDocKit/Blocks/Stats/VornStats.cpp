/*
 * Lays out and paints a row of stat tiles in a single widget, without a child widget per tile.
 * `keepCaptions` prepares one caption per item, `layOut` measures with those captions and records
 * where the figure and caption of each tile go, and `paintItem` draws from that record. `items_`,
 * `captions_` and the layout's two lists share one index, so a change of items must rebuild the
 * captions before anything is measured or drawn. The preferred width is cached apart from the
 * layout and is dropped when the items change.
 */
#include "VornDocKit/Blocks/Stats/VornStats.h"

#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocFittingText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocKeptLabel.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornCardBackground.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace StatsM = VornStatsMetrics;

namespace {

const VornDocAdaptiveGrid::Look statsGrid{StatsM::columnMinimum, 0, StatsM::gridSpacing, StatsM::gridSpacing, 0};

QFont valueFont() { return textStyleFont(TextStyle::title, QFont::Bold); }
// Rounded up so that the line is never shorter than the font. The height depends on the font
// alone, so figures have the same line height in all tiles.
int valueHeight() { return static_cast<int>(std::ceil(QFontMetricsF(valueFont()).height())); }

VornDocKeptLabel captionText(const VornStatItem& item)
{
    return VornDocKeptLabel({item.label, textStyleFont(TextStyle::caption), Qt::AlignHCenter | Qt::AlignTop, true});
}

// One tile at its width: the figure over its caption inside the tile's padding.
struct TileParts {
    QRect value, caption;
};

// Splits a tile's box into its two lines. It must use the same paddings, spacing and inner width
// as `tileHeight`, which set the height of that box; otherwise the caption would leave the bottom
// padding uneven or run past the tile.
TileParts tileParts(const VornDocKeptLabel& caption, const QRect& tile)
{
    const int horizontal = static_cast<int>(StatsM::tilePaddingHorizontal);
    const int vertical = static_cast<int>(StatsM::tilePaddingVertical);
    // A tile narrower than its two side paddings gets an inner width of 0, not a negative one.
    const int inner = std::max(0, tile.width() - 2 * horizontal);
    const QRect value(tile.left() + horizontal, tile.top() + vertical, inner, valueHeight());
    // `QRect::bottom()` is the last row inside the rectangle, hence the + 1: a figure line at top
    // 10 with height 28 has its bottom at 37, and the spacing starts from 38.
    const QRect box(value.left(), value.bottom() + 1 + static_cast<int>(StatsM::tileSpacing), inner, caption.heightForWidth(inner));
    return {value, box};
}

int tileHeight(const VornDocKeptLabel& caption, int width)
{
    const int inner = std::max(0, width - 2 * static_cast<int>(StatsM::tilePaddingHorizontal));
    return 2 * static_cast<int>(StatsM::tilePaddingVertical) + valueHeight() + static_cast<int>(StatsM::tileSpacing) +
           caption.heightForWidth(inner);
}

// Carries the line boxes next to the base layout's items, one entry for each at the same index.
// `paintItem`, `valueRect` and `captionRect` cast back to this type, so `layOut` must go on
// returning it.
class StatsLayout final : public VornDocPaintedLayout {
public:
    std::vector<TileParts> tiles;
};

} // namespace

VornStats::VornStats(Props props, QWidget* parent) : VornDocCollapsing<VornDocPaintedView>(parent), items_(std::move(props.items))
{
    setObjectName(QStringLiteral("stats"));
    keepCaptions();
    repaintOnSchemeChange(this);
    followContent();
}

void VornStats::keepCaptions()
{
    // Shaped once here: every width a layout asks measures and draws these same captions.
    captions_.clear();
    for (const VornStatItem& item : items_) captions_.push_back(captionText(item));
}

void VornStats::setProps(Props props)
{
    // Equal items keep the prepared captions and the measured width.
    if (props.items == items_) return;
    items_ = std::move(props.items);
    keepCaptions();
    // A negative width means not measured yet. It is reset, and the captions rebuilt, before the
    // base class is told of the change, so anything it asks for in return is computed from the new
    // items.
    preferredWidth_ = -1;
    contentsChanged();
    followContent();
}

// An item whose colour yields no word takes the theme's accent. The environment is read on each
// call, so the colour follows the current scheme.
QColor VornStats::valueColor(const VornStatItem& item) const
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    if (const auto word = VornStatsStyle::word(item)) return VornDocColorWords::color(*word, environment.scheme());
    return environment.vornTheme.accent;
}

std::unique_ptr<VornDocPaintedLayout> VornStats::layOut(int width) const
{
    auto layout = std::make_unique<StatsLayout>();
    // Tiles are placed by position, so two items with the same label and value both draw.
    const std::vector<QRect> tiles = VornDocAdaptiveGrid::boxes(
        statsGrid, items_.size(), width, [this](qsizetype item, int tileWidth) { return tileHeight(captions_[size_t(item)], tileWidth); }, &layout->height);
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const VornStatItem& item = items_[i];
        VornDocPaintedItem& tile = layout->items.emplace_back();
        tile.rect = QRectF(tiles[size_t(i)]);
        // Remembers which item the tile shows; `paintItem` finds the figure and caption through
        // it.
        tile.part = static_cast<int>(i);
        tile.role = QAccessible::StaticText;
        tile.name = item.value + QStringLiteral(", ") + item.label;
        layout->tiles.push_back(tileParts(captions_[size_t(i)], tiles[size_t(i)]));
    }
    return layout;
}

void VornStats::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const int shown = layout.items[size_t(index)].part;
    const VornStatItem& item = items_[shown];
    const TileParts& parts = static_cast<const StatsLayout&>(layout).tiles[size_t(index)];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    // The figure over its caption on the themed card ground.
    VornCardBackground::paint(painter, layout.items[size_t(index)].rect,
                              VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment),
                              environment.vornTheme, inkColor(Ink::primary, environment));
    VornDocFittingText::paint(painter, QRectF(parts.value), item.value, {valueFont(), {}, StatsM::valueMinimumScale, Qt::AlignHCenter},
                              valueColor(item));
    captions_[size_t(shown)].paint(painter, parts.caption, inkColor(Ink::secondary, environment));
}

int VornStats::preferredWidth() const
{
    // Measured on the first request after a change; the member is mutable because this getter is
    // const.
    if (preferredWidth_ < 0) preferredWidth_ = naturalWidth();
    return preferredWidth_;
}

int VornStats::naturalWidth() const
{
    // Without this return, the gap term below would count -1 gaps.
    if (items_.isEmpty()) return 0;
    // One row of tiles at their natural widths.
    const int padding = 2 * static_cast<int>(StatsM::tilePaddingHorizontal);
    int widest = 0;
    for (qsizetype i = 0; i < items_.size(); ++i)
        widest = std::max({widest, static_cast<int>(std::ceil(QFontMetricsF(valueFont()).horizontalAdvance(items_[i].value))) + padding,
                           captions_[size_t(i)].sizeHint().width() + padding});
    const auto columns = static_cast<int>(items_.size());
    // Every column gets the width of the widest tile, but at least the column minimum. With a
    // minimum of 120, three tiles whose widest needs 100 ask for 360 plus two gaps; if the widest
    // needs 150, they ask for 450 plus two gaps.
    return static_cast<int>(std::max<double>(widest, StatsM::columnMinimum)) * columns + static_cast<int>((columns - 1) * StatsM::gridSpacing);
}

QRect VornStats::tileRect(int index) const
{
    const VornDocPaintedLayout& layout = laidOut();
    // An index outside the layout gives a null rectangle, as in the two getters below.
    return index >= 0 && index < qsizetype(layout.items.size()) ? layout.items[size_t(index)].rect.toRect() : QRect();
}

QRect VornStats::valueRect(int index) const
{
    const auto& tiles = static_cast<const StatsLayout&>(laidOut()).tiles;
    return index >= 0 && index < qsizetype(tiles.size()) ? tiles[size_t(index)].value : QRect();
}

QRect VornStats::captionRect(int index) const
{
    const auto& tiles = static_cast<const StatsLayout&>(laidOut()).tiles;
    return index >= 0 && index < qsizetype(tiles.size()) ? tiles[size_t(index)].caption : QRect();
}

} // namespace VornDocKit
