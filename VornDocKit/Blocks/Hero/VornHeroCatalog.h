#pragma once
// The hero's page in the component gallery: its entry, four examples, eight named states, its
// parameters, metrics and five knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Hero/VornHero.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct HeroKnobProps {
    std::optional<QString> headline;
    std::optional<QString> subtitle;
    std::optional<QString> badge;
    QString align;
    std::optional<QString> image;
    std::vector<VornHeroButton> buttons;
};

inline constexpr double heroExampleWidth = 480;
inline const QString heroCorpusHeadline = QStringLiteral("Build once, render everywhere");
inline const QString heroCorpusSubtitle = QStringLiteral("The web, macOS and Linux from one source");
// A picture on a host kept for examples.
inline const QString heroKnobImage = QStringLiteral("https://images.example.com/oxbane/stage-hero.png");

// "Get started" (primary) and "Read the docs", both doing nothing.
std::vector<VornHeroButton> heroSampleButtons();

const VornBlockEntry& hero();
const QList<VornBlockExample>& heroExamples();
const QList<VornBlockState>& heroStates();
QList<VornBlockState::Value> heroStateValues(const VornHeroStyle& style);
const QList<VornBlockProp>& heroProps();
const QList<VornBlockMetric>& heroMetrics();
const VornBlockKnobs& heroKnobs();
HeroKnobProps heroKnobProps(const VornBlockKnobValues& values);
QString heroKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
