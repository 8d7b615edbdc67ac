#pragma once
// The app manifest's page in the component gallery: five examples, nine named states, parameters,
// metrics, six knobs, and the sample children (built fresh on each use, since a band owns what it holds).
// Built once, on first use.
#include "VornDocKit/Blocks/App/VornAppManifest.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct AppKnobProps {
    std::optional<QString> binary;
    std::optional<QString> region;
    std::optional<std::uint32_t> port;
    std::optional<QString> platform;
    std::optional<QString> auth;
    bool hasChildren = true;
    friend bool operator==(const AppKnobProps&, const AppKnobProps&) = default;
};

const VornBlockEntry& app();

inline constexpr double appExampleWidth = 460;
inline constexpr double appExampleHeight = 240;
inline constexpr double appStructuralExampleHeight = 440;
inline constexpr std::uint32_t appKnobPort = 8080;
QString appKnobName();
QString appKnobBinary();
QString appKnobRegion();
QString appKnobPlatform();
// The name of an authentication method, not a secret.
QString appKnobAuth();

const QString& appManifestContent();
// A callout and a list row.
QList<QWidget*> appManifestChildren();
// A build card, an app deploy card and a deploy card.
QList<QWidget*> appStructuralChildren();
// `view` in a frame of `height`, its content at the top; the width is the one offered. A view that needs
// more height at that width (a child's text wrapping to one more line) makes the frame taller rather than
// being squeezed until its text is cut.
VornBlockViewBuilder appFramed(VornBlockViewBuilder view, double height = appExampleHeight);

const QList<VornBlockExample>& appExamples();
const QList<VornBlockState>& appStates();
QList<VornBlockState::Value> appStateValues(const VornAppManifestStyle& style);
const QList<VornBlockProp>& appProps();
const QList<VornBlockMetric>& appMetrics();
const VornBlockKnobs& appKnobs();
AppKnobProps appKnobProps(const VornBlockKnobValues& values);
QString appKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
