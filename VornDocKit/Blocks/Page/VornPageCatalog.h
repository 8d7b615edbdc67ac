#pragma once
// The page's page in the component gallery: four examples (one per layout), six named states,
// parameters, metrics and two knobs over up to four sample children. The lists are built once, on first
// use; the sample children afresh on each call.
#include "VornDocKit/Blocks/Page/VornPage.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct PageKnobProps {
    std::optional<QString> layout;
    int childCount = 3;
    friend bool operator==(const PageKnobProps&, const PageKnobProps&) = default;
};

inline constexpr double pageExampleWidth = 480;

// The first `count` of a summary card and three titled callouts (tip, note, info); none for a count
// below one, all four from four on.
std::vector<std::function<QWidget*(QWidget*)>> pageChildren(int count);

const VornBlockEntry& page();
const QList<VornBlockExample>& pageExamples();
const QList<VornBlockState>& pageStates();
QList<VornBlockState::Value> pageStateValues(const VornPageStyle& style);
const QList<VornBlockProp>& pageProps();
const QList<VornBlockMetric>& pageMetrics();
const VornBlockKnobs& pageKnobs();
PageKnobProps pageKnobProps(const VornBlockKnobValues& values);
QString pageKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
