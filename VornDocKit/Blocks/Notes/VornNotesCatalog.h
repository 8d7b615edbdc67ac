#pragma once
// The notes aside's page in the component gallery: its entry, three examples, three named states, its one
// parameter, its metrics and two knobs. Every list is built once, on first use from any thread.
#include "VornDocKit/Blocks/Notes/VornNotes.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct NotesKnobProps {
    bool hasContent = false;
    bool isLong = false;
    friend bool operator==(const NotesKnobProps&, const NotesKnobProps&) = default;
};

const VornBlockEntry& notes();

inline constexpr double notesExampleWidth = 440;
inline const QString notesExampleContent = QStringLiteral("Pause here. Let the chart land before the next slide.");
inline const QString notesLongContent = QStringLiteral("Open with the customer quote.\n\n"
                                                       "- Mention the **40%** drop in setup time\n"
                                                       "- Skip the pricing detail unless asked");

const QList<VornBlockExample>& notesExamples();
const QList<VornBlockState>& notesStates();
QList<VornBlockState::Value> notesStateValues(const VornNotesStyle& style);
const QList<VornBlockProp>& notesProps();
const QList<VornBlockMetric>& notesMetrics();
const VornBlockKnobs& notesKnobs();
NotesKnobProps notesKnobProps(const VornBlockKnobValues& values);
QString notesKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
