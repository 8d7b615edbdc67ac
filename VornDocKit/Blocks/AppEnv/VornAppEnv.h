#pragma once
// The app environment card: a quiet head ("Environment", the count, how many are required) over one row
// per variable: the name monospaced, a "required" pill beside it, its description under it. It lists
// names and never a value; with none the placard stands under the head inside the card.
#include "VornDocKit/Blocks/AppEnv/VornAppEnvStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornDocListRows;

class VornAppEnv : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        QList<VornAppEnvVar> vars;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornAppEnv(Props props, QWidget* parent = nullptr);
    explicit VornAppEnv(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornAppEnvStyle style() const { return VornAppEnvStyle::resolve(props_.vars); }
    VornDocCardHead* head() const { return head_; }
    VornDocListRows* rows() const { return rows_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    VornDocListRows* rows_ = nullptr;
};

} // namespace VornDocKit
