#pragma once
// The Mac look of progress: a sideways-scrolling row of step nodes joined by one connector line that
// starts at the first node and ends at the last, each step's label and duration under its node. Read as
// a container labelled with the whole progress, each step one element ("Parsing app, done, 4m").
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Progress/VornProgressStyle.h"

#include <QWidget>

class QScrollArea;

namespace VornDocKit {

class VornProgressStageStepper : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    VornProgressStageStepper(QList<VornProgressStep> steps, QStringList durations, QString accessibilityLabel,
                             QWidget* parent = nullptr);

    // The duration drawn under the step at `index`: the one at that position, else none.
    static QString duration(const QStringList& durations, qsizetype index);
    const QList<VornProgressStep>& steps() const { return steps_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // The step views, in order.
    QList<QWidget*> stepViews() const;
    // The connector drawn in step `index`, in the stepper's coordinates (empty where it is clear).
    QRectF connectorIn(int index) const;
    // The node's circle of step `index`, in the stepper's coordinates.
    QRectF nodeIn(int index) const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return accessibilityLabel_; }

private:
    QList<VornProgressStep> steps_;
    QString accessibilityLabel_;
    QScrollArea* scroll_;
    QWidget* row_;
};

} // namespace VornDocKit
