#pragma once
// The smoke-check card: "Smoke Checks", the script as a tinted chip and the count, over one row per
// check (the method pill tinted by the kind of request, the path in code type, the expected status at
// the trailing edge). It records checks and sends nothing: no request, no script, nothing to press.
// With neither a script nor a usable check it is the kit's placard.
#include "VornDocKit/Blocks/SmokeChecks/VornSmokeChecksStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

namespace VornDocKit {

class VornSmokeChecks;

// The checks, one painted line each (the method pill, the path cut in its middle when too long, the
// status at the trailing edge, on one first baseline), each line read as one element: ten thousand
// checks are one widget that measures every text once and draws only the lines in view.
class VornSmokeCheckRows final : public VornDocPaintedView {
public:
    VornSmokeCheckRows(QList<VornSmokeChecksRow> rows, const VornSmokeChecks* card, QWidget* parent = nullptr);

    const QList<VornSmokeChecksRow>& rows() const { return rows_; }
    // Where check `index` draws at the present width: its line and its pill.
    QRectF lineRect(qsizetype index) const;
    QRectF pillRect(qsizetype index) const;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override;
    int leastWidth() const override;

private:
    // Measured once: the fonts are fixed.
    struct Widths {
        double method = 0;
        double path = 0;
        double status = 0;
    };

    class Layout;

    // Check `index`'s pill on its `line`.
    QRectF pillIn(const QRectF& line, qsizetype index) const;

    QList<VornSmokeChecksRow> rows_;
    QList<Widths> widths_;
    const VornSmokeChecks* card_;
    double baseline_ = 0;
    // From a line's top to its pill's.
    double pillTop_ = 0;
    double pillHeight_ = 0;
    double lineHeight_ = 0;
};

class VornSmokeChecks : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> script;
        QList<VornSmokeCheck> checks;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornSmokeChecks(Props props, QWidget* parent = nullptr);
    explicit VornSmokeChecks(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornSmokeChecksStyle style() const { return VornSmokeChecksStyle::resolve(props_.script, props_.checks); }

    VornDocCardHead* head() const { return head_; }
    const VornDocCardHead::Part* scriptChip() const { return head_ ? head_->part(QStringLiteral("smoke.script")) : nullptr; }
    // The checks' lines, absent when no check is usable.
    VornSmokeCheckRows* rows() const { return rows_; }
    // The tone colours as drawn here.
    QColor methodColor(VornSmokeMethodTone tone) const;
    QColor statusColor(VornSmokeStatusTone tone) const;

private:
    void refresh();

    Props props_;
    VornDocCardHead* head_ = nullptr;
    VornSmokeCheckRows* rows_ = nullptr;
};

}  // namespace VornDocKit
