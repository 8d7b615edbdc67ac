#pragma once
// The style card's page in the component gallery: four examples, six named states, its parameters,
// metrics and four knobs, one per override key a document names. Built once, on first use.
#include "VornDocKit/Blocks/Style/VornStyle.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

#include <QMap>

namespace VornDocKit::VornBlockCatalog {

const VornBlockEntry& style();

inline constexpr double styleExampleWidth = 420;
QString styleAccent();
QString styleFont();
// accent, font, heading-font, body-font: the order the knobs always list them in.
const QStringList& styleKnownKeys();
const QList<VornStyleProperty>& styleUsualProperties();
const QList<VornStyleProperty>& styleAllProperties();
// #f0a, #10b981, #0a84ff80 and the word Inter.
const QList<VornStyleProperty>& styleHexProperties();
const QMap<QString, QString>& styleKnobValues();

const QList<VornBlockExample>& styleExamples();
const QList<VornBlockState>& styleStates();
QList<VornBlockState::Value> styleStateValues(const VornStyleTable& table);
const QList<VornBlockProp>& styleProps();
const QList<VornBlockMetric>& styleMetrics();
const VornBlockKnobs& styleKnobs();
QList<VornStyleProperty> styleKnobProps(const VornBlockKnobValues& values);
QString styleKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
