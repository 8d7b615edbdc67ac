/*
 * Draws the volume card and its painted rows. VornVolumes resolves its props into a style and
 * rebuilds its content in refresh(), adding either a placard or a VornVolumeRows. The rows view
 * measures its text once in the constructor; layOut() then places the lines for a given width and
 * records the mounts that had to be cut, and paintItem() draws from those results without
 * measuring again. A change of props therefore makes a new rows view instead of updating the old
 * one.
 */
#include "VornDocKit/Blocks/Volumes/VornVolumes.h"

#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace VornDocKit {

namespace VolumesM = VornVolumesMetrics;

// The mounts cut to one width, by row: cut once per width, not at every paint.
class VornVolumeRows::Layout final : public VornDocPaintedLayout {
public:
    // Keyed by row position. A row with no entry here fits and is drawn from its full mount.
    std::unordered_map<qsizetype, QString> cutMounts;
};

VornVolumeRows::VornVolumeRows(QList<VornVolumesRow> rows, QWidget* parent) : VornDocPaintedView(parent), rows_(std::move(rows))
{
    setObjectName(QStringLiteral("volumes.rows"));
    const QFontMetricsF name(VornDocTypography::body()), arrow(VornDocTypography::meta()), mount(VornDocTypography::bodyCode());
    // The three fonts share the largest ascent as their baseline, and the line height adds the
    // largest descent, so no font's text runs out of its line.
    baseline_ = std::max({name.ascent(), arrow.ascent(), mount.ascent()});
    lineHeight_ = std::ceil(baseline_ + std::max({name.descent(), arrow.descent(), mount.descent()}));
    // Name column, gap, arrow, gap. With a column of 100, gaps of 8 and an arrow 12 wide, the
    // mounts would start at 128.
    mountX_ = VolumesM::nameWidth + VolumesM::columnSpacing + arrow.horizontalAdvance(VornVolumesStyle::arrow()) + VolumesM::columnSpacing;
    names_.reserve(rows_.size());
    mountWidths_.reserve(rows_.size());
    // names_ and mountWidths_ are filled in step with rows_, since later code reads all three by
    // the same index.
    for (const VornVolumesRow& row : rows_) {
        names_.append(name.elidedText(row.name, Qt::ElideRight, VolumesM::nameWidth));
        mountWidths_.append(mount.horizontalAdvance(row.mount));
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    repaintOnSchemeChange(this);
}

std::unique_ptr<VornDocPaintedLayout> VornVolumeRows::layOut(int width) const
{
    auto layout = std::make_unique<Layout>();
    layout->items.reserve(size_t(rows_.size()));
    const int spacing = qRound(VolumesM::rowSpacing);
    // Held at zero when the view is narrower than the mount column's start, so the elision never
    // gets a negative width.
    const double room = std::max<double>(0, width - mountX_);
    const QFontMetricsF mount(VornDocTypography::bodyCode());
    double top = 0;
    for (const VornVolumesRow& row : rows_) {
        // Cut only what does not fit: most mounts are drawn as they are.
        if (const qsizetype index = qsizetype(layout->items.size()); mountWidths_[index] > room)
            layout->cutMounts.emplace(index, mount.elidedText(row.mount, Qt::ElideMiddle, room));
        VornDocPaintedItem& line = layout->items.emplace_back();
        line.part = row.index;
        line.rect = QRectF(0, top, width, lineHeight_);
        line.role = QAccessible::StaticText;
        // The spoken name uses the full name and mount, even where the drawn text is cut.
        line.name = row.name + QStringLiteral(", ") + row.mount;
        top += lineHeight_ + spacing;
    }
    // The loop adds a gap after the last row too, and it is taken off here. Three rows of 20 with
    // gaps of 6 bring top to 78 and the height to 72. With no rows the subtraction would go below
    // zero, hence the separate case.
    layout->height = rows_.isEmpty() ? 0 : int(top) - spacing;
    return layout;
}

// The index must be that of an existing row; it is not checked.
QRectF VornVolumeRows::lineRect(qsizetype index) const { return laidOut().items[size_t(index)].rect; }

QString VornVolumeRows::shownMount(qsizetype index) const
{
    // The cast holds because layOut() creates a Layout every time.
    const auto& cut = static_cast<const Layout&>(laidOut()).cutMounts;
    const auto found = cut.find(index);
    return found != cut.end() ? found->second : rows_[index].mount;
}

void VornVolumeRows::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const QRectF line = layout.items[size_t(index)].rect;
    const double baseline = line.top() + baseline_;
    const auto scheme = VornDocEnvironment::of(this).scheme();
    const QColor primary = SystemChrome::palette(scheme).color(SystemChrome::primary);
    painter.setFont(VornDocTypography::body());
    painter.setPen(primary);
    painter.drawText(QPointF(0, baseline), names_[index]);
    painter.setFont(VornDocTypography::meta());
    painter.setPen(SystemChrome::tertiaryForeground(scheme));
    painter.drawText(QPointF(VolumesM::nameWidth + VolumesM::columnSpacing, baseline), VornVolumesStyle::arrow());
    painter.setFont(VornDocTypography::bodyCode());
    painter.setPen(primary);
    const auto& cut = static_cast<const Layout&>(layout).cutMounts;
    const auto found = cut.find(index);
    painter.drawText(QPointF(mountX_, baseline), found != cut.end() ? found->second : rows_[index].mount);
}

// The width at which the longest mount fits uncut, or 0 with no rows.
int VornVolumeRows::preferredWidth() const
{
    double widest = 0;
    for (const double mount : mountWidths_) widest = std::max(widest, mountX_ + mount);
    return int(std::ceil(widest));
}

// Leaves no room for the mount itself, which is what gets shortened as the view narrows.
int VornVolumeRows::leastWidth() const { return int(std::ceil(mountX_)); }

VornVolumes::VornVolumes(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("volumes"));
    setFrameLook({.cornerRadius = VolumesM::cornerRadius, .outlined = false});
    refresh();
}

VornVolumes::VornVolumes(QWidget* parent) : VornVolumes(Props{}, parent) {}

void VornVolumes::setProps(Props props)
{
    // Equal props return early and keep the present child widgets.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornVolumes::refresh()
{
    const VornVolumesStyle resolved = style();
    // Cleared up front because the placard branch returns without setting it, and rows() must then
    // give null.
    rows_ = nullptr;
    showFrame(VolumesM::spacing, VolumesM::padding);
    head_ = addQuietHead(VornVolumesStyle::glyph(), VornVolumesStyle::title(), resolved.countSentence, VolumesM::headGlyph,
                         VolumesM::headSpacing);
    setAccessibleLabel(resolved.accessibilityLabel);
    if (resolved.isEmpty) {
        addPlacard(VornVolumesStyle::headSymbol(), VornVolumesStyle::title(), VornVolumesStyle::emptyDetail());
        finish();
        return;
    }
    rows_ = new VornVolumeRows(resolved.rows, this);
    add(rows_);
    finish();
}

} // namespace VornDocKit
