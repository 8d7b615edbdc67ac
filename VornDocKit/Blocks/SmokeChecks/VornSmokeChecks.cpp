/*
 * Draws the smoke-check card and its painted list of checks. A change of props runs refresh, which
 * resolves them into a style and builds either the placard or a head with one row widget under it.
 * The row widget measures its texts in the constructor, places lines and cuts long paths once per
 * width in layOut, and reads both results back in paintItem. Tone colours are asked of the card at
 * paint time, so measuring and layout do not depend on the colour scheme.
 */
#include "VornDocKit/Blocks/SmokeChecks/VornSmokeChecks.h"

#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace VornDocKit {

namespace SmokeM = VornSmokeChecksMetrics;

namespace {

// Used for both measuring and painting the method and the status; if the two differed, the pill
// and the trailing status would no longer fit their text.
QFont smokeMonoFont()
{
    QFont font = VornDocTypography::monospaced(VornDocTypography::meta());
    font.setWeight(QFont::DemiBold);
    return font;
}

}  // namespace

// The paths cut to one width, by row: cut once per width, not at every paint.
class VornSmokeCheckRows::Layout final : public VornDocPaintedLayout {
public:
    // Keyed by row position and filled only for paths that were cut; a row without an entry draws
    // its full path.
    std::unordered_map<qsizetype, QString> cutPaths;
};

// Does all the measuring that does not depend on the width, so a resize needs no new text widths
// except where a path is cut.
VornSmokeCheckRows::VornSmokeCheckRows(QList<VornSmokeChecksRow> rows, const VornSmokeChecks* card, QWidget* parent)
    : VornDocPaintedView(parent), rows_(std::move(rows)), card_(card)
{
    setObjectName(QStringLiteral("smoke.rows"));
    const QFontMetricsF mono(smokeMonoFont());
    const QFontMetricsF code(VornDocTypography::bodyCode());
    widths_.reserve(rows_.size());
    for (const VornSmokeChecksRow& row : rows_)
        widths_.append({mono.horizontalAdvance(row.method), code.horizontalAdvance(row.path), mono.horizontalAdvance(QString::number(row.expected))});
    // The baseline is the lower of what the pill and the path need. With a pill padding of 2, a
    // method ascent of 10 and a path ascent of 14, it is max(12, 14) = 14, and the pill then
    // starts 14 - 10 - 2 = 2 below the line's top.
    baseline_ = std::max(SmokeM::pillPaddingVertical + mono.ascent(), code.ascent());
    pillHeight_ = mono.height() + 2 * SmokeM::pillPaddingVertical;
    pillTop_ = baseline_ - mono.ascent() - SmokeM::pillPaddingVertical;
    // Rounded up to a whole number, so that lines stacked with a whole spacing keep whole tops.
    lineHeight_ = std::ceil(std::max(pillTop_ + pillHeight_, baseline_ + code.descent()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Colours are picked while painting, so a new scheme needs a repaint and no new layout.
    repaintOnSchemeChange(this);
}

std::unique_ptr<VornDocPaintedLayout> VornSmokeCheckRows::layOut(int width) const
{
    auto layout = std::make_unique<Layout>();
    layout->items.reserve(size_t(rows_.size()));
    const int spacing = qRound(SmokeM::rowSpacing);
    // The path starts after a fixed method column, at 64 + 10 = 74, so paths line up whatever the
    // method's length.
    const double pathX = SmokeM::methodWidth + SmokeM::columnSpacing;
    const QFontMetricsF pathMetrics(VornDocTypography::bodyCode());
    double top = 0;
    for (const VornSmokeChecksRow& row : rows_) {
        // Taken before the item is appended, so the item count is the position of the current row
        // and matches widths_.
        const qsizetype index = qsizetype(layout->items.size());
        const Widths& widths = widths_[index];
        // The path has what the status at the trailing edge leaves; only what does not fit is cut.
        const double room = std::max<double>(0, width - widths.status - SmokeM::columnSpacing - pathX);
        // At a width of 440 with a status 24 wide, the room is 440 - 24 - 10 - 74 = 332. On a very
        // narrow view it is held at 0 rather than going negative.
        if (widths.path > room) layout->cutPaths.emplace(index, pathMetrics.elidedText(row.path, Qt::ElideMiddle, room));
        VornDocPaintedItem& line = layout->items.emplace_back();
        line.part = row.index;
        line.rect = QRectF(0, top, width, lineHeight_);
        line.role = QAccessible::StaticText;
        // The name carries the full path, so a cut on screen does not shorten what is read aloud.
        line.name = row.method + QStringLiteral(", ") + row.path + QStringLiteral(", ") + QString::number(row.expected);
        top += lineHeight_ + spacing;
    }
    // The loop adds a spacing after every line, so the last one is taken off: three lines of 20
    // with a spacing of 6 end at 78 and give a height of 72. With no rows there is no spacing to
    // remove.
    layout->height = rows_.isEmpty() ? 0 : int(top) - spacing;
    return layout;
}

QRectF VornSmokeCheckRows::lineRect(qsizetype index) const { return laidOut().items[size_t(index)].rect; }

QRectF VornSmokeCheckRows::pillRect(qsizetype index) const { return pillIn(lineRect(index), index); }

// Shared by pillRect and paintItem, so the reported pill and the drawn one agree.
QRectF VornSmokeCheckRows::pillIn(const QRectF& line, qsizetype index) const
{
    return QRectF(0, line.top() + pillTop_, widths_[index].method + 2 * SmokeM::pillPaddingHorizontal, pillHeight_);
}

// The layout must be one made by layOut, since it is cast to Layout below to reach the cut paths.
// Item, row and width positions are the same index.
void VornSmokeCheckRows::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const QRectF line = layout.items[size_t(index)].rect;
    const VornSmokeChecksRow& row = rows_[index];
    const Widths& widths = widths_[index];
    const double baseline = line.top() + baseline_;
    const QColor tone = card_->methodColor(row.methodTone);
    // The wash is a translucent copy of the tone, which leaves the tone itself opaque for the
    // method text.
    QColor wash = tone;
    wash.setAlphaF(float(SmokeM::pillTintAlpha));
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    painter.drawRoundedRect(pillIn(line, index), SmokeM::pillCornerRadius, SmokeM::pillCornerRadius);
    const QFont mono = smokeMonoFont();
    painter.setFont(mono);
    painter.setPen(tone);
    painter.drawText(QPointF(SmokeM::pillPaddingHorizontal, baseline), row.method);

    // Right-aligned by its measured width; layOut reserved the same width when it worked out the
    // path's room.
    const double statusX = line.width() - widths.status;
    painter.setPen(card_->statusColor(row.statusTone));
    painter.drawText(QPointF(statusX, baseline), QString::number(row.expected));

    painter.setFont(VornDocTypography::bodyCode());
    painter.setPen(SystemChrome::palette(VornDocEnvironment::of(this).scheme()).color(SystemChrome::primary));
    const auto& cut = static_cast<const Layout&>(layout).cutPaths;
    const auto found = cut.find(index);
    painter.drawText(QPointF(SmokeM::methodWidth + SmokeM::columnSpacing, baseline), found != cut.end() ? found->second : row.path);
}

// The width at which no path is cut: a path of 100 and a status of 24 need 64 + 10 + 100 + 10 + 24
// = 208. Rounding up keeps a fraction of a pixel from forcing a cut.
int VornSmokeCheckRows::preferredWidth() const
{
    double widest = 0;
    for (const Widths& widths : widths_)
        widest = std::max(widest, SmokeM::methodWidth + SmokeM::columnSpacing + widths.path + SmokeM::columnSpacing + widths.status);
    return int(std::ceil(widest));
}

int VornSmokeCheckRows::leastWidth() const { return int(SmokeM::methodWidth); }

VornSmokeChecks::VornSmokeChecks(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("smoke"));
    refresh();
}

