/*
 * Lays out and paints one offer card from its props. setProps resolves the style and shapes the
 * one-line texts; layOut turns them into a flat list of items, each with a rectangle, a role and a
 * name; paintItem then draws one item by its part. Wrapped texts belong to the layout and the
 * items point into it. Some geometry is worked out in both layOut and paintItem, such as the
 * badge's padding and the price's baseline, so the two must change together. A press on the action
 * runs the caller's function, and other presses go to the base class.
 */
#include "VornDocKit/Blocks/ProductCard/VornProductCard.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocPaintedLinks.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace VornDocKit {

namespace ProductM = VornProductCardMetrics;

namespace {

using Part = VornProductCard::Part;

// Each font is named once because the same face must measure and draw: the badge is shaped with
// its font in setProps and sized with it again in layOut.
QFont productCardTitleFont() { return textStyleFont(TextStyle::title3, QFont::DemiBold); }
QFont productSubtitleFont() { return textStyleFont(TextStyle::subheadline); }
QFont productBadgeFont() { return textStyleFont(TextStyle::caption, QFont::DemiBold); }
QFont productPriceFont() { return textStyleFont(TextStyle::title2, QFont::DemiBold); }
QFont productCurrencyFont() { return textStyleFont(TextStyle::caption, QFont::DemiBold); }
QFont productFeatureFont() { return textStyleFont(TextStyle::callout); }
QFont productMarkFont() { return textStyleFont(TextStyle::footnote); }
QFont productActionFont() { return textStyleFont(TextStyle::callout, QFont::DemiBold); }

// Lines of `width` stacked from y = 0 with `spacing` between them, as prose breaks them; returns their height.
double productProseLines(QTextLayout& layout, double width, double spacing)
{
    layout.beginLayout();
    double y = 0;
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The gap goes before every line but the first, so n lines have n - 1 gaps: three lines of
        // 20 with a spacing of 4 give 68.
        if (!first) y += spacing;
        first = false;
        // A line needs its width before its height is read, since the width decides what text
        // falls on it. The floor of 1 keeps a very narrow card from passing zero or less.
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

} // namespace

VornProductCard::VornProductCard(Props props, QWidget* parent) : VornDocPaintedView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("productcard"));
    // Moves the props out and back in, so that construction and later updates derive everything
    // through one path.
    setProps(std::move(props_));
    repaintOnSchemeChange(this);
}

void VornProductCard::setProps(Props props)
{
    props_ = std::move(props);
    // The order matters: style() reads props_, and the lines below read style_.
    style_ = style();
    prose_ = style_.showsProse ? attributed(props_.prose) : VornDocAttributedText{};
    features_.clear();
    for (const QString& feature : props_.features) features_ << attributed(feature);
    // The flag guards the dereference, so the style must show a badge only when there is one. The
    // price and currency below are taken from the style, not the props, because the resolved text
    // is what gets drawn.
    badge_ = style_.showsBadge ? VornDocTextLine(*props_.badge, productBadgeFont(), true) : VornDocTextLine();
    price_ = style_.showsPrice ? VornDocTextLine(style_.price, productPriceFont()) : VornDocTextLine();
    currency_ = style_.showsPrice && style_.showsCurrency ? VornDocTextLine(style_.currency, productCurrencyFont()) : VornDocTextLine();
    cta_ = style_.showsCta && props_.ctaLabel ? VornDocTextLine(*props_.ctaLabel, productActionFont(), true) : VornDocTextLine();
    // The title's width on a single line, kept for preferredWidth; layOut wraps the title on its
    // own.
    titleAdvance_ = QFontMetricsF(productCardTitleFont()).horizontalAdvance(props_.title);
    // Comes last, once everything that layOut and preferredWidth read is in place.
    contentsChanged();
}

VornProductCardStyle VornProductCard::style() const
{
    // Only the number of features goes in; their texts stay in features_.
    return VornProductCardStyle::resolve(props_.subtitle, props_.badge, props_.badgeColor, props_.price, props_.currency, props_.prose,
                                         static_cast<int>(props_.features.size()), props_.ctaLabel);
}

VornDocAttributedText VornProductCard::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

