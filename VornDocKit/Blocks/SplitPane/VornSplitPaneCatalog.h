#pragma once
// The split pane's page in the component gallery: four examples, nine named states (the rail a ratio
// authors or falls back to, the back pair drawn, suppressed and unlabelled, the filling arm, empty
// planes), parameters, metrics and three knobs over a sample conversation: a roster of two on the rail,
// and a thread with its head, two messages and a composer row. Every view stands in a 190-point frame.
// The lists are built once, on first use; the sample views afresh each time.
#include "VornDocKit/Blocks/SplitPane/VornSplitPane.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct SplitPaneKnobProps {
    QString ratio = QStringLiteral("280:1fr");
    bool showsBackControl = false;
    VornSplitPaneArm arm = VornSplitPaneArm::flowing;
    friend bool operator==(const SplitPaneKnobProps&, const SplitPaneKnobProps&) = default;
};

inline constexpr double splitPaneExampleWidth = 560;
inline constexpr double splitPaneExampleHeight = 190;

QWidget* splitPaneFramed(QWidget* view, QWidget* parent);
// Two people, keyed by their first names.
std::vector<VornOverlayChild> splitPaneRoster();
// The first person's name as the head, two messages, the composer row as the footer.
VornSplitRightPlane splitPaneThread();
VornSplitPlanes splitPanePlanes();
const QStringList& splitPaneRatios();

const VornBlockEntry& splitPane();
const QList<VornBlockExample>& splitPaneExamples();
const QList<VornBlockState>& splitPaneStates();
QList<VornBlockState::Value> splitPaneStateValues(const VornSplitPaneStyle& style);
const QList<VornBlockProp>& splitPaneProps();
const QList<VornBlockMetric>& splitPaneMetrics();
const VornBlockKnobs& splitPaneKnobs();
SplitPaneKnobProps splitPaneKnobProps(const VornBlockKnobValues& values);
QString splitPaneKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
