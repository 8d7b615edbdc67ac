#pragma once
// The smoke-check card: "Smoke Checks", the script as a tinted chip and the count, over one row per
// check (the method pill tinted by the kind of request, the path in code type, the expected status at
// the trailing edge). It records checks and sends nothing: no request, no script, nothing to press.
// With neither a script nor a usable check it is the kit's placard.
#include "VornDocKit/Blocks/SmokeChecks/VornSmokeChecksStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornSmokeChecks : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> script;
        QList<VornSmokeCheck> checks;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornSmokeChecks(Props props, QWidget* parent = nullptr);
    explicit VornSmokeChecks(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornSmokeChecksStyle style() const { return VornSmokeChecksStyle::resolve(props_.script, props_.checks); }

    VornDocCardHead* head() const { return head_; }
    const VornDocCardHead::Part* scriptChip() const { return head_ ? head_->part(QStringLiteral("smoke.script")) : nullptr; }
    // One widget per drawn row, in order.
    const QList<QWidget*>& rows() const { return rows_; }
    // The tone colours as drawn here.
    QColor methodColor(VornSmokeMethodTone tone) const;
    QColor statusColor(VornSmokeStatusTone tone) const;

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    QList<QWidget*> rows_;
};

}  // namespace VornDocKit
