#pragma once
// The logo strip's page in the component gallery: its entry, three sample lists, four examples, five
// named states, its parameters, metrics and two knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/LogoCloud/VornLogoCloud.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct LogoCloudKnobProps {
    bool hasTitle = false;
    bool hasItems = false;
    friend bool operator==(const LogoCloudKnobProps&, const LogoCloudKnobProps&) = default;
};

inline constexpr double logoCloudExampleWidth = 440;

const QList<VornLogoItem>& logoCloudTrustedItems();
const QList<VornLogoItem>& logoCloudManyItems();
const QList<VornLogoItem>& logoCloudRaggedItems();

const VornBlockEntry& logoCloud();
const QList<VornBlockExample>& logoCloudExamples();
const QList<VornBlockState>& logoCloudStates();
QList<VornBlockState::Value> logoCloudStateValues(const VornLogoCloudStyle& style);
const QList<VornBlockProp>& logoCloudProps();
const QList<VornBlockMetric>& logoCloudMetrics();
const VornBlockKnobs& logoCloudKnobs();
LogoCloudKnobProps logoCloudKnobProps(const VornBlockKnobValues& values);
QString logoCloudKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
