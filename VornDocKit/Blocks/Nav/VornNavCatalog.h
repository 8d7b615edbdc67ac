#pragma once
// The site nav's page in the component gallery: its entry, sample link lists, four examples, four named
// states, two parameters, seven metrics and two knobs. The sample links carry no action, so no gallery
// pill is a button and none posts a route. Every list is built once, on first use from any thread.
#include "VornDocKit/Blocks/Nav/VornNav.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct NavKnobProps {
    std::optional<QString> logo;
    std::vector<VornNavLink> links;
    // The printed links argument; none leaves it out.
    std::optional<QString> linksCode;
};

const VornBlockEntry& nav();

inline constexpr double navExampleWidth = 460;
inline const QString navSampleLogo = QStringLiteral("Brimwell");

const std::vector<VornNavLink>& corpusNavLinks();
const std::vector<VornNavLink>& markedNavLinks();
const std::vector<VornNavLink>& siteNavLinks();

const QList<VornBlockExample>& navExamples();
const QList<VornBlockState>& navStates();
QList<VornBlockState::Value> navStateValues(const VornNavStyle& style);
const QList<VornBlockProp>& navProps();
const QList<VornBlockMetric>& navMetrics();
const VornBlockKnobs& navKnobs();
NavKnobProps navKnobProps(const VornBlockKnobValues& values);
QString navKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
