#pragma once
// The task list's page in the component gallery: its entry, sample lists, three examples, four named
// states, its one parameter, metrics and two knobs. Every list is built once, on first use.
#include "VornDocKit/Blocks/Tasks/VornTasks.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct TasksKnobProps {
    QList<VornTaskLine> tasks;
    friend bool operator==(const TasksKnobProps&, const TasksKnobProps&) = default;
};

const VornBlockEntry& tasks();

inline constexpr double tasksExampleWidth = 420;
// The handles the samples sign their lines with.
inline const QString tasksSampleAssignee = QStringLiteral("ada");
inline const QString tasksSecondAssignee = QStringLiteral("lin");

const QList<VornTaskLine>& corpusTasks();
const QList<VornTaskLine>& signedTasks();
const QList<VornBlockExample>& tasksExamples();
const QList<VornBlockState>& tasksStates();
QList<VornBlockState::Value> tasksStateValues(const VornTasksStyle& style);
const QList<VornBlockProp>& tasksProps();
const QList<VornBlockMetric>& tasksMetrics();
const VornBlockKnobs& tasksKnobs();
TasksKnobProps tasksKnobProps(const VornBlockKnobValues& values);
QString tasksKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
