#pragma once
// The environment group card: "Environment", the tier chip and the count of variables in a head that
// speaks for the card, over one row per variable with its name left and its default right. It never reads,
// sets, checks or masks a real variable; with nothing declared it is the placard.
#include "VornDocKit/Blocks/EnvGroup/VornEnvGroupStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

// One variable row, painted in one pass (a block may list thousands) and read as one element.
class VornEnvGroupRowView final : public QWidget {
public:
    explicit VornEnvGroupRowView(VornEnvGroupRow row, QWidget* parent = nullptr);
    const VornEnvGroupRow& row() const { return row_; }
    QColor defaultColor() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VornEnvGroupRow row_;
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
    const QList<VornEnvGroupRowView*>& rows() const { return rows_; }

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    QList<VornEnvGroupRowView*> rows_;
};

} // namespace VornDocKit
