#pragma once
// The banner's page in the component gallery: its entry, three examples, five named states, its
// parameters, metrics and three knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Banner/VornBanner.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct BannerKnobProps {
    std::optional<QString> headline;
    std::optional<QString> subtitle;
    QString text;
    std::vector<VornHeroButton> buttons;
    // The host code that names the buttons in the printed call.
    std::optional<QString> buttonsCode;
    std::optional<QString> anchorId;
};

inline constexpr double bannerExampleWidth = 520;

// "Get the update" (primary) and "Release notes", both doing nothing.
std::vector<VornHeroButton> corpusBannerButtons();

const VornBlockEntry& banner();
const QList<VornBlockExample>& bannerExamples();
const QList<VornBlockState>& bannerStates();
QList<VornBlockState::Value> bannerStateValues(const VornBannerStyle& style);
const QList<VornBlockProp>& bannerProps();
const QList<VornBlockMetric>& bannerMetrics();
const VornBlockKnobs& bannerKnobs();
BannerKnobProps bannerKnobProps(const VornBlockKnobValues& values);
QString bannerKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
