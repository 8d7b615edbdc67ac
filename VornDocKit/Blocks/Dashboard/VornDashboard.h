#pragma once
// The dashboard mount: "Dashboard" with its refresh cadence as a chip over the declared source. It reads
// nothing, starts no timer and polls nothing; a blank source is the placard.
#include "VornDocKit/Blocks/Dashboard/VornDashboardStyle.h"

namespace VornDocKit {

class VornDashboard : public VornDocMountCard {
    Q_OBJECT
public:
    struct Props {
        QString source;
        std::optional<std::uint32_t> refresh;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornDashboard(QWidget* parent = nullptr) : VornDashboard(Props{}, parent) {}
    explicit VornDashboard(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornDashboardStyle style() const { return VornDashboardStyle::resolve(props_.source, props_.refresh); }

private:
    void refresh();
    Props props_;
};

} // namespace VornDocKit