VornSmokeChecks::VornSmokeChecks(QWidget* parent) : VornSmokeChecks(Props{}, parent) {}

void VornSmokeChecks::setProps(Props props)
{
    // Equal props leave the present widgets, and any pointers to them, as they are.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

QColor VornSmokeChecks::methodColor(VornSmokeMethodTone tone) const
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    switch (tone) {
    case VornSmokeMethodTone::read: return environment.vornTheme.accent;
    case VornSmokeMethodTone::write: return VornDocColorWords::color(VornDocColorWord::orange, environment.scheme());
    case VornSmokeMethodTone::destructive: return VornDocColorWords::color(VornDocColorWord::red, environment.scheme());
    case VornSmokeMethodTone::other: break;
    }
    // Reached by the neutral tone, and also by a value outside the enum.
    return SystemChrome::secondaryForeground(environment.scheme());
}

QColor VornSmokeChecks::statusColor(VornSmokeStatusTone tone) const
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    return tone == VornSmokeStatusTone::success ? environment.vornTheme.accent : SystemChrome::secondaryForeground(environment.scheme());
}

// Rebuilds the card's content from props_. Pointers taken earlier from head() or rows() should be
// fetched again afterwards.
void VornSmokeChecks::refresh()
{
    const VornSmokeChecksStyle resolved = style();
    // Cleared before the choice of arm, because the placard arm returns early and must leave
    // head() and rows() null.
    head_ = nullptr;
    rows_ = nullptr;
    setAccessibleLabel(resolved.accessibilityLabel);
    if (resolved.isEmpty) {
        showPlacard(VornSmokeChecksStyle::headSymbol(), VornSmokeChecksStyle::title(), VornSmokeChecksStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(SmokeM::spacing, SmokeM::padding);
    head_ = addHead(VornSmokeChecksStyle::glyph(), VornSmokeChecksStyle::title());
    // The card's label says all the head does.
    head_->setAccessibleHidden(true);
    // The chip is named because scriptChip() looks it up by that same string.
    if (resolved.script)
        head_->addChip(*resolved.script, Ink::accent,
                       {SmokeM::chipPaddingHorizontal, SmokeM::chipPaddingVertical, SmokeM::chipCornerRadius, SmokeM::chipTintAlpha})
            .name = QStringLiteral("smoke.script");
    head_->addText(resolved.countSentence, VornDocTypography::meta(), Ink::secondary);
    if (!resolved.rows.isEmpty()) {
        // The card is passed twice: once as the source of tone colours and once as the Qt parent
        // that owns the rows.
        rows_ = new VornSmokeCheckRows(resolved.rows, this, this);
        add(rows_);
    }
    finish();
}

}  // namespace VornDocKit
