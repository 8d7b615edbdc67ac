#pragma once
// The board's page in the component gallery: its entry, sample lanes built by the task board's card rules,
// five examples, eight named states, eight parameters, fifty-two metrics and four knobs. Every view is a
// VornBoard built directly and shown in a frame 340 points high. Lists are built once, on first use from
// any thread; the sample lanes are built anew on every read.
#include "VornDocKit/Blocks/Board/VornBoard.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct BoardKnobProps {
    bool skeleton = true;
    bool stacked = false;
    bool canMove = false;
    bool canSelect = false;
    friend bool operator==(const BoardKnobProps&, const BoardKnobProps&) = default;
};

const VornBlockEntry& board();

inline constexpr double boardExampleWidth = 560;
inline constexpr double boardExampleHeight = 340;
const QStringList& boardUsageColumns();
QString boardSource();
QString boardCardTemplate();
const QStringList& boardModes();
// A sample card as a host's row would give it: the tile from the icon, priority and meta from the
// description, no link.
VornBoardCard boardCard(const QString& id, const QString& icon, const QString& title, const QString& description);
QList<VornBoardLane> boardLanes();
QList<VornBoardLane> boardEmptyLanes();
QWidget* boardFramed(QWidget* view, QWidget* parent);

const QList<VornBlockExample>& boardExamples();
const QList<VornBlockState>& boardStates();
QList<VornBlockState::Value> boardStateValues(const VornBoardStyle& style);
const QList<VornBlockProp>& boardProps();
const QList<VornBlockMetric>& boardMetrics();
const VornBlockKnobs& boardKnobs();
BoardKnobProps boardKnobProps(const VornBlockKnobValues& values);
QString boardKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
