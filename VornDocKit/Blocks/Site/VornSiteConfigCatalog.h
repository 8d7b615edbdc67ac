#pragma once
// The site block's page in the component gallery: four examples, five named states, parameters, metrics
// and two knobs. The gallery is one of the places that asks for the configuration card. Built once.
#include "VornDocKit/Blocks/Site/VornSiteConfig.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct SiteKnobProps {
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> accent;
    std::optional<QString> font;
    std::optional<QString> domain;
    bool showsConfig = false;
    friend bool operator==(const SiteKnobProps&, const SiteKnobProps&) = default;
};

const VornBlockEntry& site();

inline constexpr double siteExampleWidth = 460;
QString siteName();
QString siteDescription();
// "tagline=A test site for vorn build", "theme=dark".
const QStringList& siteExtras();

const QList<VornBlockExample>& siteExamples();
const QList<VornBlockState>& siteStates();
QList<VornBlockState::Value> siteStateValues(const VornSiteConfigStyle& style);
const QList<VornBlockProp>& siteProps();
const QList<VornBlockMetric>& siteMetrics();
const VornBlockKnobs& siteKnobs();
SiteKnobProps siteKnobProps(const VornBlockKnobValues& values);
QString siteKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
