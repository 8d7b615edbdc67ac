#pragma once
// The log stream card: where a host would roll a console, drawn as the kit's placard with the bound
// source and window as its detail line, read as one element. It reads no log and opens nothing. The card
// draws the placard as its own face: one widget.
#include "VornDocKit/Blocks/LogStream/VornLogStreamStyle.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

namespace VornDocKit {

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
    // The placard drawn.
    const VornDocPlacard& placard() const { return placard_; }

    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return {0, size_.height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    VornDocPlacard placard_;
    // Measured once per contents: a column asks for it many times.
    QSize size_;
};

} // namespace VornDocKit
