/*
 * Connects parsed `::tasks` blocks to the task list widget: registerIn supplies one function that
 * makes the view and one that refreshes it, and both turn items into lines through tasksFor.
 */
#include "VornDocKit/Blocks/Tasks/TasksBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;

TasksBlockView::TasksBlockView(const std::vector<VorndocRender::NativeTaskItem>& items, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tasks_ = new VornTasks({tasksFor(items)}, this);
    layout->addWidget(tasks_);
}

QList<VornTaskLine> TasksBlockView::tasksFor(const std::vector<VorndocRender::NativeTaskItem>& items)
{
    QList<VornTaskLine> lines;
    lines.reserve(qsizetype(items.size()));
    for (const auto& item : items) lines << VornTaskLine{item.done, item.text, item.assignee};
    return lines;
}

void TasksBlockView::registerIn(BlockRegistry& registry)
{
    // Both functions need a block that holds Tasks, because the result of get_if is used directly.
    // The second also needs a view made by the first, as it casts without a check; it updates the
    // existing widget, so unchanged rows survive.
    registry.add(NativeBlock::Case::tasks,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new TasksBlockView(parsed.get_if<VorndocRender::block::Tasks>()->items, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<TasksBlockView*>(view)->setItems(parsed.get_if<VorndocRender::block::Tasks>()->items);
                  }});
}

} // namespace VornDocKit
