#pragma once
// The diagnostics roll's affordance: the kit's placard with a warning symbol, "Problems" and either the
// bound stream or "No problems reported". It reads as one element.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/ProblemList/VornProblemListStyle.h"

#include <QWidget>

namespace VornDocKit {

class VornDocChromeEmptyState;

class VornProblemList : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> source;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornProblemList(Props props = {}, QWidget* parent = nullptr);

    void setSource(std::optional<QString> source);
    const std::optional<QString>& source() const { return source_; }
    VornProblemListStyle style() const { return VornProblemListStyle::resolve(source_); }
    VornDocChromeEmptyState* placard() const { return placard_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return style().accessibilityLabel; }
    bool accessibleChildrenHidden() const override { return true; }

private:
    void refresh();

    std::optional<QString> source_;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
