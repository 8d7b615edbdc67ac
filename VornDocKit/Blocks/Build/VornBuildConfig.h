#pragma once
// The build card: an app's base image, runtime and edition as chips over the ledger of its other build
// settings. It builds, fetches and compiles nothing; with nothing declared the placard shows inside the
// card, under its head. Takes plain values, so the app manifest's gallery draws it too.
#include "VornDocKit/Blocks/Build/VornBuildConfigStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornBuildConfig : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> base;
        std::optional<QString> runtime;
        std::optional<QString> edition;
        QList<VornDocLedgerProperty> properties;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornBuildConfig(Props props, QWidget* parent = nullptr);
    explicit VornBuildConfig(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornBuildConfigStyle style() const
    {
        return VornBuildConfigStyle::resolve(props_.base, props_.runtime, props_.edition, props_.properties);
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
