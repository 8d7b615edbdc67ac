#pragma once
// The related card's page in the component gallery: its entry, sample reference lists, four examples,
// five named states, two parameters, nine metrics and one knob. Every list is built once, on first use.
#include "VornDocKit/Blocks/Related/VornRelated.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct RelatedKnobProps {
    bool hasItems = false;
    friend bool operator==(const RelatedKnobProps&, const RelatedKnobProps&) = default;
};

const VornBlockEntry& related();

inline constexpr double relatedExampleWidth = 440;

// The three authored forms: a titled link with its relation, "relation: href", a bare href.
const QList<VornRelatedItem>& relatedPlanItems();
// One titled web page, "published at".
const QList<VornRelatedItem>& relatedOneItem();
// A route, the parser's refusal "#" and an untitled web address.
const QList<VornRelatedItem>& relatedRefusedItems();
// Blank titles and relations, an item with nothing at all, a titled line without a target.
const QList<VornRelatedItem>& relatedRaggedItems();

const QList<VornBlockExample>& relatedExamples();
const QList<VornBlockState>& relatedStates();
QList<VornBlockState::Value> relatedStateValues(const VornRelatedStyle& style);
const QList<VornBlockProp>& relatedProps();
const QList<VornBlockMetric>& relatedMetrics();
const VornBlockKnobs& relatedKnobs();
RelatedKnobProps relatedKnobProps(const VornBlockKnobValues& values);
QString relatedKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
