#pragma once
// The figure's page in the component gallery: its entry, three examples, four named states, its
// parameters, metrics and two knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Figure/VornFigure.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct FigureKnobProps {
    QString src = QStringLiteral("/assets/wave.png");
    std::optional<QString> caption;
    std::optional<QString> alt;
    friend bool operator==(const FigureKnobProps&, const FigureKnobProps&) = default;
};

inline constexpr double figureExampleWidth = 460;
inline const QString figureSampleSource = QStringLiteral("/assets/wave.png");
// An image that does not exist, on a host kept for examples.
inline const QString figureUnreachableSource = QStringLiteral("https://images.example.com/no-such-wave.png");

const VornBlockEntry& figure();
const QList<VornBlockExample>& figureExamples();
const QList<VornBlockState>& figureStates();
QList<VornBlockState::Value> figureStateValues(const VornFigureStyle& style);
const QList<VornBlockProp>& figureProps();
const QList<VornBlockMetric>& figureMetrics();
const VornBlockKnobs& figureKnobs();
FigureKnobProps figureKnobProps(const VornBlockKnobValues& values);
QString figureKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
