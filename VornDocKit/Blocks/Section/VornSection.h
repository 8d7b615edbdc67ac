#pragma once
// The section: a tinted card with an optional head (a headline of inline Markdown and a plain subtitle)
// over children that are already drawn. Capped, it is only the "…" placard.
#include "VornDocKit/Blocks/Section/VornSectionCard.h"

namespace VornDocKit {

class VornSection : public VornSectionCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> bg;
        std::optional<QString> headline;
        std::optional<QString> subtitle;
        bool isCapped = false;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornSection(Props props, const std::vector<std::function<QWidget*(QWidget*)>>& children = {},
                         QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornSectionStyle style() const;

private:
    void apply();

    Props props_;
};

} // namespace VornDocKit
