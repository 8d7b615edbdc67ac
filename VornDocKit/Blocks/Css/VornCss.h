#pragma once
// The stylesheet card: "CSS" and a muted count of its rules over the stylesheet in a monospaced,
// selectable well. It records the stylesheet and applies nothing; a blank body is the placard.
#include "VornDocKit/Blocks/Css/VornCssStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornDocSelectableText;

class VornCss : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        QString content;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornCss(Props props, QWidget* parent = nullptr);
    explicit VornCss(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornCssStyle style() const { return VornCssStyle::resolve(props_.content); }
    VornDocCardHead* head() const { return head_; }
    const VornDocCardHead::Part* countPill() const { return head_ ? head_->part(QStringLiteral("css.count")) : nullptr; }
    VornDocSelectableText* stylesheet() const { return text_; }
    QWidget* well() const { return well_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    QWidget* well_ = nullptr;
    VornDocSelectableText* text_ = nullptr;
};

} // namespace VornDocKit
