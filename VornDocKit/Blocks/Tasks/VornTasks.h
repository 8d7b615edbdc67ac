#pragma once
// The read-only task list: one line per task, in the document's order (duplicates allowed), each a box,
// the task's inline Markdown and the assignee's chip. Nothing can be ticked, edited or sent anywhere.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Tasks/VornTasksStyle.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace VornDocKit {

class VornDocProseText;

class VornTaskRow : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    VornTaskRow(VornTaskLine task, VornTasksStyle style, QWidget* parent = nullptr);

    void setTask(VornTaskLine task, VornTasksStyle style);
    const VornTaskLine& task() const { return task_; }
    const VornTasksStyle& style() const { return style_; }
    QWidget* box() const { return box_; }
    VornDocProseText* words() const { return words_; }
    // Present only when the line is signed.
    QWidget* chip() const { return chip_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }
    QString accessibleLabel() const override;
    bool accessibleSelected() const override { return style_.isSelected; }

private:
    void rebuild();

    VornTaskLine task_;
    VornTasksStyle style_;
    QWidget* box_;
    VornDocProseText* words_ = nullptr;
    QWidget* chip_ = nullptr;
};

class VornTasks : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QList<VornTaskLine> tasks;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornTasks(Props props = {}, QWidget* parent = nullptr);

    // Lines are kept by position: a new text at one place redraws that line alone.
    void setProps(Props props);
    const QList<VornTaskLine>& tasks() const { return props_.tasks; }
    VornTaskRow* row(int index) const;

    // The task's words as drawn: hard-wrapped lines joined, then read as inline Markdown.
    static VornDocAttributedText attributed(const QString& text);

private:
    Props props_;
    QVBoxLayout* layout_;
    QList<VornTaskRow*> rows_;
};

} // namespace VornDocKit
