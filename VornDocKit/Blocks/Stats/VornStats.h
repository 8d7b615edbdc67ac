#pragma once
// The stat row: big figures, each with its caption beneath, tinted by an authored colour word (the
// theme's accent for none), in as many columns of at least 120 pt as fit, wrapping onto more rows in a
// narrow place. No items draw nothing and take no space.
#include "VornDocKit/Blocks/Stats/VornStatsStyle.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"

#include <QList>

namespace VornDocKit {

class VornDocAdaptiveGrid;

class VornStats : public VornDocCollapsingView {
    Q_OBJECT
public:
    struct Props {
        QList<VornStatItem> items;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornStats(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const QList<VornStatItem>& items() const { return items_; }
    VornStatsStyle style() const { return VornStatsStyle::resolve(static_cast<int>(items_.size())); }
    VornDocAdaptiveGrid* grid() const { return grid_; }
    // The colour the item's value is drawn in here.
    QColor valueColor(const VornStatItem& item) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool drawsNothing() const override { return items_.isEmpty(); }

private:
    void refresh();

    QList<VornStatItem> items_;
    VornDocAdaptiveGrid* grid_;
};

} // namespace VornDocKit
