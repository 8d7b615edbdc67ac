#pragma once
// The metric tile: an upper-cased caption over the figure and its unit, a trend chip that prints the
// authored trend in the colour of its direction, and a thin gauge when a ceiling was authored. The tile
// is read as one element: caption, figure, unit, chip and gauge in that order.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Metric/VornMetricStyle.h"
#include "VornDocKit/Primitives/VornDocKeptLabel.h"

#include <QWidget>

#include <optional>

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

    // The upper-cased caption as drawn.
    QString captionText() const { return props_.label.toUpper(); }
    // Where the caption, the figure and unit line, the chip and the gauge lie at the tile's width (the
    // chip's and the gauge's empty when the style shows none).
    QRect captionRect() const { return laidOut().caption; }
    QRect valueRect() const { return laidOut().value; }
    QRect chipRect() const { return laidOut().chip; }
    QRect gaugeRect() const { return laidOut().gauge; }
    // The gauge's filled width at its current size.
    double gaugeFillWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The tile's parts at a width: its height does not depend on the width, only where they lie across.
    struct Parts {
        QRect caption, value, chip, gauge;
        int height = 0;
    };
    Parts layOut(int width) const;
    Parts laidOut() const { return layOut(width()); }
    void refresh();

    Props props_;
    VornMetricStyle style_;
    VornDocKeptLabel caption_;
    int captionHeight_ = 0;
};

} // namespace VornDocKit
