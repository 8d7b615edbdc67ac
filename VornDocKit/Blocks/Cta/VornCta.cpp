/*
 * Draws the pill as one painted item: layOut gives it a rectangle and its spoken role, paintItem
 * fills or outlines it and sets label and mark, and pressItem runs the action. The props and two
 * fonts decide the size, while the theme, read afresh at each paint, decides colours, shape and
 * border width. New props go through contentsChanged(), whereas a theme change asks for a repaint.
 */
#include "VornDocKit/Blocks/Cta/VornCta.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace CtaM = VornCtaMetrics;

// The fonts are set before contentsChanged() because pillSize() measures with them.
VornCta::VornCta(Props props, QWidget* parent)
    : VornDocPaintedView(parent), props_(std::move(props)), labelFont_(textStyleFont(TextStyle::body, QFont::DemiBold)),
      iconFont_(textStyleFont(TextStyle::footnote, QFont::DemiBold))
{
    setObjectName(QStringLiteral("vorndoc.cta"));
    contentsChanged();
}

// There is no early return for equal props, since the action cannot be compared.
void VornCta::setProps(Props props)
{
    props_ = std::move(props);
    contentsChanged();
}

VornCtaStyle VornCta::style() const
{
    return VornCtaStyle::resolve(props_.isPrimary, props_.icon.has_value(), VornDocEnvironment::of(this).vornTheme.borderW);
}

// The mark counts as a square as high as the icon font. paintItem repeats this sum of label, gap
// and mark, so both must change together or the content sits off centre. Rounding up keeps
// fractions of a point from being cut off.
QSize VornCta::pillSize() const
{
    const QFontMetricsF label(labelFont_);
    qreal width = label.horizontalAdvance(props_.label);
    if (props_.icon) width += CtaM::labelIconSpacing + QFontMetricsF(iconFont_).height();
    width = std::max(width + 2 * CtaM::paddingHorizontal, CtaM::minWidth);
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(label.height() + 2 * CtaM::paddingVertical))};
}

// A row 441 wide with a pill 120 wide leaves 160.5 on the left, which is rounded up to 161. The
// size does not depend on the given width, so the pill never wraps or shrinks.
std::unique_ptr<VornDocPaintedLayout> VornCta::layOut(int width) const
{
    auto layout = std::make_unique<VornDocPaintedLayout>();
    const QSize size = pillSize();
    VornDocPaintedItem& pill = layout->items.emplace_back();
    pill.part = static_cast<int>(Part::pill);
    // Centred in its row, on whole points, with the row's padding above and below.
    pill.rect = QRectF(QPointF(std::ceil((width - size.width()) / 2.0), CtaM::rowPaddingVertical), QSizeF(size));
    pill.role = QAccessible::Button;
    pill.name = props_.label;
    pill.description = props_.hint;
    // Only a pill with an action is pressable and wears the hand.
    pill.pressable = static_cast<bool>(props_.action);
    layout->height = size.height() + static_cast<int>(2 * CtaM::rowPaddingVertical);
    return layout;
}

void VornCta::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const QRectF pill = layout.items[static_cast<size_t>(index)].rect;
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    const VornCtaStyle resolved = style();
    const Platform::ViewKit::Shape shape = theme.buttonShape();
    // The stroke is centred on the shape's edge, so the shape sits half a stroke inside the pill.
    const qreal half = resolved.showsOutline ? resolved.strokeWidth / 2 : 0;
    // A stroke of 3 moves the shape in by 1.5 on each side, so the stroke's outer edge meets the
    // pill's rectangle instead of crossing it.
    const QRectF box = pill.adjusted(half, half, -half, -half);
    if (resolved.fill == VornCtaStyle::Fill::accent) shape.fill(painter, box, theme.accent);
    if (resolved.showsOutline) {
        painter.setPen(QPen(theme.accent, resolved.strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape.path(box));
    }
    const QColor tint = resolved.tint == VornCtaStyle::Tint::onAccent ? theme.onAccent : theme.accent;
    const QFontMetricsF labelMetrics(labelFont_);
    const qreal labelWidth = labelMetrics.horizontalAdvance(props_.label);
    // The second test guards the dereference of the icon below.
    const bool mark = resolved.showsIcon && props_.icon;
    const qreal markSide = mark ? QFontMetricsF(iconFont_).height() : 0;
    const qreal contentWidth = labelWidth + (mark ? CtaM::labelIconSpacing + markSide : 0);
    // When the minimum width has widened the pill, the spare room is shared equally between both
    // sides.
    qreal x = pill.left() + (pill.width() - contentWidth) / 2;
    painter.setPen(tint);
    painter.setFont(labelFont_);
    // drawText clips to its rectangle, so the extra point gives the last glyph some slack; the
    // mark is still placed from the plain label width.
    painter.drawText(QRectF(x, pill.top(), labelWidth + 1, pill.height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, props_.label);
    if (mark) {
        x += labelWidth + CtaM::labelIconSpacing;
        Platform::ViewKit::Symbols::draw(painter, QRectF(x, pill.top() + (pill.height() - markSide) / 2, markSide, markSide), *props_.icon, tint);
    }
}

void VornCta::pressItem(const VornDocPaintedLayout&, qsizetype)
{
    // A copy: the action may hand the view new props.
    const std::function<void()> action = props_.action;
    // Calling an empty std::function throws, so an inert pill is tested for here as well.
    if (action) action();
}

// The pill's size uses no theme value, so a repaint is enough here and no new layout is asked for.
bool VornCta::event(QEvent* event)
{
    // A new theme may change the outline's width or the pill's shape.
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) update();
    return VornDocPaintedView::event(event);
}

} // namespace VornDocKit
