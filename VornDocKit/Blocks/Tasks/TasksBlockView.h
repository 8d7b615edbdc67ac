#pragma once
// The `::tasks` block as a document draws it: each parsed item one line, in order.
#include "VornDocKit/Blocks/Tasks/VornTasks.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class TasksBlockView : public QWidget {
    Q_OBJECT
public:
    explicit TasksBlockView(const std::vector<VorndocRender::NativeTaskItem>& items, QWidget* parent = nullptr);

    void setItems(const std::vector<VorndocRender::NativeTaskItem>& items) { tasks_->setProps({tasksFor(items)}); }
    VornTasks* tasks() const { return tasks_; }

    static QList<VornTaskLine> tasksFor(const std::vector<VorndocRender::NativeTaskItem>& items);
    static void registerIn(BlockRegistry& registry);

private:
    VornTasks* tasks_;
};

} // namespace VornDocKit
