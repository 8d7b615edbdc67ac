#pragma once
// The route card's page in the component gallery: four examples, ten named states (the card's edge
// cases), parameters, metrics and six knobs. Built once, on first use from any thread.
#include "VornDocKit/Blocks/Route/VornRoute.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

// The knob values as the view's parameters.
struct RouteKnobProps {
    QString method;
    QString path;
    std::optional<QString> auth;
    std::optional<QString> returns;
    std::optional<QString> requestBody;
    std::optional<QString> handler;
    QString content;
    friend bool operator==(const RouteKnobProps&, const RouteKnobProps&) = default;
};

const VornBlockEntry& route();

inline constexpr double routeExampleWidth = 520;
QString routeExamplePath();
QString routeExampleHandler();
// The pills of every verb, in the verbs' order.
const QStringList& routeVerbs();
QString routeKnobAuth();
QString routeKnobReturns();
QString routeKnobBody();
QString routeKnobContent();

const QList<VornBlockExample>& routeExamples();
const QList<VornBlockState>& routeStates();
QList<VornBlockState::Value> routeStateValues(const VornRouteStyle& style);
const QList<VornBlockProp>& routeProps();
const QList<VornBlockMetric>& routeMetrics();
const VornBlockKnobs& routeKnobs();
RouteKnobProps routeKnobProps(const VornBlockKnobValues& values);
QString routeKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
