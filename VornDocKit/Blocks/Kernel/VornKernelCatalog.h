#pragma once
// The kernel card's page in the component gallery: four examples, seven named states, parameters,
// metrics and four knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Kernel/VornKernel.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct KernelKnobProps {
    bool hasLang = false;
    bool hasEnv = false;
    bool hasFacts = false;
    bool hasProperties = false;
    friend bool operator==(const KernelKnobProps&, const KernelKnobProps&) = default;
};

const VornBlockEntry& kernel();

inline constexpr double kernelExampleWidth = 440;
// "numpy", "pandas".
const QStringList& kernelPackages();
// ("memory", "2 GiB"), ("timeout", "30s").
const QList<VornDocLedgerProperty>& kernelExtraProperties();
// Two blanks, "numpy", the empty name.
const QStringList& kernelRaggedPackages();

const QList<VornBlockExample>& kernelExamples();
const QList<VornBlockState>& kernelStates();
QList<VornBlockState::Value> kernelStateValues(const VornKernelStyle& style);
const QList<VornBlockProp>& kernelProps();
const QList<VornBlockMetric>& kernelMetrics();
const VornBlockKnobs& kernelKnobs();
KernelKnobProps kernelKnobProps(const VornBlockKnobValues& values);
QString kernelKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
