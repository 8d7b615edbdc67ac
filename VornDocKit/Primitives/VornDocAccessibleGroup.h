#pragma once
// A plain holder that gives what it holds one spoken label: either one element that combines its
// children (a placard read as "Progress. source: deploy.progress"), or a container whose children stay
// elements of their own (a card whose rows are read one by one).
#include "Platform/ViewKit/AccessibleControl.h"

#include <QWidget>

namespace VornDocKit {

class VornDocAccessibleGroup : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    enum class Reading { combined, container };

    VornDocAccessibleGroup(Reading reading, QWidget* parent = nullptr);

    void setAccessibleLabel(QString label) { label_ = std::move(label); }

    QAccessible::Role accessibleRole() const override
    {
        return reading_ == Reading::combined ? QAccessible::StaticText : QAccessible::Grouping;
    }
    QString accessibleLabel() const override { return label_; }
    bool accessibleChildrenHidden() const override { return reading_ == Reading::combined; }

private:
    Reading reading_;
    QString label_;
};

} // namespace VornDocKit
