/*
 * Paints a tinted card with a symbol and title, and lays a prose child out beneath them. A new
 * text or a changed environment ends in refresh, which rebuilds the child and places it again. The
 * size hints, the child's position and the head's rectangles are worked out from the same head
 * height and padding, so a change to one has to keep the others in step. drawnWith_ holds the
 * environment the body was last built with, and the title font follows it too.
 */
#include "VornDocKit/Blocks/Summary/VornSummary.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocFittingText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>

namespace VornDocKit {

namespace SummaryM = VornSummaryMetrics;

namespace {

QColor summaryAccent(const QWidget* widget) { return SystemChrome::accent(VornDocEnvironment::of(widget).scheme()); }

// Measured from the subheadline font and not from titleFont, so a title size set by the reading
// style does not resize the symbol.
int symbolSide() { return static_cast<int>(std::ceil(QFontMetricsF(textStyleFont(TextStyle::subheadline, QFont::DemiBold)).height())); }

} // namespace

VornSummary::VornSummary(Props props, QWidget* parent) : VornDocCollapsingView(parent), text_(std::move(props.text))
{
    setObjectName(QStringLiteral("summary"));
    install();
    // Must come before refresh, which takes its style and prose rules from drawnWith_. refresh in
    // turn creates body_, which the size hints and the label rely on.
    drawnWith_ = VornDocEnvironment::of(this);
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornSummary::setProps(Props props)
{
    if (props.text == text_) return;
    text_ = std::move(props.text);
    refresh();
}

VornDocAttributedText VornSummary::attributed(const QString& text, const VornSummaryStyle& style, const VornDocEnvironment& environment)
{
    return VornDocProseText::readingInline(text, style.dorIdu, environment);
}

void VornSummary::refresh()
{
    const VornSummaryStyle resolved = VornSummaryStyle::resolve(drawnWith_.readingStyle);
    // The prose view is replaced, not updated, so a pointer obtained from body() does not survive
    // a refresh. On the first run body_ is null and the delete does nothing.
    delete body_;
    // The untrimmed text: trimming only decides whether there is a card at all.
    body_ = new VornDocProseText(attributed(text_, resolved, drawnWith_),
                                 {resolved.bodyFont(), VornDocProseText::Ink::primary, resolved.bodyLineSpacing, true}, this);
    body_->setObjectName(QStringLiteral("summary.body"));
    // Qt does not show a child added to a parent that is already visible, so a rebuilt body would
    // stay hidden without this.
    if (isVisible()) body_->show();
    placeBody();
    updateGeometry();
    followContent();
    update();
}

int VornSummary::bodyTop() const
{
    return static_cast<int>(SummaryM::padding) + headHeight() + static_cast<int>(SummaryM::spacing);
}

int VornSummary::heightForWidth(int width) const
{
    const int padding = static_cast<int>(SummaryM::padding);
    // Asks the body at the width placeBody will give it, clamped at 0 for a card narrower than its
    // two paddings.
    return bodyTop() + body_->heightForWidth(std::max(0, width - 2 * padding)) + padding;
}

QSize VornSummary::sizeHint() const
{
    const int padding = static_cast<int>(SummaryM::padding);
    const QSize body = body_->sizeHint();
    return {body.width() + 2 * padding, bodyTop() + body.height() + padding};
}

QSize VornSummary::minimumSizeHint() const
{
    const int padding = static_cast<int>(SummaryM::padding);
    const QSize body = body_->minimumSizeHint();
    return {body.width() + 2 * padding, bodyTop() + body.height() + padding};
}

void VornSummary::resizeEvent(QResizeEvent* event)
{
    VornDocCollapsingView::resizeEvent(event);
    placeBody();
}

void VornSummary::placeBody()
{
    // A card not yet given a size places its body when it gets one.
    if (!testAttribute(Qt::WA_Resized)) return;
    const int padding = static_cast<int>(SummaryM::padding);
    const int width = std::max(0, this->width() - 2 * padding);
    // Any room beyond the lines goes to the body, as a column gives it.
    body_->setGeometry(padding, bodyTop(), width, std::max(body_->heightForWidth(width), height() - bodyTop() - padding));
}

QString VornSummary::accessibleLabel() const { return title() + QStringLiteral(", ") + body_->plainText(); }

int VornSummary::headHeight() const
{
    return std::max(symbolSide(), static_cast<int>(std::ceil(QFontMetricsF(titleFont()).height())));
}

QRect VornSummary::symbolRect() const
{
    const int padding = static_cast<int>(SummaryM::padding);
    const int side = symbolSide();
    // Centred in the head: a side of 16 in a head of 20 starts 2 below the padding, and a symbol
    // as tall as the head starts right at it.
    return {padding, padding + (headHeight() - side) / 2, side, side};
}

QRect VornSummary::titleRect() const
{
    const int padding = static_cast<int>(SummaryM::padding);
    // QRect::right() is the last column inside the rectangle, so the 1 steps past it: a symbol at
    // 10 and 16 wide has its right at 25, and the gap starts at 26.
    const int left = symbolRect().right() + 1 + static_cast<int>(SummaryM::headSpacing);
    const int line = static_cast<int>(std::ceil(QFontMetricsF(titleFont()).height()));
    return {left, padding + (headHeight() - line) / 2, std::max(0, width() - padding - left), line};
}

bool VornSummary::event(QEvent* event)
{
    // A view built before it was placed learns its environment when it gets its parent.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::ParentChange) {
        const VornDocEnvironment now = VornDocEnvironment::of(this);
        // Either event can arrive with the environment unchanged; comparing first avoids
        // rebuilding the body for nothing.
        if (!(now == drawnWith_)) {
            drawnWith_ = now;
            refresh();
        }
    }
    return VornDocCollapsingView::event(event);
}

void VornSummary::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = summaryAccent(this);
    QColor fill = accent;
    // Fill and stroke are faded copies, which leaves accent itself untouched for the symbol and
    // title below.
    fill.setAlphaF(static_cast<float>(SummaryM::fillAlpha));
    QColor stroke = accent;
    stroke.setAlphaF(static_cast<float>(SummaryM::strokeAlpha));
    const auto card = Platform::ViewKit::Shape::rounded(SummaryM::cornerRadius);
    card.fill(painter, QRectF(rect()), fill);
    card.strokeInside(painter, QRectF(rect()), stroke, SummaryM::strokeWidth);
    Platform::ViewKit::Symbols::draw(painter, QRectF(symbolRect()), symbol(), accent);
    // In the platform's accent, not the theme's.
    VornDocFittingText::paint(painter, titleRect(), title(), {titleFont(), {}, 1, Qt::AlignLeft}, accent);
}

} // namespace VornDocKit
