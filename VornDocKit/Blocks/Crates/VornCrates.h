#pragma once
// The crates card: a quiet head (package, "Crates", the count) over one row per crate: the name
// monospaced, its source under it, its features as pills. It records dependencies and fetches nothing;
// with none the placard stands under the head inside the card.
#include "VornDocKit/Blocks/Crates/VornCratesStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornDocListRows;

class VornCrates : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        QList<VornCrateEntry> entries;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornCrates(Props props, QWidget* parent = nullptr);
    explicit VornCrates(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornCratesStyle style() const { return VornCratesStyle::resolve(props_.entries); }
    VornDocCardHead* head() const { return head_; }
    VornDocListRows* rows() const { return rows_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    VornDocListRows* rows_ = nullptr;
};

} // namespace VornDocKit
