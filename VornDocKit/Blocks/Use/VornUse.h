#pragma once
// The dependency card: a quiet head (package, "Dependencies", the count) over one row per dependency:
// the name in code type with its version muted beside it, and its features as accent pills under them.
// It records dependencies and installs nothing; with none the placard stands under the head.
#include "VornDocKit/Blocks/Use/VornUseStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornDocListRows;

class VornUse : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        QList<VornCrateDep> crates;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornUse(Props props, QWidget* parent = nullptr);
    explicit VornUse(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornUseStyle style() const { return VornUseStyle::resolve(props_.crates); }
    VornDocCardHead* head() const { return head_; }
    VornDocListRows* rows() const { return rows_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    VornDocListRows* rows_ = nullptr;
};

} // namespace VornDocKit
