#pragma once
// The log stream card: where a host would roll a console, drawn as the kit's placard with the bound
// source and window as its detail line, read as one element. It reads no log and opens nothing.
#include "VornDocKit/Blocks/LogStream/VornLogStreamStyle.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"

namespace VornDocKit {

class VornDocChromeEmptyState;

class VornLogStream : public VornDocAccessibleGroup {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> source;
        std::optional<std::uint32_t> tail;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornLogStream(Props props, QWidget* parent = nullptr);
    explicit VornLogStream(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornLogStreamStyle style() const { return VornLogStreamStyle::resolve(props_.source, props_.tail); }
    VornDocChromeEmptyState* placard() const { return placard_; }

private:
    void refresh();

    Props props_;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
