#pragma once
// The logo's page in the component gallery: its entry, sample sources, four examples, seven named states,
// its parameters, metrics and three knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Logo/VornLogo.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

using LogoKnobProps = VornLogo::Props;

inline constexpr double logoExampleWidth = 360;

const QString& corpusLogoSrc();
// A one-pixel PNG as a data: address, so the loaded state draws without a server.
const QString& loadedLogoSrc();
const QString& logoDefaultSizeWord();
const QString& logoKnobAlt();
const QStringList& logoKnobSizes();

const VornBlockEntry& logo();
const QList<VornBlockExample>& logoExamples();
const QList<VornBlockState>& logoStates();
QList<VornBlockState::Value> logoStateValues(const VornLogoStyle& style);
const QList<VornBlockProp>& logoProps();
const QList<VornBlockMetric>& logoMetrics();
const VornBlockKnobs& logoKnobs();
LogoKnobProps logoKnobProps(const VornBlockKnobValues& values);
QString logoKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
