#pragma once
// The product card's page in the component gallery: its entry, four examples, four named states, its
// parameters, metrics and five knobs. Every list is built once, on first use; no sample button does
// anything when pressed.
#include "VornDocKit/Blocks/ProductCard/VornProductCard.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ProductCardKnobProps {
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> badge;
    std::optional<QString> badgeColor;
    std::optional<QString> price;
    std::optional<QString> currency;
    QString prose;
    QStringList features;
    std::optional<QString> ctaLabel;
    friend bool operator==(const ProductCardKnobProps&, const ProductCardKnobProps&) = default;
};

inline constexpr double productCardExampleWidth = 420;

const QStringList& corpusProductCardFeatures();

const VornBlockEntry& productCard();
const QList<VornBlockExample>& productCardExamples();
const QList<VornBlockState>& productCardStates();
QList<VornBlockState::Value> productCardStateValues(const VornProductCardStyle& style);
const QList<VornBlockProp>& productCardProps();
const QList<VornBlockMetric>& productCardMetrics();
const VornBlockKnobs& productCardKnobs();
ProductCardKnobProps productCardKnobProps(const VornBlockKnobValues& values);
QString productCardKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
