#pragma once
// The auth card's page in the component gallery: four examples, eight named states, parameters, metrics
// and four knobs (a provider pick and three toggles). Built once, on first use from any thread.
#include "VornDocKit/Blocks/Auth/VornAuthConfig.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

using AuthKnobProps = VornAuthConfig::Props;

const VornBlockEntry& auth();

inline constexpr double authExampleWidth = 460;
// "admin", "member", "guest".
const QStringList& authRoles();
// "email", "oauth", "api-key", "token".
const QStringList& authKnobProviders();
const QString& authKnobSession();
const QString& authKnobDefaultRole();

const QList<VornBlockExample>& authExamples();
const QList<VornBlockState>& authStates();
QList<VornBlockState::Value> authStateValues(const VornAuthConfigStyle& style);
const QList<VornBlockProp>& authProps();
const QList<VornBlockMetric>& authMetrics();
const VornBlockKnobs& authKnobs();
AuthKnobProps authKnobProps(const VornBlockKnobValues& values);
QString authKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
