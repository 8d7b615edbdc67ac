/*
 * Builds the environment card and paints its variable rows. New props lead to refresh, which asks
 * the style what to show and then builds either the placard or a head with a rows view under it.
 * The rows view works in two steps: a layout gives each row its box for one width, and painting
 * shapes a row's text on first need and keeps it in that layout. Text is therefore tied to the
 * width it was cut for, while colours are looked up at each paint.
 */
#include "VornDocKit/Blocks/EnvGroup/VornEnvGroup.h"

#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace EnvM = VornEnvGroupMetrics;

namespace {

// Row height, preferred width and the drawn text all use this one font. Measuring with another
// would make the boxes disagree with the words.
QFont envRowFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

// What one layout keeps beside its boxes: the words of each row drawn so far at that width, shaped when
// the row first comes into sight (a block may list thousands, most never drawn) and reused by every
// later paint of it.
class EnvRowsLayout final : public VornDocPaintedLayout {
public:
    struct Words {
        VornDocTextLine name;
        VornDocTextLine shownDefault;
        double defaultWidth = 0;
    };
    // Mutable because painting receives a const layout yet fills this in. A null entry means that
    // row has not been shaped at this width.
    mutable std::vector<std::unique_ptr<Words>> words;
};

} // namespace

// The rows are fixed for the life of the view, and the card makes a new view when they change. The
// row height is rounded up to a whole pixel so the line is not cut.
VornEnvGroupRows::VornEnvGroupRows(QList<VornEnvGroupRow> rows, QWidget* parent)
    : VornDocPaintedView(parent), rows_(std::move(rows)), rowHeight_(int(std::ceil(QFontMetricsF(envRowFont()).height())))
{
    setObjectName(QStringLiteral("env.rows"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    repaintOnSchemeChange(this);
}

std::unique_ptr<VornDocPaintedLayout> VornEnvGroupRows::layOut(int width) const
{
    // Boxes and names only: a row's words are drawn when it comes into sight.
    auto layout = std::make_unique<EnvRowsLayout>();
    layout->items.resize(size_t(rows_.size()));
    layout->words.resize(size_t(rows_.size()));
    const int spacing = qRound(EnvM::rowSpacing);
    int top = 0;
    for (qsizetype index = 0; index < rows_.size(); ++index) {
        // Spacing goes between rows and not after the last. With a row height of 16 and a spacing
        // of 6, three rows start at 0, 22 and 44, and the total height is 60.
        if (index) top += spacing;
        VornDocPaintedItem& item = layout->items[size_t(index)];
        item.part = int(index);
        item.rect = QRectF(0, top, width, rowHeight_);
        item.role = QAccessible::Client;
        // The spoken name comes from the row itself, so it stays whole when the drawn text is cut.
        item.name = rows_[index].accessibilityLabel();
        top += rowHeight_;
    }
    layout->height = top;
    return layout;
}

// The index must be in range. The box is rounded outwards to whole pixels.
QRect VornEnvGroupRows::rowRect(qsizetype index) const { return laidOut().items[size_t(index)].rect.toAlignedRect(); }

QColor VornEnvGroupRows::defaultColor(const VornEnvGroupRow& row) const
{
    return inkColor(row.hasDefault() ? Ink::primary : Ink::secondary, VornDocEnvironment::of(this));
}

void VornEnvGroupRows::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornEnvGroupRow& row = rows_[index];
    const QRectF box = layout.items[size_t(index)].rect;
    // The cast holds because layOut creates this type and no other, with one slot for each row.
    std::unique_ptr<EnvRowsLayout::Words>& words = static_cast<const EnvRowsLayout&>(layout).words[size_t(index)];
    if (!words) {
        // The default keeps its own width at the trailing edge; the name takes what is left, on one line,
        // cut only when it does not fit there.
        const QFont font = envRowFont();
        const QFontMetricsF metrics(font);
        auto made = std::make_unique<EnvRowsLayout::Words>();
        made->shownDefault = VornDocTextLine(row.defaultLabel(), font, true);
        // The default is served first and may take the whole row. In a box 200 wide, a default of
        // 260 is cut to 200 and the name is left with 0; a default of 80 leaves the name 120 less
        // twice the column spacing.
        made->defaultWidth = std::min<double>(box.width(), made->shownDefault.advance());
        if (made->defaultWidth < made->shownDefault.advance())
            made->shownDefault = VornDocTextLine(metrics.elidedText(row.defaultLabel(), Qt::ElideRight, made->defaultWidth), font, true);
        const double nameWidth = std::max(0.0, box.width() - made->defaultWidth - 2 * EnvM::columnSpacing);
        made->name = VornDocTextLine(row.name, font, true);
        if (made->name.advance() > nameWidth)
            made->name = VornDocTextLine(metrics.elidedText(row.name, Qt::ElideRight, nameWidth), font, true);
        words = std::move(made);
    }
    // Must stay the same formula as the one used when the text was cut, or the clip would no
    // longer fit the shortened name.
    const double nameWidth = std::max(0.0, box.width() - words->defaultWidth - 2 * EnvM::columnSpacing);
    painter.setPen(inkColor(Ink::primary, VornDocEnvironment::of(this)));
    words->name.drawClipped(painter, QRectF(box.left(), box.top(), nameWidth, box.height()), Qt::AlignLeft | Qt::AlignVCenter);
    painter.setPen(defaultColor(row));
    words->shownDefault.drawClipped(painter, QRectF(box.right() - words->defaultWidth, box.top(), words->defaultWidth, box.height()),
                                    Qt::AlignRight | Qt::AlignVCenter);
}

int VornEnvGroupRows::preferredWidth() const
{
    // Measured once, which holds because the rows never change. The sum mirrors the split in
    // paintItem: name, twice the column spacing, default. An empty list gives 0, and that is
    // remembered too.
    if (!preferredWidth_) {
        const QFontMetricsF metrics(envRowFont());
        double widest = 0;
        for (const VornEnvGroupRow& row : rows_)
            widest = std::max(widest, std::ceil(metrics.horizontalAdvance(row.name) + EnvM::columnSpacing * 2 +
                                                metrics.horizontalAdvance(row.defaultLabel())));
        preferredWidth_ = int(widest);
    }
    return *preferredWidth_;
}

// A minimum width of 0 lets the card shrink freely, with the text cut to fit. The width is raised
// to at least 1 for a view that has no size yet.
QSize VornEnvGroupRows::minimumSizeHint() const { return {0, layoutAt(std::max(1, width()))->height}; }

VornEnvGroup::VornEnvGroup(Props props, QWidget* parent) : VornDocCard(Reading::headOnly, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("envGroup"));
    refresh();
}

