#pragma once
// The frame of one route of a site: its children arranged by the layout word (a banner over a column, a
// card grid, two columns). The route and the title travel with it and are not drawn. For assistive
// technologies it is one container whose children stay reachable one by one.
#include "VornDocKit/Blocks/Page/VornPageStyle.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"

#include <QList>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace VornDocKit {

class VornPage : public VornDocAccessibleGroup {
    Q_OBJECT
public:
    struct Props {
        QString route;
        std::optional<QString> title;
        std::optional<QString> layout;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornPage(Props props, const std::vector<std::function<QWidget*(QWidget*)>>& children = {},
                      QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    // Takes the children over (reparents them) and arranges them; children no longer listed are deleted.
    void setChildren(const QList<QWidget*>& children);
    const QList<QWidget*>& children() const { return children_; }
    VornPageStyle style() const;

    // The banner, when the page leads with one; the widget the rest are arranged in.
    QWidget* banner() const;
    QWidget* arrangementView() const { return body_; }

private:
    void arrange();

    Props props_;
    QList<QWidget*> children_;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    VornPageStyle arranged_;
    bool hasArranged_ = false;
};

} // namespace VornDocKit
