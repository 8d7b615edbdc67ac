/*
 * Paints a symbol and an optional label over a shape filled from the theme, and reports a fixed
 * size that fits them. sizeHint and paintEvent each add up the same padding, glyph side and
 * spacing, so a change in one has to be made in the other. setLook stores new contents, then asks
 * for a new layout and a repaint.
 */
#include "VornDocKit/Primitives/VornDocLauncherPill.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace {

QFont launcherFont()
{
    return textStyleFont(TextStyle::subheadline, QFont::Medium);
}

qreal launcherGlyphSide()
{
    // The side of the symbol's square is the label's text size, so the two grow and shrink
    // together.
    return textStyleSize(TextStyle::subheadline);
}

constexpr qreal launcherGlyphSpacing = 6;

} // namespace

VornDocLauncherPill::VornDocLauncherPill(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Fixed both ways, so a layout neither stretches nor squeezes the pill away from its sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

void VornDocLauncherPill::setLook(QString glyph, QString label, QString accessibilityLabel)
{
    glyph_ = std::move(glyph);
    setText(label);
    setAccessibleName(accessibilityLabel);
    updateGeometry();
    update();
}

QSize VornDocLauncherPill::sizeHint() const
{
    const QFontMetrics metrics(launcherFont());
    const qreal glyph = launcherGlyphSide();
    // The spacing counts only when there is a label. With a glyph of 14 and text 50 wide the pill
    // is 24 + 14 + 6 + 50 = 94 wide; without a label it is 38.
    const qreal textWidth = text().isEmpty() ? 0 : launcherGlyphSpacing + metrics.horizontalAdvance(text());
    const qreal width = 2 * paddingHorizontal + glyph + textWidth;
    const qreal height = 2 * paddingVertical + std::max<qreal>(glyph, metrics.height());
    return {int(std::ceil(width)), int(std::ceil(height))};
}

void VornDocLauncherPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    environment.vornTheme.buttonShape().fill(
        painter, rect(), VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment));
    const QColor ink = inkColor(Ink::primary, environment);
    const qreal glyph = launcherGlyphSide();
    const qreal x = paddingHorizontal;
    Platform::ViewKit::Symbols::draw(painter, QRectF(x, (height() - glyph) / 2, glyph, glyph), glyph_, ink);
    if (text().isEmpty()) return;
    painter.setFont(launcherFont());
    painter.setPen(ink);
    // The text box runs on through the right padding to the pill's edge; because the text is
    // left-aligned, the padding stays empty at the hinted width.
    const qreal textX = x + glyph + launcherGlyphSpacing;
    painter.drawText(QRectF(textX, 0, width() - textX, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     text());
}

} // namespace VornDocKit
