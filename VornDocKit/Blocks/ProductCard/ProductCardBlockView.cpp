/*
 * Adapts a parsed product-card record to the drawn card, copying its fields into props and turning
 * its link into a closure run on a press. The constructor and setInputs both derive the props and
 * the spoken hint, so a change to one belongs in the other. The last record is kept to compare
 * with the next and to serve activate().
 */
#include "VornDocKit/Blocks/ProductCard/ProductCardBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"
#include "VornDocKit/Primitives/VornDocHrefActivation.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

ProductCardBlockView::ProductCardBlockView(const block::ProductCard& card, QWidget* parent)
    : VornProductCard(propsOf(card), parent), native_(card)
{
    setAccessibleDescription(VornDocHrefActivation::hint(card.ctaHref.value_or(QString())));
}

std::optional<QString> ProductCardBlockView::pressableLabel(const std::optional<QString>& ctaLabel, const std::optional<QString>& ctaHref)
{
    // A label of "Buy" with an empty link gives none, so no action is drawn that a press could not
    // perform.
    if (!ctaLabel || ctaLabel->isEmpty() || !ctaHref || ctaHref->isEmpty()) return std::nullopt;
    return ctaLabel;
}

VornProductCard::Props ProductCardBlockView::propsOf(const block::ProductCard& card)
{
    QStringList features;
    features.reserve(static_cast<qsizetype>(card.features.size()));
    for (const QString& feature : card.features) features << feature;
    // Positional, in the order of Props. The closure holds its own copy of the link, so it
    // outlives the record.
    return {card.title,
            card.subtitle,
            card.badge,
            card.badgeColor,
            card.price,
            card.currency,
            card.body,
            features,
            pressableLabel(card.ctaLabel, card.ctaHref),
            [href = card.ctaHref.value_or(QString())] { VornDocHrefActivation::activate(href); }};
}

void ProductCardBlockView::activate() const { VornDocHrefActivation::activate(native_.ctaHref.value_or(QString())); }

void ProductCardBlockView::setInputs(const block::ProductCard& card)
{
    // setProps reshapes every text without comparing, so equal input stops here.
    if (card == native_) return;
    native_ = card;
    setProps(propsOf(card));
    setAccessibleDescription(VornDocHrefActivation::hint(card.ctaHref.value_or(QString())));
}

void ProductCardBlockView::registerIn(BlockRegistry& registry) { registerAdapter<block::ProductCard, ProductCardBlockView>(registry, [](const block::ProductCard& c) { return c; }); }

} // namespace VornDocKit