QColor VornProductCard::tint(const VornProductCardStyle::BadgeTint& tint, const QColor& accent, Platform::ViewKit::Scheme scheme)
{
    return tint.word ? VornDocColorWords::color(*tint.word, scheme) : accent;
}

QColor VornProductCard::fillColor() const { return vornSecondaryBackground.resolve(this); }
QColor VornProductCard::strokeColor() const { return vornSeparator.resolve(this); }

// Walks down the card with y as the top of the next part. Each part that is shown adds an item,
// then moves y by its height and one contentSpacing; a part that is not shown leaves no gap.
std::unique_ptr<VornDocPaintedLayout> VornProductCard::layOut(int width) const
{
    auto laid = std::make_unique<VornDocPaintedLayout>();
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const double left = ProductM::padding;
    // A card narrower than its two paddings still gets an inner width of 1, never zero or less.
    const double inner = std::max(1.0, width - 2 * ProductM::padding);
    // Fill in the returned item before the next call, since adding another may move the ones
    // already in the list.
    const auto add = [&](Part part, QRectF rect, QAccessible::Role role, QString name) -> VornDocPaintedItem& {
        VornDocPaintedItem& item = laid->items.emplace_back();
        item.part = static_cast<int>(part);
        item.rect = rect;
        item.role = role;
        item.name = std::move(name);
        return item;
    };
    double y = ProductM::padding;

    // The head: the title column, at least 8 pt of room, the badge in the trailing corner.
    {
        QSizeF badge;
        if (style_.showsBadge) {
            // The badge is measured before the titles because they get only the width it leaves.
            // Rounding up keeps its text from being cut by a fraction of a point.
            badge = QSizeF(std::ceil(badge_.advance() + 2 * ProductM::badgePaddingHorizontal),
                           std::ceil(QFontMetricsF(productBadgeFont()).height() + 2 * ProductM::badgePaddingVertical));
        }
        // With an inner width of 300, a badge of 60 and a head spacing of 8, the titles wrap at
        // 232; with no badge they take all 300.
        const double titles = std::max(1.0, inner - (style_.showsBadge ? badge.width() + ProductM::headSpacing : 0));
        double titleHeight = 0;
        const QTextLayout& title = laid->wrapText(props_.title, productCardTitleFont(), titles, &titleHeight);
        add(Part::title, QRectF(left, y, titles, titleHeight), QAccessible::StaticText, props_.title).text = &title;
        double column = titleHeight;
        if (style_.showsSubtitle) {
            double subtitleHeight = 0;
            const QTextLayout& subtitle = laid->wrapText(*props_.subtitle, productSubtitleFont(), titles, &subtitleHeight);
            add(Part::subtitle, QRectF(left, y + column + ProductM::titleSpacing, titles, subtitleHeight), QAccessible::StaticText,
                *props_.subtitle)
                .text = &subtitle;
            column += ProductM::titleSpacing + subtitleHeight;
        }
        if (style_.showsBadge) {
            VornDocPaintedItem& item = add(Part::badge, QRectF(QPointF(left + inner - badge.width(), y), badge), QAccessible::StaticText, *props_.badge);
            item.radius = badge.height() / 2;
        }
        // The taller side sets the head's height. With no badge the size is a default QSizeF,
        // whose height is -1, so the title column wins.
        y += std::max(column, badge.height()) + ProductM::contentSpacing;
    }
    if (style_.showsPrice) {
        // The price and its code on one baseline, read as one element.
        const QFontMetricsF price(productPriceFont());
        const QFontMetricsF code(productCurrencyFont());
        double width = price_.advance();
        if (style_.showsCurrency) width += ProductM::priceSpacing + currency_.advance();
        // Ascent and descent are compared apart because the texts share a baseline, not a top.
        // Ascents of 20 and 9 with descents of 5 and 3 give a height of 25.
        const double ascent = std::max(price.ascent(), style_.showsCurrency ? code.ascent() : 0.0);
        const double descent = std::max(price.descent(), style_.showsCurrency ? code.descent() : 0.0);
        add(Part::price, QRectF(left, y, std::min(inner, std::ceil(width)), std::ceil(ascent + descent)), QAccessible::StaticText,
            style_.priceLabel());
        y += std::ceil(ascent + descent) + ProductM::contentSpacing;
    }
    // Links inside a text are parts of their own: pressed through the kit's link rule, read as links.
    const auto addLinks = [&](const QTextLayout& text, const VornDocAttributedText& runs, QPointF origin) {
        // The pieces are located from the broken lines, so this must run after productProseLines,
        // with the same origin as the text's own item.
        for (const VornDocLinkPiece& piece : linkPieces(text, runs, origin))
            add(Part::proseLink, piece.rect, QAccessible::Link, runs.text.mid(piece.start, piece.length)).href = piece.href;
    };
    const QColor link = palette().color(QPalette::Link);
    if (style_.showsProse) {
        // The layout is stored in the result first and filled afterwards, so the pointer kept in
        // the item lives as long as the result does.
        QTextLayout& text = laid->keepText({}, VornDocTypography::body());
        VornDocProseText::prepareLayout(text, prose_, VornDocTypography::body(), Qt::AlignLeft, link);
        const double height = productProseLines(text, inner, VornDocTypography::bodyLineSpacing);
        add(Part::prose, QRectF(left, y, inner, height), QAccessible::StaticText, prose_.text).text = &text;
        addLinks(text, prose_, QPointF(left, y));
        y += height + ProductM::contentSpacing;
    }
    if (!features_.isEmpty()) {
        // Every line by its position: two equal lines both show, an empty one shows its mark alone. The mark's
        // square sits on the line's first baseline.
        const QFontMetricsF mark(productMarkFont());
        const double side = std::ceil(mark.height());
        const double textLeft = left + side + ProductM::featureMarkSpacing;
        const double textWidth = std::max(1.0, inner - side - ProductM::featureMarkSpacing);
        for (qsizetype i = 0; i < features_.size(); ++i) {
            QTextLayout& text = laid->keepText({}, productFeatureFont());
            VornDocProseText::prepareLayout(text, features_[i], productFeatureFont(), Qt::AlignLeft, link);
            const double height = productProseLines(text, textWidth, 0);
            // A text without lines falls back to the font's own ascent, so the mark still has a
            // baseline to sit on.
            const double ascent = text.lineCount() > 0 ? text.lineAt(0).ascent() : QFontMetricsF(productFeatureFont()).ascent();
            // A text ascent of 15 and a mark ascent of 11 put the mark 4 down. A mark taller than
            // the text stays at the row's top instead of rising above it.
            const double markTop = std::max(0.0, std::round(ascent - mark.ascent()));
            add(Part::featureMark, QRectF(left, y + markTop, side, side), QAccessible::NoRole, {});
            add(Part::feature, QRectF(textLeft, y, textWidth, height), QAccessible::StaticText, features_[i].text).text = &text;
            addLinks(text, features_[i], QPointF(textLeft, y));
            // The row is as tall as the text or the mark, whichever reaches lower, so an empty
            // feature still keeps room for its mark. The spacing is left out after the last row.
            y += std::max(height, markTop + side) + (i + 1 < features_.size() ? ProductM::featureSpacing : 0.0);
        }
        y += ProductM::contentSpacing;
    }
    if (style_.showsCta && props_.ctaLabel) {
        const double height = std::ceil(QFontMetricsF(productActionFont()).height() + 2 * ProductM::ctaPaddingVertical);
        VornDocPaintedItem& cta = add(Part::cta, QRectF(left, y, inner, height), QAccessible::Button, *props_.ctaLabel);
        cta.radius = environment.vornTheme.radiusBtn;
        cta.pressable = true;
        y += height + ProductM::contentSpacing;
    }
    // Each part left a contentSpacing below it, and the head is always there, so there is one to
    // take back before the bottom padding goes in. With a padding of 16 and a spacing of 12 this
    // adds 4.
    y += ProductM::padding - ProductM::contentSpacing;
    laid->height = static_cast<int>(std::ceil(y));
    return laid;
}

