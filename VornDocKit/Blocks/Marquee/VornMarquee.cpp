/*
 * Lays out, draws and describes a horizontal band of short texts. rebuild() runs the property list
 * through VornMarqueeStyle::resolve and either shows the placard, when no item survives, or puts a
 * new VornMarqueeRow inside a scroll strip. The row measures its words once, in its constructor,
 * and its paintEvent reuses those offsets. strip_ doubles as the state flag: while it is null, the
 * accessibility overrides defer to the card and no hairlines are painted.
 */
#include "VornDocKit/Blocks/Marquee/VornMarquee.h"

#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocScrollStrip.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLayout>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace MarqueeM = VornMarqueeMetrics;

VornMarqueeRow::VornMarqueeRow(const QList<VornMarqueeItem>& items, QWidget* parent) : QWidget(parent), font_(VornDocTypography::meta())
{
    setObjectName(QStringLiteral("marquee.row"));
    font_.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(font_);
    const double dot = metrics.horizontalAdvance(VornMarqueeStyle::separator);
    double x = MarqueeM::paddingHorizontal;
    words_.reserve(items.size());
    starts_.reserve(static_cast<std::size_t>(items.size()));
    widths_.reserve(static_cast<std::size_t>(items.size()));
    for (const VornMarqueeItem& item : items) {
        // The separator and its gaps come before every item but the first.
        if (item.index > 0) x += MarqueeM::itemSpacing + dot + MarqueeM::itemSpacing;
        // Upper-cased before measuring, since the capitals are what gets drawn; the item itself
        // keeps its authored case, which the accessible label reads.
        words_ << item.text.toUpper();
        // With a first word 80 wide and a dot 4 wide, the second starts at 4 + 80 + 12 + 4 + 12 =
        // 112.
        starts_.push_back(x);
        widths_.push_back(metrics.horizontalAdvance(words_.last()));
        x += widths_.back();
    }
    width_ = x + MarqueeM::paddingHorizontal;
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

QSize VornMarqueeRow::sizeHint() const
{
    // Rounded up so that a fractional width such as 120.3 becomes 121 and does not cut into the
    // row's end.
    return {static_cast<int>(std::ceil(width_)), static_cast<int>(std::ceil(QFontMetricsF(font_).height() + 2 * MarqueeM::paddingVertical))};
}

void VornMarqueeRow::paintEvent(QPaintEvent* event)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    QPainter painter(this);
    painter.setFont(font_);
    const QFontMetricsF metrics(font_);
    const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    const double dot = metrics.horizontalAdvance(VornMarqueeStyle::separator);
    // Only the items in the exposed stretch: a long band paints what shows.
    const double left = event->rect().left() - dot - MarqueeM::itemSpacing, right = event->rect().right() + 1;
    auto first = std::upper_bound(starts_.begin(), starts_.end(), left);
    // Steps back one from the first start beyond the left bound, because the item before it may
    // reach into view. With starts 4, 100, 200 and a bound of 150, the search lands on 200 and
    // painting begins at the item at 100. The binary search relies on starts_ ascending.
    std::size_t i = first == starts_.begin() ? 0 : static_cast<std::size_t>(first - starts_.begin() - 1);
    const QColor ink = inkColor(Ink::primary, environment), accent = environment.vornTheme.accent;
    // Stops at the first item whose separator, not its word, begins past the right edge, so a dot
    // showing alone is still drawn.
    for (; i < starts_.size() && starts_[i] - MarqueeM::itemSpacing - dot <= right; ++i) {
        if (i > 0) {
            painter.setPen(accent);
            painter.drawText(QPointF(starts_[i] - MarqueeM::itemSpacing - dot, baseline), VornMarqueeStyle::separator);
        }
        painter.setPen(ink);
        painter.drawText(QPointF(starts_[i], baseline), words_[static_cast<qsizetype>(i)]);
    }
}

VornMarquee::VornMarquee(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("marquee"));
    rebuild();
}

void VornMarquee::setProps(Props props)
{
    // An equal list keeps the present strip and row instead of building new ones.
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

QAccessible::Role VornMarquee::accessibleRole() const { return strip_ ? QAccessible::StaticText : VornDocCard::accessibleRole(); }

QString VornMarquee::accessibleLabel() const { return strip_ ? label_ : VornDocCard::accessibleLabel(); }

void VornMarquee::rebuild()
{
    const VornMarqueeStyle resolved = style();
    // Cleared before the branch so that the placard arm leaves both null, which the role, the
    // label and paintEvent test.
    strip_ = nullptr;
    row_ = nullptr;
    if (resolved.isEmpty) {
        showPlacard(VornMarqueeStyle::headSymbol, VornMarqueeStyle::title, VornMarqueeStyle::emptyDetail);
        finish();
        return;
    }
    // The hairlines are the frame's own painting; the strip sits between them.
    showFrame(0, 0);
    setFrameLook({false, 0.0, false});
    const int line = qRound(MarqueeM::hairline);
    // Reserves one pixel above and below, so the strip does not cover the lines paintEvent draws
    // there.
    column()->setContentsMargins(0, line, 0, line);
    label_ = resolved.accessibilityLabel;
    strip_ = new VornDocScrollStrip;
    strip_->setObjectName(QStringLiteral("marquee.strip"));
    row_ = new VornMarqueeRow(resolved.items);
    strip_->setRow(row_);
    add(strip_);
    finish();
}

void VornMarquee::paintEvent(QPaintEvent*)
{
    if (!strip_) return;
    QPainter painter(this);
    const QColor line = vornSeparator.resolve(this);
    painter.fillRect(QRectF(0, 0, width(), MarqueeM::hairline), line);
    painter.fillRect(QRectF(0, height() - MarqueeM::hairline, width(), MarqueeM::hairline), line);
}

} // namespace VornDocKit
