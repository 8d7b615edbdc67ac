#pragma once
// The listing card's page in the component gallery: four examples, five named states, parameters,
// metrics and four knobs around one sample source. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Code/VornCode.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

using CodeKnobProps = VornCode::Props;

const VornBlockEntry& code();

inline constexpr double codeExampleWidth = 420;
// Three lines of Rust, no final line feed.
const QString& codeSampleSource();
inline const QString codeSampleLanguage = QStringLiteral("rust");

const QList<VornBlockExample>& codeExamples();
const QList<VornBlockState>& codeStates();
QList<VornBlockState::Value> codeStateValues(const VornCodeStyle& style);
const QList<VornBlockProp>& codeProps();
const QList<VornBlockMetric>& codeMetrics();
const VornBlockKnobs& codeKnobs();
CodeKnobProps codeKnobProps(const VornBlockKnobValues& values);
QString codeKnobCode(const VornBlockKnobValues& values);
QString codeCode(const VornCode::Props& props);

} // namespace VornDocKit::VornBlockCatalog
