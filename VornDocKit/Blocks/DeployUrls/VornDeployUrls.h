#pragma once
// The deploy URLs card: "Deploy URLs" and the count of environments over one line per environment, its
// address a link. A click hands the address to `onOpen` (the adapter's href rule); without one the links
// are drawn the same and do nothing. It deploys, probes and fetches nothing.
#include "VornDocKit/Blocks/DeployUrls/VornDeployUrlsStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

#include <functional>

namespace VornDocKit {

// One line per environment, painted by one view: the environment in its 96-point column (spoken by its
// link, so not an element of its own), then the address as a plain link: the text as written in the
// accent, cut in the middle when the line is narrow. Each link is pressed by the pointer (with the
// pointing hand), Tab and Space or Return, or a screen reader, and reads as a button "key: value" with the
// href rule's hint.
class VornDeployUrlRows final : public VornDocPaintedView {
public:
    using Press = std::function<void(const QString& address)>;
    VornDeployUrlRows(QList<VornDocLedgerRow> rows, QStringList hints, Press press, QWidget* parent = nullptr);

    const QList<VornDocLedgerRow>& rows() const { return rows_; }
    // Row `index`'s link at the present width, in the view's coordinates, and the address as drawn there.
    QRect linkRect(qsizetype index) const;
    QString shownAddress(qsizetype index) const;

    QAccessible::Role accessibleViewRole() const override { return QAccessible::Client; }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void pressItem(const VornDocPaintedLayout& layout, qsizetype index) override;
    int preferredWidth() const override;

private:
    QList<VornDocLedgerRow> rows_;
    QStringList hints_;
    Press press_;
    // Each row's environment as drawn (cut to its column) and its whole address, each shaped once.
    QList<VornDocTextLine> keys_;
    QList<VornDocTextLine> addresses_;
    int lineHeight_;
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
    // The lines under the head, or null when there are none.
    VornDeployUrlRows* links() const { return links_; }

private:
    void refresh();

    Props props_;
    Open onOpen_;
    VornDocCardHead* head_ = nullptr;
    VornDeployUrlRows* links_ = nullptr;
};

} // namespace VornDocKit
