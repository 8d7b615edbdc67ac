#pragma once
// The editor mount's page in the component gallery: its entry, four examples, seven named states,
// parameters, the mount card's metrics and three knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/EditorMount/VornEditorMount.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct EditorMountKnobProps {
    bool hasSource = false;
    bool hasLang = false;
    bool hasPreview = false;
    friend bool operator==(const EditorMountKnobProps&, const EditorMountKnobProps&) = default;
};

inline constexpr double editorMountExampleWidth = 400;

const VornBlockEntry& editorMount();
const QList<VornBlockExample>& editorMountExamples();
const QList<VornBlockState>& editorMountStates();
QList<VornBlockState::Value> editorMountStateValues(const VornEditorMountStyle& style);
const QList<VornBlockProp>& editorMountProps();
const QList<VornBlockMetric>& editorMountMetrics();
const VornBlockKnobs& editorMountKnobs();
EditorMountKnobProps editorMountKnobProps(const VornBlockKnobValues& values);
QString editorMountKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
