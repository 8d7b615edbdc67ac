/*
 * Draws a titled strip of name tiles straight onto one painted view, or puts an empty-state child
 * in its place when the style reports nothing to show. New props go through rebuild(), which
 * measures each name once; layOut() then turns those sizes into positioned items for a given
 * width, and painting, tooltips and the rect queries read that result. Names, sizes and style
 * tiles share one index, while layout items have their own because a title comes first, and tileOf
 * translates between them. A non-null placard is the sign of the empty state throughout.
 */
#include "VornDocKit/Blocks/LogoCloud/VornLogoCloud.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/FilterBar/VornFilterBarStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLabelText.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace VornDocKit {

namespace CloudM = VornLogoCloudMetrics;

namespace {

QFont logoCloudFont() { return VornDocTypography::meta(QFont::DemiBold); }

// The title as the caption draws it: upper case, wrapping, centred.
VornDocLabelText logoCloudTitle(const QString& title) { return {title.toUpper(), logoCloudFont(), Qt::AlignHCenter, true}; }

// Beside the items: the title's box, and which tile each item draws (-1 for the title).
class VornLogoCloudLayout final : public VornDocPaintedLayout {
public:
    QRect title;
    std::vector<int> tileOf;
};

const VornLogoCloudLayout& cloudLayout(const VornDocPaintedLayout& layout) { return static_cast<const VornLogoCloudLayout&>(layout); }

} // namespace

VornLogoCloud::VornLogoCloud(Props props, QWidget* parent) : VornDocPaintedView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("logocloud"));
    rebuild();
    repaintOnSchemeChange(this);
}

void VornLogoCloud::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

void VornLogoCloud::rebuild()
{
    style_ = style();
    // Minus one means not measured yet; without the reset the old contents' width would be kept.
    preferredWidth_ = -1;
    names_.clear();
    sizes_.clear();
    title_ = style_.title ? VornDocKeptLabel(logoCloudTitle(*style_.title)) : VornDocKeptLabel();
    const QFont font = logoCloudFont();
    const double lineHeight = QFontMetricsF(font).height();
    names_.reserve(static_cast<std::size_t>(style_.tiles.size()));
    for (const VornLogoTile& tile : style_.tiles) {
        const VornDocTextLine& name = names_.emplace_back(tile.name, font, true);
        // Rounded up so that the last fraction of a point is not cut off: a name 41.3 wide with 10
        // points of padding on each side would get 62.
        sizes_.emplace_back(static_cast<int>(std::ceil(name.advance() + 2 * CloudM::tilePaddingHorizontal)),
                            static_cast<int>(std::ceil(lineHeight + 2 * CloudM::tilePaddingVertical)));
    }
    delete placard_;
    placard_ = nullptr;
    if (style_.isEmpty) {
        placard_ = new VornDocChromeEmptyState(VornLogoCloudStyle::headSymbol, style_.title.value_or(VornLogoCloudStyle::fallbackTitle),
                                               VornLogoCloudStyle::emptyDetail, this);
        placard_->setObjectName(QStringLiteral("logocloud.placard"));
        placard_->setGeometry(rect());
        // A child made while the view is on screen has to be shown explicitly; one made earlier
        // appears along with the view.
        if (isVisible()) placard_->show();
    }
    // Comes last, once title, names, sizes and placard agree, since the layout and width methods
    // read them together.
    contentsChanged();
}

std::vector<std::vector<int>> VornLogoCloud::rows(int width) const
{
    std::vector<qreal> widths;
    widths.reserve(sizes_.size());
    for (const QSize& size : sizes_) widths.push_back(size.width());
    // The floor of 1 keeps the wrapping width positive in a view narrower than its own padding.
    // The result holds tile indexes, row by row.
    return VornFilterBarStyle::wrap(widths, std::max(1.0, width - 2 * CloudM::padding), CloudM::tileSpacing);
}

std::unique_ptr<VornDocPaintedLayout> VornLogoCloud::layOut(int width) const
{
    auto laid = std::make_unique<VornLogoCloudLayout>();
    if (placard_) {
        laid->height = placard_->hasHeightForWidth() ? placard_->heightForWidth(width) : placard_->sizeHint().height();
        return laid;
    }
    const int padding = qRound(CloudM::padding);
    const int inner = std::max(1, width - 2 * padding);
    int y = padding;
    if (style_.title) {
        laid->title = QRect(padding, y, inner, title_.heightForWidth(inner));
        VornDocPaintedItem& item = laid->items.emplace_back();
        item.part = static_cast<int>(Part::title);
        item.rect = laid->title;
        item.role = QAccessible::StaticText;
        item.name = title_.text();
        // One entry goes in for each item, in step with the items list; paintItem and tileRects
        // index both with the same number.
        laid->tileOf.push_back(-1);
        y += laid->title.height() + qRound(CloudM::spacing);
    }
    // Rows as tall as the tallest tile or 32 points, tiles centred on their row's middle line.
    double line = CloudM::tileRowHeight;
    for (const QSize& size : sizes_) line = std::max(line, static_cast<double>(size.height()));
    const std::vector<std::vector<int>> wrapped = rows(width);
    double top = y;
    for (const std::vector<int>& row : wrapped) {
        // x and top stay fractional and are rounded when a tile is placed, so rounding errors do
        // not build up along a row or down the rows.
        double x = padding;
        for (const int index : row) {
            const QSize size = sizes_[static_cast<std::size_t>(index)];
            const VornLogoTile& tile = style_.tiles[index];
            VornDocPaintedItem& item = laid->items.emplace_back();
            item.part = static_cast<int>(Part::tile);
            item.rect = QRect(QPoint(static_cast<int>(std::round(x)), static_cast<int>(std::round(top + (line - size.height()) / 2))), size);
            item.role = QAccessible::StaticText;
            item.name = tile.name;
            item.description = tile.src;
            laid->tileOf.push_back(index);
            x += size.width() + CloudM::tileSpacing;
        }
        top += line + CloudM::tileRowSpacing;
    }
    // n rows have n - 1 gaps, so three rows of 32 with gaps of 8 take 112. The running top will
    // not do here, since it also counts a gap after the last row, and the empty case is split off
    // because size() - 1 would wrap around on an unsigned zero.
    const double strip = wrapped.empty() ? 0 : line * static_cast<double>(wrapped.size()) + CloudM::tileRowSpacing * static_cast<double>(wrapped.size() - 1);
    laid->height = y + static_cast<int>(std::ceil(strip)) + padding;
    return laid;
}

