#pragma once
// The modal's page in the component gallery: its entry, three examples (the sheet drawn in place among
// them), three named states, parameters, metrics and two knobs; and the sample children every overlay
// kind's page draws. The lists are built once, on first use; the sample views afresh on each use.
#include "VornDocKit/Blocks/Modal/VornModal.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct ModalKnobProps {
    std::optional<QString> title;
    std::vector<VornOverlayChild> children;
};

inline constexpr double modalExampleWidth = 420;

// A note callout and a plain divider, keyed "note" and "divider".
std::vector<VornOverlayChild> overlayChildren();
// `call` (a printed call of one aggregate) with the children's code as its second argument.
QString codeWithChildren(const QString& call, bool hasChildren);

const VornBlockEntry& modal();
const QList<VornBlockExample>& modalExamples();
const QList<VornBlockState>& modalStates();
QList<VornBlockState::Value> modalStateValues(const VornModalStyle& style);
const QList<VornBlockProp>& modalProps();
const QList<VornBlockMetric>& modalMetrics();
const VornBlockKnobs& modalKnobs();
ModalKnobProps modalKnobProps(const VornBlockKnobValues& values);
QString modalKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
