#pragma once
// The sidebar as a card in a document: its blocks in a padded, tinted card at most as wide as its cap,
// with a toggle when the author lets the reader fold it. The folded state is the reader's, seeded by the
// author; the fold eases over 0.15 s on the animation clock.
#include "VornDocKit/Blocks/Sidebar/VornSidebarStyle.h"
#include "VornDocKit/Primitives/VornDocCappedColumn.h"

#include <QAbstractButton>

#include <functional>
#include <vector>

class QTimer;
class QVBoxLayout;

namespace VornDocKit {

class VornPointingHand;

// The fold toggle: the position's glyph beside "Hide sidebar" or "Show sidebar", caption medium,
// secondary.
class VornSidebarToggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit VornSidebarToggle(QWidget* parent = nullptr);
    void setLook(QString glyph, QString label, QString hint);
    const QString& glyph() const { return glyph_; }
    bool isHovering() const { return hovering_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString glyph_;
    bool hovering_ = false;
    VornPointingHand* hand_;
};

class VornSidebar : public VornDocCappedColumn {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> position;
        bool collapsible = false;
        std::optional<double> maxWidth;
        bool isInitiallyCollapsed = false;
        QString gate;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornSidebar(Props props, const std::vector<std::function<QWidget*(QWidget*)>>& children = {},
                         QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornSidebarStyle style() const;
    bool isCollapsed() const { return collapsed_; }
    void toggle();

    VornSidebarToggle* toggleButton() const { return toggle_; }
    QWidget* card() const { return card_; }
    QWidget* childrenColumn() const { return children_; }
    QVBoxLayout* childrenLayout() const { return childrenLayout_; }
    int childCount() const;
    // After the adapter brought its children in line.
    void childrenChanged();

private:
    void apply();
    void tick();

    Props props_;
    bool collapsed_;
    QWidget* card_;
    VornSidebarToggle* toggle_;
    QWidget* children_;
    QVBoxLayout* childrenLayout_;
    QTimer* tick_;
    double foldStart_ = 0;
    int foldFrom_ = 0;
};

} // namespace VornDocKit
