#pragma once
// The kernel card: an execution environment's language and name as chips in its head beside the count
// of its settings, over the ledger of runtime, packages, sandbox and the rest. It records an environment
// and starts, installs and enforces nothing; with nothing declared it is the placard.
#include "VornDocKit/Blocks/Kernel/VornKernelStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornKernel : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> lang;
        std::optional<QString> env;
        std::optional<QString> runtime;
        QStringList packages;
        std::optional<QString> sandbox;
        QList<VornDocLedgerProperty> properties;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornKernel(Props props, QWidget* parent = nullptr);
    explicit VornKernel(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornKernelStyle style() const
    {
        return VornKernelStyle::resolve(props_.lang, props_.env, props_.runtime, props_.packages, props_.sandbox, props_.properties);
    }
    VornDocCardHead* head() const { return head_; }
    const VornDocCardHead::Part* langChip() const { return head_ ? head_->part(QStringLiteral("kernel.lang")) : nullptr; }
    const VornDocCardHead::Part* envChip() const { return head_ ? head_->part(QStringLiteral("kernel.env")) : nullptr; }
    VornDocPropertiesLedger* ledger() const { return ledger_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    VornDocPropertiesLedger* ledger_ = nullptr;
};

} // namespace VornDocKit
