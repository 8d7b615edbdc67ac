#pragma once
// The database card: a database's name, volume and shared authentication as chips over the ledger of its
// other settings. It records a database and provisions nothing; with nothing declared it is the placard.
#include "VornDocKit/Blocks/InfraDatabase/VornInfraDatabaseStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornInfraDatabase : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> name;
        bool sharedAuth = false;
        std::optional<std::uint32_t> volumeGb;
        QList<VornDocLedgerProperty> properties;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornInfraDatabase(Props props, QWidget* parent = nullptr);
    explicit VornInfraDatabase(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornInfraDatabaseStyle style() const
    {
        return VornInfraDatabaseStyle::resolve(props_.name, props_.sharedAuth, props_.volumeGb, props_.properties);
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
