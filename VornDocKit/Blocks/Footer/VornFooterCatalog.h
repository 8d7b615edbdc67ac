#pragma once
// The footer's page in the component gallery: its entry, three examples, four named states, its
// parameters, metrics and three knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Footer/VornFooter.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct FooterKnobProps {
    std::optional<QString> copyright;
    QList<VornFooterSectionModel> sections;
    QList<VornSocialLink> social;
};

inline constexpr double footerExampleWidth = 460;
inline const QString corpusFooterCopyright = QStringLiteral("© 2026 Oxbane Studio");

QList<VornFooterSectionModel> siteFooterSections();
QList<VornSocialLink> siteFooterSocial();
QList<VornFooterSectionModel> markedFooterSections();

const VornBlockEntry& footer();
const QList<VornBlockExample>& footerExamples();
const QList<VornBlockState>& footerStates();
QList<VornBlockState::Value> footerStateValues(const VornFooterStyle& style);
const QList<VornBlockProp>& footerProps();
const QList<VornBlockMetric>& footerMetrics();
const VornBlockKnobs& footerKnobs();
FooterKnobProps footerKnobProps(const VornBlockKnobValues& values);
QString footerKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
