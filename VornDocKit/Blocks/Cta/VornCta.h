#pragma once
// The call to action: one pill centred in its row, filled with the accent or outlined, its words and a
// small trailing mark. Without an action it draws the same pill, inert and without the pointing hand.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Cta/VornCtaStyle.h"

#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

namespace VornDocKit {

// The pill itself: a button with the label as its name and the hint as its description.
class VornCtaPill final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    VornCtaPill(QString label, std::optional<QString> icon, bool isPrimary, std::function<void()> action, QWidget* parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    VornCtaStyle style() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return label_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString label_;
    std::optional<QString> icon_;
    bool isPrimary_;
    QFont labelFont_;
    QFont iconFont_;
};

class VornCta : public QWidget {
    Q_OBJECT
public:
    static inline const QString defaultIcon = QStringLiteral("arrow.up.right");

    struct Props {
        QString label;
        bool isPrimary = false;
        std::optional<QString> icon = defaultIcon;
        QString hint;
        // None: an inert pill that wears no hand.
        std::function<void()> action;
    };

    explicit VornCta(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornCtaStyle style() const;
    VornCtaPill* pill() const { return pill_; }

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();

    Props props_;
    VornCtaPill* pill_ = nullptr;
};

} // namespace VornDocKit
