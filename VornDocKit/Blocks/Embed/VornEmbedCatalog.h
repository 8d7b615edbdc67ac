#pragma once
// The embed card's page in the component gallery: its entry, four examples, six named states, its
// parameters, metrics and three knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Embed/VornEmbed.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct EmbedKnobProps {
    QString src;
    std::optional<QString> title;
    QString kind;
    friend bool operator==(const EmbedKnobProps&, const EmbedKnobProps&) = default;
};

inline const QString corpusEmbedSrc = QStringLiteral("https://embed.example.com/demo");
inline constexpr double embedExampleWidth = 460;

const VornBlockEntry& embed();
const QList<VornBlockExample>& embedExamples();
const QList<VornBlockState>& embedStates();
QList<VornBlockState::Value> embedStateValues(const VornEmbedStyle& style);
const QList<VornBlockProp>& embedProps();
const QList<VornBlockMetric>& embedMetrics();
const VornBlockKnobs& embedKnobs();
EmbedKnobProps embedKnobProps(const VornBlockKnobValues& values);
QString embedKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