VornEnvGroup::VornEnvGroup(QWidget* parent) : VornEnvGroup(Props{}, parent) {}

void VornEnvGroup::setProps(Props props)
{
    // Equal props change nothing, so the present head and rows stay in place.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornEnvGroup::refresh()
{
    const VornEnvGroupStyle resolved = style();
    // Cleared before the branch, so that head(), rows() and tierChip() give null for the placard.
    // Fetch these pointers again after a change of props, since the head and rows are made anew.
    head_ = nullptr;
    rows_ = nullptr;
    if (resolved.isEmpty) {
        showPlacard(VornEnvGroupStyle::headSymbol(), VornEnvGroupStyle::title(), VornEnvGroupStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(EnvM::spacing, EnvM::padding);
    head_ = addHead(VornEnvGroupStyle::glyph(), VornEnvGroupStyle::title());
    // The name set on the returned part is the key tierChip() looks up, so the two strings must
    // match.
    head_->addChip(resolved.tierLabel, resolved.usesFallbackTier ? Ink::secondary : Ink::accent,
                               {EnvM::chipPaddingHorizontal, EnvM::chipPaddingVertical, EnvM::chipCornerRadius, EnvM::chipTintAlpha})
        .name = QStringLiteral("env.tier");
    head_->addText(resolved.countSentence, VornDocTypography::meta(), Ink::secondary);
    head_->setAccessibleLabel(resolved.accessibilityLabel);
    // A tier without variables still gets the frame and head, but no rows view.
    if (!resolved.rows.isEmpty()) {
        rows_ = new VornEnvGroupRows(resolved.rows);
        add(rows_);
    }
    finish();
}

} // namespace VornDocKit
