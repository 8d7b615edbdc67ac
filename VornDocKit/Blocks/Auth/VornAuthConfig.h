#pragma once
// The auth card: the sign-in provider as a chip in its head, the session strategy and the roles as pills,
// the default one checked. It signs nobody in and checks nothing; with no session and no roles it says so
// in one quiet line inside its frame.
#include "VornDocKit/Blocks/Auth/VornAuthConfigStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

// One role: the name on a soft pill, the default one in the accent with a check mark before it.
class VornAuthRolePill final : public QWidget {
public:
    explicit VornAuthRolePill(VornAuthRole role, QWidget* parent = nullptr);
    const VornAuthRole& role() const { return role_; }
    QColor inkColor() const;
    QColor fillColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VornAuthRole role_;
};

class VornAuthConfig : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        QString provider;
        std::optional<QString> session;
        QStringList roles;
        std::optional<QString> defaultRole;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornAuthConfig(Props props, QWidget* parent = nullptr);
    explicit VornAuthConfig(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornAuthConfigStyle style() const { return VornAuthConfigStyle::resolve(props_.provider, props_.session, props_.roles, props_.defaultRole); }
    const VornDocCardHead::Part* providerChip() const { return head_ ? head_->part(QStringLiteral("auth.provider")) : nullptr; }
    VornDocCardHead* head() const { return head_; }
    const QList<VornAuthRolePill*>& pills() const { return pills_; }
    QLabel* sessionValue() const { return session_; }
    QLabel* emptySentence() const { return empty_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    QList<VornAuthRolePill*> pills_;
    QLabel* session_ = nullptr;
    QLabel* empty_ = nullptr;
};

} // namespace VornDocKit
