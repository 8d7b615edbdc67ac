#pragma once
// The app deploy card: the cloud glyph and "Deploy" over region, scale, domain and memory as chips on one
// row and the other settings in the ledger. It records how an app is deployed and deploys nothing; with
// nothing declared the placard stands under the head. Takes plain values, so the app manifest's gallery
// draws it too.
#include "VornDocKit/Blocks/AppDeploy/VornAppDeployStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornAppDeploy : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> region;
        std::optional<std::uint32_t> scale;
        std::optional<QString> domain;
        std::optional<QString> memory;
        QList<VornDocLedgerProperty> properties;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornAppDeploy(Props props, QWidget* parent = nullptr);
    explicit VornAppDeploy(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornAppDeployStyle style() const
    {
        return VornAppDeployStyle::resolve(props_.region, props_.scale, props_.domain, props_.memory, props_.properties);
    }
    VornDocChipRows* chipRows() const { return chips_; }
    VornDocPropertiesLedger* ledger() const { return ledger_; }

private:
    void refresh();

    Props props_;
    VornDocChipRows* chips_ = nullptr;
    VornDocPropertiesLedger* ledger_ = nullptr;
};

} // namespace VornDocKit
