#pragma once
// The concurrency card: a service's connection limits as chips two to a row under a head that counts
// them. It records limits and opens, checks and redirects nothing; with nothing declared it is the placard.
#include "VornDocKit/Blocks/Concurrency/VornConcurrencyStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornConcurrency : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> concurrencyType;
        std::optional<std::uint32_t> hardLimit;
        std::optional<std::uint32_t> softLimit;
        bool forceHttps = false;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornConcurrency(Props props, QWidget* parent = nullptr);
    explicit VornConcurrency(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornConcurrencyStyle style() const
    {
        return VornConcurrencyStyle::resolve(props_.concurrencyType, props_.hardLimit, props_.softLimit, props_.forceHttps);
    }
    VornDocChipRows* chipRows() const { return chips_; }

private:
    void refresh();

    Props props_;
    VornDocChipRows* chips_ = nullptr;
};

} // namespace VornDocKit
