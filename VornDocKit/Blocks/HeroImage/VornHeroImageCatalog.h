#pragma once
// The hero image's page in the component gallery: its entry, three examples, four named states, its
// parameters, metrics and two knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/HeroImage/VornHeroImage.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct HeroImageKnobProps {
    QString src;
    std::optional<QString> alt;
    friend bool operator==(const HeroImageKnobProps&, const HeroImageKnobProps&) = default;
};

inline constexpr double heroImageExampleWidth = 460;
inline const QString corpusHeroImageSrc = QStringLiteral("/img/hero.png");
// One pixel of PNG, carried in the address itself.
const QString& loadedHeroImageSrc();

const VornBlockEntry& heroImage();
const QList<VornBlockExample>& heroImageExamples();
const QList<VornBlockState>& heroImageStates();
QList<VornBlockState::Value> heroImageStateValues(const VornHeroImageStyle& style);
const QList<VornBlockProp>& heroImageProps();
const QList<VornBlockMetric>& heroImageMetrics();
const VornBlockKnobs& heroImageKnobs();
HeroImageKnobProps heroImageKnobProps(const VornBlockKnobValues& values);
QString heroImageKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
