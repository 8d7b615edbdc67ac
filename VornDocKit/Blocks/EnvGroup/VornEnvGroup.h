#pragma once
// The environment group card: "Environment", the tier chip and the count of variables in a head that
// speaks for the card, over one row per variable with its name left and its default right. It never reads,
// sets, checks or masks a real variable; with nothing declared it is the placard.
#include "VornDocKit/Blocks/EnvGroup/VornEnvGroupStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

namespace VornDocKit {

// The variable rows, painted by one view (a block may list thousands): each row its name on the left and
// its default on the right, read as one element ("PORT, default 8080"); only the rows in sight are drawn.
class VornEnvGroupRows final : public VornDocPaintedView {
public:
    explicit VornEnvGroupRows(QList<VornEnvGroupRow> rows, QWidget* parent = nullptr);
    const QList<VornEnvGroupRow>& rows() const { return rows_; }
    // Row `index` at the present width, in the view's coordinates.
    QRect rowRect(qsizetype index) const;
    // The colour a row's default is drawn in: muted when the row shows no default.
    QColor defaultColor(const VornEnvGroupRow& row) const;

    QSize minimumSizeHint() const override;
    QAccessible::Role accessibleViewRole() const override { return QAccessible::Client; }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override;

private:
    QList<VornEnvGroupRow> rows_;
    int rowHeight_;
    mutable std::optional<int> preferredWidth_;
};

class VornEnvGroup : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> tier;
        QList<VornEnvGroupEntry> entries;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornEnvGroup(Props props, QWidget* parent = nullptr);
    explicit VornEnvGroup(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornEnvGroupStyle style() const { return VornEnvGroupStyle::resolve(props_.tier, props_.entries); }
    VornDocCardHead* head() const { return head_; }
    const VornDocCardHead::Part* tierChip() const { return head_ ? head_->part(QStringLiteral("env.tier")) : nullptr; }
    // The rows under the head, or null when there are none.
    VornEnvGroupRows* rows() const { return rows_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    VornEnvGroupRows* rows_ = nullptr;
};

} // namespace VornDocKit
