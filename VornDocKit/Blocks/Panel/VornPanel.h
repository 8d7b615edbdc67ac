#pragma once
// The panel card: the authored children in a padded, tinted, rounded card, with a host's own surface
// under them when one is lent (the card then fills its column). It draws no handle, no position and no
// verdict: the shell that holds it does the placing and the resizing.
#include "VornDocKit/Blocks/Panel/VornPanelStyle.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Renderer/HostValues.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace VornDocKit {

class VornPanel : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> position;
        bool resizable = false;
        std::optional<double> height;
        QString gate;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornPanel(Props props, const std::vector<std::function<QWidget*(QWidget*)>>& children = {},
                       QWidget* parent = nullptr);
    // With a host's surface made by `hostBody` (none when it is unset) under the children.
    VornPanel(Props props, const std::vector<std::function<QWidget*(QWidget*)>>& children, const HostViewFactory& hostBody,
              QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    // Takes a host's surface over (null removes it); it stands under the children.
    void setHostBody(QWidget* body);
    QWidget* hostBody() const { return hostBody_; }
    VornPanelStyle style() const;
    int childCount() const;
    QVBoxLayout* childrenLayout() const { return layout_; }
    QColor fill() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return VornPanelStyle::accessibilityLabel(); }
    QString accessibleValueText() const override { return style().accessibilityValue; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    Props props_;
    QVBoxLayout* layout_;
    QWidget* hostBody_ = nullptr;
};

} // namespace VornDocKit
