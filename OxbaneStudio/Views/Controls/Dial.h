#pragma once
// A general knob for a parameter: the knob (size × size) with its name under it in 9-point muted text.
// The value snaps to whole multiples of `step` and then stays inside the range.
#include "OxbaneStudio/Views/Controls/Knob.h"

#include <functional>

namespace OxbaneStudio {

class Dial : public Knob {
public:
    struct Setup {
        double lower = 0, upper = 1;
        QString name{};
        double rest = 0;
        std::optional<double> sweep{};  // value change per 80 points; none: the whole range
        double step = 0.01;
        double size = 20;
        std::function<QString(double)> text{};
        // The number `text` says of a value, which a reader is given beside it; none: the value to
        // a tenth, as the studio's knob and decibel texts write it.
        std::function<double(double)> number{};
    };
    explicit Dial(Setup setup, QWidget* parent = nullptr);

    double pointerAngle() const override;
    QString toolTipText() const override;
    QString accessibleLabel() const override { return setup_.name; }
    QString accessibleValueText() const override;
    double accessibleMinimum() const override { return setup_.lower; }
    double accessibleMaximum() const override { return setup_.upper; }
    double accessibleNumberAt(double position) const override;
    QSize sizeHint() const override;

protected:
    double shown() const override;
    double turned(double start, double d) const override;
    double resetValue() const override { return setup_.rest; }
    bool atNeutral() const override { return shown() == setup_.rest; }
    QRectF knobRect() const override;
    double pointerLength() const override { return 0.36 * setup_.size; }
    double pointerLift() const override { return 0.22 * setup_.size; }
    void paintEvent(QPaintEvent* event) override;

private:
    Setup setup_;
};

}  // namespace OxbaneStudio