int VornProductCard::preferredWidth() const
{
    // With a padding of 16, a title 120 wide asks for 232 because of the floor of 200, one 300
    // wide asks for 332, and one 600 wide stops at 480. The cap includes the padding, the floor
    // does not.
    return static_cast<int>(std::ceil(std::min(std::max(titleAdvance_, 200.0) + 2 * ProductM::padding, 480.0)));
}

QList<QRectF> VornProductCard::partRects(Part part) const { return rectsOfPart(static_cast<int>(part)); }

QStringList VornProductCard::partTexts(Part part) const
{
    QStringList texts;
    for (const VornDocPaintedItem* item : itemsOfPart(static_cast<int>(part))) texts << item->name;
    return texts;
}

void VornProductCard::paintGround(QPainter& painter, const VornDocPaintedLayout&, const QRect&) const
{
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    const Platform::ViewKit::Shape card = theme.cardShape();
    // Filled first and stroked second over the same rectangle, or the fill would cover the border
    // that lies inside it.
    card.fill(painter, QRectF(rect()), fillColor());
    card.strokeInside(painter, QRectF(rect()), strokeColor(), theme.borderW);
}

void VornProductCard::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    // Colours are read as the item is drawn, so a new scheme only repaints.
    const VornDocPaintedItem& item = layout.items[size_t(index)];
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const VornTheme& theme = environment.vornTheme;
    switch (static_cast<Part>(item.part)) {
    case Part::title:
    case Part::prose:
    case Part::feature:
        painter.setPen(inkColor(Ink::primary, environment));
        item.text->draw(&painter, item.rect.topLeft());
        return;
    case Part::subtitle:
        painter.setPen(inkColor(Ink::secondary, environment));
        item.text->draw(&painter, item.rect.topLeft());
        return;
    case Part::badge: {
        const QColor colour = tint(style_.badgeTint, theme.accent, environment.scheme());
        // The opacity is set on a copy, because the word on the capsule is drawn in the full tint.
        QColor fill = colour;
        fill.setAlphaF(static_cast<float>(ProductM::badgeFillOpacity));
        Platform::ViewKit::Shape::capsule().fill(painter, item.rect, fill);
        painter.setPen(colour);
        // Takes off the padding that layOut added around the text, so both must use the same two
        // measures.
        badge_.drawClipped(painter,
                           item.rect.adjusted(ProductM::badgePaddingHorizontal, ProductM::badgePaddingVertical, -ProductM::badgePaddingHorizontal,
                                              -ProductM::badgePaddingVertical),
                           Qt::AlignCenter);
        return;
    }
    case Part::price: {
        // Both on the baseline of the taller face; each line is placed by its own ascent.
        const double baseline =
            item.rect.top() + std::max(QFontMetricsF(productPriceFont()).ascent(), style_.showsCurrency ? QFontMetricsF(productCurrencyFont()).ascent() : 0.0);
        const auto onBaseline = [&](const VornDocTextLine& line, double x) {
            line.draw(painter, QRectF(x, baseline - line.ascent(), line.advance(), line.height()), Qt::AlignLeft | Qt::AlignTop);
        };
        painter.setPen(inkColor(Ink::primary, environment));
        onBaseline(price_, item.rect.left());
        if (style_.showsCurrency) {
            painter.setPen(inkColor(Ink::secondary, environment));
            // The same offset that layOut counted into the item's width.
            onBaseline(currency_, item.rect.left() + price_.advance() + ProductM::priceSpacing);
        }
        return;
    }
    case Part::featureMark:
        Platform::ViewKit::Symbols::draw(painter, item.rect, QStringLiteral("checkmark.circle.fill"), theme.accent);
        return;
    case Part::cta: {
        theme.buttonShape().fill(painter, item.rect, theme.accent);
        painter.setPen(theme.onAccent);
        cta_.drawClipped(painter, item.rect, Qt::AlignCenter);
        return;
    }
    // The link's text is already drawn as part of its paragraph; this item is there to be pressed
    // and read.
    case Part::proseLink: return;
    }
}

void VornProductCard::pressItem(const VornDocPaintedLayout& layout, qsizetype index)
{
    if (static_cast<Part>(layout.items[size_t(index)].part) != Part::cta) return VornDocPaintedView::pressItem(layout, index);
    // Calling an empty std::function throws, so a caller may pass none and the press then does
    // nothing.
    if (props_.ctaAction) props_.ctaAction();
}

} // namespace VornDocKit
