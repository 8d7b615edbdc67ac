/*
 * Draws a quote card as a column of a quotation mark, the quote and an optional attribution. The
 * quote is a child text widget, while the mark and attribution are painted by the card. rebuild
 * renews the style, the label and the quote widget whenever the props change; layOut then stacks
 * the parts for a width, and placeWidgets and paintItem both work from the items it produced.
 */
#include "VornDocKit/Blocks/Testimonial/VornTestimonial.h"

#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLabelText.h"
#include "VornDocKit/VornCardBackground.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace TestimonialM = VornTestimonialMetrics;

namespace {

// The attribution as its label drew it: one wrapping line of the footnote face, semibold.
VornDocLabelText testimonialAttribution(const QString& text)
{
    return {text, textStyleFont(TextStyle::footnote, QFont::DemiBold), Qt::AlignLeft | Qt::AlignVCenter, true};
}

} // namespace

VornTestimonial::VornTestimonial(Props props, QWidget* parent) : VornDocPaintedView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("testimonial"));
    rebuild();
    repaintOnSchemeChange(this);
}

void VornTestimonial::setProps(Props props)
{
    // Equal props keep the existing quote widget and the measured width.
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

VornDocAttributedText VornTestimonial::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

QString VornTestimonial::accessibleViewName() const
{
    // The quote's text comes from the widget, so it is the text left after inline markup has been
    // read, followed by the attribution if one shows.
    QStringList parts{quote_->plainText()};
    if (style_.showsAttribution) parts << style_.attribution;
    return parts.join(QStringLiteral(", "));
}

void VornTestimonial::rebuild()
{
    style_ = style();
    // Marks the width as unmeasured, since the old one belongs to the previous contents.
    preferredWidth_ = -1;
    attribution_ = style_.showsAttribution ? VornDocKeptLabel(testimonialAttribution(style_.attribution)) : VornDocKeptLabel();
    delete quote_;
    QFont italic = textStyleFont(TextStyle::body);
    italic.setItalic(true);
    quote_ = new VornDocProseText(attributed(props_.text), {italic, VornDocProseText::Ink::primary, 0, true}, this);
    quote_->setObjectName(QStringLiteral("testimonial.quote"));
    // Qt leaves a child created under an already visible parent hidden until it is shown. On first
    // construction the card is not visible yet, and the quote appears along with it.
    if (isVisible()) quote_->show();
    // Comes last, once the style, the label and the quote widget all match the new props.
    contentsChanged();
}

std::unique_ptr<VornDocPaintedLayout> VornTestimonial::layOut(int width) const
{
    auto laid = std::make_unique<VornDocPaintedLayout>();
    const int padding = qRound(TestimonialM::padding);
    const int spacing = qRound(TestimonialM::spacing);
    // Keeps the measuring width positive when the card is narrower than its two paddings.
    const int inner = std::max(1, width - 2 * padding);
    // The mark is a square whose side is the line height of the semibold title font, rounded up,
    // so it follows the text size.
    const int side = static_cast<int>(std::ceil(QFontMetricsF(textStyleFont(TextStyle::title2, QFont::DemiBold)).height()));
    const auto add = [&](Part part, QRect rect) -> VornDocPaintedItem& {
        VornDocPaintedItem& item = laid->items.emplace_back();
        item.part = static_cast<int>(part);
        item.rect = rect;
        return item;
    };
    int y = padding;
    add(Part::mark, QRect(padding, y, side, side));
    y += side + spacing;
    const int quote = quote_->heightForWidth(inner);
    add(Part::quote, QRect(padding, y, inner, quote));
    y += quote;
    if (style_.showsAttribution) {
        // The gap is added only together with the attribution, so a card without one ends at the
        // quote plus the bottom padding.
        y += spacing;
        const int attribution = attribution_.heightForWidth(inner);
        add(Part::attribution, QRect(padding, y, inner, attribution));
        y += attribution;
    }
    laid->height = y + padding;
    return laid;
}

int VornTestimonial::preferredWidth() const
{
    // Measured once per contents: layouts ask the size hints over and over.
    if (preferredWidth_ >= 0) return preferredWidth_;
    // The wider of the quote and the attribution sets the width. The mark is not considered.
    int widest = quote_->sizeHint().width();
    if (style_.showsAttribution) widest = std::max(widest, attribution_.sizeHint().width());
    preferredWidth_ = widest + 2 * qRound(TestimonialM::padding);
    return preferredWidth_;
}

QRectF VornTestimonial::markRect() const { return rectsOfPart(static_cast<int>(Part::mark)).value(0); }
// With no attribution the list of rectangles is empty, and value(0) then gives an empty rectangle
// instead of failing.
QRectF VornTestimonial::attributionRect() const { return rectsOfPart(static_cast<int>(Part::attribution)).value(0); }

void VornTestimonial::placeWidgets(const VornDocPaintedLayout& layout)
{
    for (const VornDocPaintedItem& item : layout.items)
        if (static_cast<Part>(item.part) == Part::quote) quote_->setGeometry(item.rect.toRect());
}

void VornTestimonial::paintGround(QPainter& painter, const VornDocPaintedLayout&, const QRect&) const
{
    // The environment is looked up at each paint and not stored, so a repaint is enough to pick up
    // new theme colours.
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    VornCardBackground::paint(painter, QRectF(rect()), vornSecondaryBackground.resolve(environment), environment.vornTheme,
                              inkColor(Ink::primary, environment));
}

void VornTestimonial::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const VornDocPaintedItem& item = layout.items[static_cast<std::size_t>(index)];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    switch (static_cast<Part>(item.part)) {
    case Part::mark: {
        QColor accent = environment.vornTheme.accent;
        // Replaces whatever alpha the theme's accent carries.
        accent.setAlphaF(static_cast<float>(TestimonialM::quoteAlpha));
        Platform::ViewKit::Symbols::draw(painter, item.rect, markSymbol, accent);
        return;
    }
    case Part::attribution:
        attribution_.paint(painter, item.rect.toRect(), inkColor(Ink::secondary, environment));
        return;
    // The quote's own widget paints it, so its item only reserves the space.
    case Part::quote: return;
    }
}

} // namespace VornDocKit