int VornLogoCloud::preferredWidth() const
{
    if (placard_) return placard_->sizeHint().width();
    // Every tile on one row, or the title on one line, whichever is wider: measured once per contents.
    if (preferredWidth_ >= 0) return preferredWidth_;
    double row = 0;
    // A gap is added before each tile except the first: widths 60, 80 and 50 with a spacing of 8
    // make 206.
    for (const QSize& size : sizes_) row += size.width() + (row > 0 ? CloudM::tileSpacing : 0.0);
    const int title = style_.title ? title_.sizeHint().width() : 0;
    preferredWidth_ = std::max(title, static_cast<int>(std::ceil(row))) + 2 * qRound(CloudM::padding);
    return preferredWidth_;
}

int VornLogoCloud::leastWidth() const
{
    // The title does not count, as it can wrap; a tile is never split, so the widest one sets the
    // limit.
    int widest = 0;
    for (const QSize& size : sizes_) widest = std::max(widest, size.width());
    return widest + 2 * qRound(CloudM::padding);
}

QString VornLogoCloud::titleText() const
{
    for (const VornDocPaintedItem* item : itemsOfPart(static_cast<int>(Part::title))) return item->name;
    return {};
}

QRect VornLogoCloud::titleRect() const { return cloudLayout(laidOut()).title; }

QList<QRect> VornLogoCloud::tileRects() const
{
    const VornLogoCloudLayout& laid = cloudLayout(laidOut());
    // Results follow tile order, not item order. With a title present, item 1 may be tile 0; a
    // tile that was not laid out keeps a null rect.
    QList<QRect> rects(style_.tiles.size());
    for (std::size_t i = 0; i < laid.items.size(); ++i)
        if (laid.tileOf[i] >= 0) rects[laid.tileOf[i]] = laid.items[i].rect.toRect();
    return rects;
}

QString VornLogoCloud::toolTipAt(QPoint point) const
{
    for (const VornDocPaintedItem* item : itemsOfPart(static_cast<int>(Part::tile)))
        if (item->rect.contains(point)) return item->description;
    return {};
}

bool VornLogoCloud::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) return VornDocPaintedView::event(event);
    // Each tile shows its own source on hover, as a tile widget's tooltip did.
    auto* help = static_cast<QHelpEvent*>(event);
    for (const VornDocPaintedItem* item : itemsOfPart(static_cast<int>(Part::tile)))
        if (item->rect.contains(help->pos()) && !item->description.isEmpty()) {
            QToolTip::showText(help->globalPos(), item->description, this, item->rect.toRect());
            return true;
        }
    // Over the title, a gap or a tile without a source, a tooltip still showing from another tile
    // is taken down, and the event does not go on to the base class.
    QToolTip::hideText();
    event->ignore();
    return true;
}

void VornLogoCloud::placeWidgets(const VornDocPaintedLayout&)
{
    if (placard_) placard_->setGeometry(rect());
}

void VornLogoCloud::paintGround(QPainter& painter, const VornDocPaintedLayout&, const QRect&) const
{
    if (!placard_) VornDocCard::paintFrame(painter, QRectF(rect()), this);
}

void VornLogoCloud::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[static_cast<std::size_t>(index)];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    if (static_cast<Part>(item.part) == Part::title) {
        title_.paint(painter, item.rect.toRect(), inkColor(Ink::secondary, environment));
        return;
    }
    Platform::ViewKit::Shape::rounded(CloudM::tileCornerRadius).fill(painter, item.rect, vornTertiaryBackground.resolve(environment));
    painter.setPen(inkColor(Ink::primary, environment));
    // tileOf turns the item index into a name index; the item index itself would be off by one
    // whenever a title comes first.
    names_[static_cast<std::size_t>(cloudLayout(layout).tileOf[static_cast<std::size_t>(index)])].draw(painter, item.rect.adjusted(CloudM::tilePaddingHorizontal, 0, -CloudM::tilePaddingHorizontal, 0),
                                                               Qt::AlignCenter);
}

} // namespace VornDocKit
