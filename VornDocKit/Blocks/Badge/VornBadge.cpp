/*
 * Resolves a badge's value and colour word into a style and paints the pill. The chip measures its
 * text whenever its props change and keeps the size for layout and painting, while tint and shape
 * are asked for at draw time so they follow the current theme. The badge sits on top: it holds the
 * authored props, derives the style from them on demand and passes the trimmed value down as chip
 * text.
 */
#include "VornDocKit/Blocks/Badge/VornBadge.h"

#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"
#include "VornDocKit/Words.h"

#include <QPainter>

#include <cmath>

namespace VornDocKit {

using Platform::ViewKit::Shape;

VornBadgeStyle VornBadgeStyle::resolve(const QString& value, const std::optional<QString>& color)
{
    VornBadgeStyle style;
    style.value = trimSpacesTabsAndNewlines(value).toString();
    style.isEmpty = style.value.isEmpty();
    const auto word = VornDocColorWords::named(color);
    style.usesColorWord = word.has_value();
    // An unknown word is replaced by accent here, so chartreuse and no colour at all give the same
    // colorWord.
    style.colorWord = word ? rawValue(*word) : accentWord;
    style.accessibilityLabel = style.isEmpty ? label : label + QStringLiteral(": ") + style.value;
    return style;
}

QFont VornBadgeChip::defaultFont() { return textStyleFont(TextStyle::caption, QFont::DemiBold); }

VornBadgeChip::VornBadgeChip(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
    size_ = measured();
}

void VornBadgeChip::setProps(Props props)
{
    props_ = std::move(props);
    size_ = measured();
    updateGeometry();
    update();
}

QColor VornBadgeChip::tint() const { return props_.tint ? props_.tint(this) : VornDocEnvironment::of(this).vornTheme.accent; }

Shape VornBadgeChip::shape() const { return props_.shape ? (*props_.shape)(this) : Shape::capsule(); }

QSize VornBadgeChip::sizeHint() const { return size_; }

QRect VornBadgeChip::chipRect() const
{
    // A 22 high chip in a 40 high widget starts at y 9; extra width stays empty on the right.
    return {0, (height() - size_.height()) / 2, std::min(width(), size_.width()), std::min(height(), size_.height())};
}

QSize VornBadgeChip::measured() const
{
    const QFontMetricsF metrics(props_.font);
    // Badges hold a word; a runaway value is cut rather than measured whole.
    const qreal width = metrics.horizontalAdvance(props_.text.left(512)) + 2 * props_.horizontalPadding;
    const qreal height = metrics.height() + 2 * props_.verticalPadding;
    // Rounded up so fractions are not cut: an advance of 31.2 with paddings of 10 gives 51.2,
    // hence 52.
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void VornBadgeChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = tint();
    QColor fill = ink;
    // Multiplied by the ink's own alpha, so a half-transparent tint at 0.15 fills at 0.075.
    fill.setAlphaF(float(ink.alphaF() * props_.fillOpacity));
    const QRect pill = chipRect();
    shape().fill(painter, pill, fill);
    painter.setPen(ink);
    painter.setFont(props_.font);
    painter.drawText(QRectF(pill).adjusted(props_.horizontalPadding, 0, -props_.horizontalPadding, 0),
                     Qt::AlignCenter | Qt::TextSingleLine, props_.text.left(512));
}

QColor VornBadge::tint(const VornBadgeStyle& style, const QWidget* widget)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(widget);
    const auto word = style.usesColorWord ? vornDocColorWord(style.colorWord) : std::nullopt;
    return word ? VornDocColorWords::color(*word, environment.scheme()) : environment.vornTheme.accent;
}

Shape VornBadge::shape(const QWidget* widget) { return VornDocEnvironment::of(widget).vornTheme.chipShape(); }

// The base is built first, so props is read here before it is moved into props_. The tint function
// reads props_ through this, so it must not run until construction is over.
VornBadge::VornBadge(Props props, QWidget* parent)
    : VornBadgeChip({VornBadgeStyle::resolve(props.value, props.color).value,
                     [this](const QWidget* at) { return tint(style(), at); }, VornBadgeChip::defaultFont(),
                     VornBadgeMetrics::paddingHorizontal, VornBadgeMetrics::paddingVertical, VornBadgeMetrics::fillAlpha,
                     [](const QWidget* at) { return shape(at); }},
                    parent),
      props_(std::move(props))
{
    Platform::ViewKit::AccessibleControl::install();
}

void VornBadge::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    // Starting from the current chip props keeps the tint, font, paddings and shape; props_ must
    // already be new, since style reads it.
    VornBadgeChip::Props chip = VornBadgeChip::props();
    chip.text = style().value;
    VornBadgeChip::setProps(std::move(chip));
}

} // namespace VornDocKit
