#pragma once
// The CI/CD card: the pipeline's provider as a chip in its head beside the count of its settings, over the
// ledger of those settings. It records a pipeline and triggers, reads and checks nothing; with nothing
// declared it is the placard.
#include "VornDocKit/Blocks/Cicd/VornCicdStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornCicd : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> provider;
        QList<VornDocLedgerProperty> properties;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornCicd(Props props, QWidget* parent = nullptr);
    explicit VornCicd(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornCicdStyle style() const { return VornCicdStyle::resolve(props_.provider, props_.properties); }
    VornDocCardHead* head() const { return head_; }
    const VornDocCardHead::Part* providerChip() const { return head_ ? head_->part(QStringLiteral("cicd.provider")) : nullptr; }
    VornDocPropertiesLedger* ledger() const { return ledger_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    VornDocPropertiesLedger* ledger_ = nullptr;
};

} // namespace VornDocKit
