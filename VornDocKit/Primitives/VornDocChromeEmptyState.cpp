/*
 * Paints two small pieces of document chrome: a placard with a symbol, a label and an optional
 * detail line, and a coloured pill naming an HTTP verb. Each has a size function and a paint
 * function that work without a widget, and the widgets merely forward to them. The two functions
 * of a pair build their layout from the same fonts and metrics, so a change to one must be made in
 * the other. Colours are looked up on each paint, so a scheme change needs only a repaint.
 */
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"
#include "VornDocKit/Words.h"

#include <QFontMetricsF>
#include <QPainter>

namespace VornDocKit {

namespace M = VornDocChromeEmptyStateMetrics;

namespace {
// Measuring and painting both take their fonts from these helpers; a font set in one place alone
// would make the text miss the space reserved for it.
QFont placardLabelFont() { return textStyleFont(TextStyle::subheadline, QFont::Medium); }
QFont placardDetailFont() { return textStyleMonoFont(TextStyle::caption2); }
qreal placardSymbolSide() { return textStyleSize(TextStyle::title3); }
}  // namespace

VornDocChromeEmptyState::VornDocChromeEmptyState(QString icon, QString label, std::optional<QString> detail,
                                                 QWidget* parent)
    : QWidget(parent), placard_{std::move(icon), std::move(label), std::move(detail)} {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

// Absent and blank sources both give none, so the placard drops its second line instead of showing
// a bare prefix. A source of "  docs/a.md " gives "source: docs/a.md".
std::optional<QString> VornDocChromeEmptyState::sourceDetail(const std::optional<QString>& source) {
    if (!source) return std::nullopt;
    const QStringView trimmed = trimSpacesAndTabs(*source);
    if (trimmed.isEmpty()) return std::nullopt;
    return QStringLiteral("source: ") + trimmed.toString();
}

QSize VornDocChromeEmptyState::sizeHint() const { return placard_.size(); }

// The width may shrink to nothing because the paint step elides both lines; the height may not,
// since the lines never wrap or scale.
QSize VornDocChromeEmptyState::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void VornDocChromeEmptyState::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    placard_.paint(painter, rect(), VornDocEnvironment::of(this));
}

QSize VornDocPlacard::size() const {
    const QFontMetricsF labelMetrics(placardLabelFont()), detailMetrics(placardDetailFont());
    qreal textWidth = labelMetrics.horizontalAdvance(label);
    qreal textHeight = labelMetrics.height();
    if (showsDetail()) {
        textWidth = std::max(textWidth, detailMetrics.horizontalAdvance(*detail));
        textHeight += M::textSpacing + detailMetrics.height();
    }
    const qreal width = 2 * M::padding + placardSymbolSide() + M::spacing + textWidth;
    const qreal height = 2 * M::padding + std::max(placardSymbolSide(), textHeight);
    // toSize rounds to the nearest pixel and can round down, so one more pixel is added each way:
    // a width of 120.4 becomes 120, then 121.
    return QSizeF(width, height).toSize() + QSize(1, 1);
}

void VornDocPlacard::paint(QPainter& painter, const QRect& box, const VornDocEnvironment& environment) const {
    const auto scheme = environment.scheme();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ground = vornSecondaryBackground.resolve(environment);
    // Scales the alpha the theme colour already has instead of replacing it: an opaque ground ends
    // at 0.6, a half transparent one at 0.3.
    ground.setAlphaF(ground.alphaF() * M::backgroundOpacity);
    Platform::ViewKit::Shape::rounded(M::cornerRadius).fill(painter, QRectF(box), ground);

    const QRectF content = QRectF(box).adjusted(M::padding, M::padding, -M::padding, -M::padding);
    const QFontMetricsF labelMetrics(placardLabelFont()), detailMetrics(placardDetailFont());
    qreal textHeight = labelMetrics.height();
    if (showsDetail()) textHeight += M::textSpacing + detailMetrics.height();

    const QRectF symbol(content.left(), content.center().y() - placardSymbolSide() / 2, placardSymbolSide(), placardSymbolSide());
    Platform::ViewKit::Symbols::draw(painter, symbol, icon, SystemChrome::secondaryForeground(scheme));

    const qreal textLeft = symbol.right() + M::spacing;
    // The widget can be narrower than its paddings and symbol, which would make this negative.
    const qreal textWidth = std::max<qreal>(0, content.right() - textLeft);
    // The text block is centred as a whole, then laid out downwards. With a label 16 high and a
    // detail 13 high the block is 31; in a box 60 high the centre is 30, so the label starts at
    // 14.5 and the detail at 14.5 + 16 + 2 = 32.5.
    qreal y = content.center().y() - textHeight / 2;
    painter.setFont(placardLabelFont());
    painter.setPen(SystemChrome::secondaryForeground(scheme));
    painter.drawText(QRectF(textLeft, y, textWidth, labelMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     labelMetrics.elidedText(label, Qt::ElideRight, textWidth));
    if (showsDetail()) {
        y += labelMetrics.height() + M::textSpacing;
        painter.setFont(placardDetailFont());
        painter.setPen(SystemChrome::tertiaryForeground(scheme));
        QString line = *detail;
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));  // one line
        painter.drawText(QRectF(textLeft, y, textWidth, detailMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         detailMetrics.elidedText(line, Qt::ElideRight, textWidth));
    }
    painter.restore();
}

namespace {
QFont methodPillFont() {
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::Bold);
    return font;
}
constexpr qreal methodPillPaddingH = 8, methodPillPaddingV = 3, methodPillRadius = 5, methodPillWash = 0.15;
}  // namespace

// The verb is fixed for the widget's life, so its size hint needs no refresh. Mouse events pass
// through to what lies beneath, which keeps a row clickable under its pill.
VornDocMethodPill::VornDocMethodPill(VornDocHttpVerb verb, QWidget* parent) : QWidget(parent), verb_(verb) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Decorative: a painted widget offers no text to accessibility; the verb is read with its row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    repaintOnSchemeChange(this);
}

QSize VornDocMethodPill::sizeHint() const { return size(verb_); }

QSize VornDocMethodPill::size(VornDocHttpVerb verb) {
    const QFontMetricsF metrics(methodPillFont());
    return QSizeF(metrics.horizontalAdvance(VornDocHttpVerbs::pill(verb)) + 2 * methodPillPaddingH,
                  metrics.height() + 2 * methodPillPaddingV)
        .toSize();
}

void VornDocMethodPill::paint(QPainter& painter, const QRectF& box, VornDocHttpVerb verb, Platform::ViewKit::Scheme scheme) {
    const QColor ink = VornDocColorWords::color(VornDocHttpVerbs::colorWord(verb), scheme);
    // The wash is the ink colour itself at low alpha, so choosing a verb's colour word settles
    // both and they cannot drift apart.
    QColor wash = ink;
    wash.setAlphaF(methodPillWash);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(Platform::ViewKit::Shape::rounded(methodPillRadius).path(box), wash);
    painter.setFont(methodPillFont());
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, VornDocHttpVerbs::pill(verb));
    painter.restore();
}

void VornDocMethodPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), verb_, VornDocEnvironment::of(this).scheme());
}

}  // namespace VornDocKit
