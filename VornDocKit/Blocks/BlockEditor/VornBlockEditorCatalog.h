#pragma once
// The block editor mount's page in the component gallery: its entry, three examples, four named states,
// the parameter, the placard's metrics and two knobs.
#include "VornDocKit/Blocks/BlockEditor/VornBlockEditor.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct BlockEditorKnobProps {
    std::optional<QString> source;
    friend bool operator==(const BlockEditorKnobProps&, const BlockEditorKnobProps&) = default;
};

const VornBlockEntry& blockEditor();

inline constexpr double blockEditorExampleWidth = 420;

// "doc", "doc.blocks".
const QStringList& blockEditorDocuments();
const QList<VornBlockExample>& blockEditorExamples();
const QList<VornBlockState>& blockEditorStates();
QList<VornBlockState::Value> blockEditorStateValues(const VornBlockEditorStyle& style);
const QList<VornBlockProp>& blockEditorProps();
const VornBlockKnobs& blockEditorKnobs();
BlockEditorKnobProps blockEditorKnobProps(const VornBlockKnobValues& values);
QString blockEditorKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
