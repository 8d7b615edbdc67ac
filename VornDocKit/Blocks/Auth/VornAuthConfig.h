#pragma once
// The auth card: the sign-in provider as a chip in its head, the session strategy and the roles as pills,
// the default one checked. It signs nobody in and checks nothing; with no session and no roles it says so
// in one quiet line inside its frame.
#include "VornDocKit/Blocks/Auth/VornAuthConfigStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Primitives/VornDocTextLine.h"

namespace VornDocKit {

// The card's body drawn by one view: the keyed rows (the session, the roles on soft pills, the default
// one in the accent with a check mark before it), each key cut to its column; or, with neither, the one
// quiet sentence. The card reads as one sentence, so nothing here reads on its own.
class VornAuthRows final : public VornDocPaintedView {
public:
    struct Pill {
        VornAuthRole role;
        // The role's name, shaped once: measured and drawn from this.
        VornDocTextLine name;
        QRect box;  // in the view
    };

    explicit VornAuthRows(const VornAuthConfigStyle& resolved, QWidget* parent = nullptr);

    const QList<Pill>& pills() const { return pills_; }
    // The session as shown, empty when none is declared; the quiet sentence, empty when rows are shown.
    const QString& sessionValue() const { return session_.text(); }
    const QString& emptySentence() const { return empty_.text(); }
    QColor inkColor(const Pill& pill) const;
    QColor fillColor(const Pill& pill) const;
    // Draws one role pill filling `box`.
    static void paintPill(QPainter& painter, const Pill& pill, const QColor& ink, const QColor& fill);
    static QSize pillSize(const Pill& pill);

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override { return natural_.width(); }
    int leastWidth() const override { return natural_.width(); }

private:
    enum Part { sessionKey, sessionText, rolesKey, pill, quiet };
    struct Placed {
        Part part;
        QRect box;
        int pillIndex = -1;
    };

    VornDocTextLine sessionKey_;
    VornDocTextLine session_;
    VornDocTextLine rolesKey_;
    VornDocTextLine empty_;
    QList<Pill> pills_;
    // Everything sits where the rows' boxes put it whatever the width: the rows never wrap.
    std::vector<Placed> placed_;
    QSize natural_;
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
    // The keyed rows or the quiet sentence under the head.
    VornAuthRows* rows() const { return rows_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    VornAuthRows* rows_ = nullptr;
};

} // namespace VornDocKit
