#pragma once
// The metric tile: an upper-cased caption over the figure and its unit, a trend chip that prints the
// authored trend in the colour of its direction, and a thin gauge when a ceiling was authored. The tile
// is read as one element: caption, figure, unit, chip and gauge in that order.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Metric/VornMetricStyle.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace VornDocKit {

class VornMetric : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QString label;
        QString value;
        std::optional<QString> trend;
        std::optional<QString> unit;
        std::optional<QString> minimum;
        std::optional<QString> maximum;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornMetric(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornMetricStyle style() const;

    QLabel* caption() const { return caption_; }
    // The figure and unit line, the chip and the gauge (hidden when the style shows none).
    QWidget* valueLine() const { return valueLine_; }
    QWidget* trendChip() const { return chip_; }
    QWidget* gauge() const { return gauge_; }
    // The gauge's filled width at its current size.
    double gaugeFillWidth() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    QLabel* caption_;
    QWidget* valueLine_;
    QWidget* chip_;
    QWidget* gauge_;
};

} // namespace VornDocKit
