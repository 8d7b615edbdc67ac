#pragma once
// The deploy URLs card: "Deploy URLs" and the count of environments over one line per environment, its
// address a link. A click hands the address to `onOpen` (the adapter's href rule); without one the links
// are drawn the same and do nothing. It deploys, probes and fetches nothing.
#include "VornDocKit/Blocks/DeployUrls/VornDeployUrlsStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

#include <QPushButton>

#include <functional>

namespace VornDocKit {

// One address as a plain link: the text as written in the accent, cut in the middle when the line is
// narrow; read as "key: value" with the href rule's hint.
class VornDeployUrlLink final : public QPushButton {
public:
    VornDeployUrlLink(const VornDocLedgerRow& row, const QString& hint, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class VornDeployUrls : public VornDocCard {
    Q_OBJECT
public:
    using Open = std::function<void(const QString& address)>;
    struct Props {
        QList<VornDocLedgerProperty> entries;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornDeployUrls(Props props, Open onOpen = {}, QWidget* parent = nullptr);
    explicit VornDeployUrls(Props props, QWidget* parent) : VornDeployUrls(std::move(props), Open{}, parent) {}
    explicit VornDeployUrls(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornDeployUrlsStyle style() const { return VornDeployUrlsStyle::resolve(props_.entries); }
    VornDocCardHead* head() const { return head_; }
    const QList<VornDeployUrlLink*>& links() const { return links_; }

private:
    void refresh();

    Props props_;
    Open onOpen_;
    VornDocCardHead* head_ = nullptr;
    QList<VornDeployUrlLink*> links_;
};

} // namespace VornDocKit
