#pragma once
// The domains card: a quiet head (globe, "Domains", the count) over one row per domain, the domain
// monospaced and its description under it. It records domains and resolves nothing; with none the
// placard stands under the head inside the card.
#include "VornDocKit/Blocks/Domains/VornDomainsStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornDocListRows;

class VornDomains : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        QList<VornDomainEntry> entries;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornDomains(Props props, QWidget* parent = nullptr);
    explicit VornDomains(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornDomainsStyle style() const { return VornDomainsStyle::resolve(props_.entries); }
    VornDocCardHead* head() const { return head_; }
    VornDocListRows* rows() const { return rows_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    VornDocListRows* rows_ = nullptr;
};

} // namespace VornDocKit
