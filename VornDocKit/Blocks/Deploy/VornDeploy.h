#pragma once
// The deploy card: "Deploy · <env>" over the environment's facts as chips, three to a row, over the ledger
// of its other settings. It records an environment and deploys, scales and stops nothing; with nothing
// declared it is the placard. Takes plain values, so the app manifest's gallery draws it too.
#include "VornDocKit/Blocks/Deploy/VornDeployStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornDeploy : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> env;
        std::optional<QString> app;
        std::optional<std::uint32_t> machines;
        std::optional<std::uint32_t> memory;
        std::optional<QString> autoStop;
        std::optional<std::uint32_t> minMachines;
        std::optional<QString> strategy;
        QList<VornDocLedgerProperty> properties;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornDeploy(Props props, QWidget* parent = nullptr);
    explicit VornDeploy(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornDeployStyle style() const;
    // The env in the head's title.
    const VornDocCardHead::Part* envLabel() const { return head_ ? head_->part(QStringLiteral("deploy.env")) : nullptr; }
    VornDocCardHead* head() const { return head_; }
    VornDocChipRows* chipRows() const { return chips_; }
    VornDocPropertiesLedger* ledger() const { return ledger_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    VornDocChipRows* chips_ = nullptr;
    VornDocPropertiesLedger* ledger_ = nullptr;
};

} // namespace VornDocKit
