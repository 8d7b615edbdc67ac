#pragma once
// What the studio's rotary controls share: a disc with a thin outline and a pointer sweeping 270°,
// turned by dragging right or up (80 points for one unit of the control's scale), reset by a
// double-click, presented to screen readers as a slider. Dial, PanKnob and SendKnob fill in the rest.
#include "Platform/ViewKit/AccessibleControl.h"

#include <QWidget>
#include <optional>

namespace OxbaneStudio {

class Knob : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    double value() const { return value_; }
    void setValue(double value);

    // The pointer's angle in degrees, clockwise from straight up, and its colour.
    virtual double pointerAngle() const = 0;
    QColor pointerColour() const;
    virtual QString toolTipText() const = 0;

    double accessibleCurrent() const override { return value_; }
    void setAccessibleCurrent(double value) override { write(value); }

signals:
    void valueEdited(double value);

protected:
    explicit Knob(QWidget* parent);

    // The value drawn and started from: the bound value clamped into the control's range.
    virtual double shown() const = 0;
    // The value a drag of d points (right minus down) from `start` writes.
    virtual double turned(double start, double d) const = 0;
    virtual double resetValue() const = 0;
    virtual bool atNeutral() const = 0;
    // The knob's square within the widget, and the pointer's length and lift.
    virtual QRectF knobRect() const = 0;
    virtual double pointerLength() const = 0;
    virtual double pointerLift() const = 0;

    void paintKnob(QPainter& painter) const;
    void write(double value);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

    double value_ = 0;

private:
    std::optional<double> dragStart_;
    std::optional<QPointF> pressAt_;
};

// A track's pan, −1 (left) … 1 (right); 16 × 16 points.
class PanKnob : public Knob {
public:
    explicit PanKnob(QWidget* parent = nullptr);
    double pointerAngle() const override;
    QString toolTipText() const override;
    QString accessibleLabel() const override { return QStringLiteral("Pan"); }
    QString accessibleValueText() const override;
    double accessibleMinimum() const override { return -1; }
    double accessibleMaximum() const override { return 1; }
    double accessibleNumberAt(double position) const override;

protected:
    double shown() const override;
    double turned(double start, double d) const override;
    double resetValue() const override { return 0; }
    bool atNeutral() const override { return shown() == 0; }
    QRectF knobRect() const override { return QRectF(0, 0, 16, 16); }
    double pointerLength() const override { return 6; }
    double pointerLift() const override { return 3.5; }
};

// A send level, 0 … 1, named after what it sends to; 16 × 16 points.
class SendKnob : public Knob {
public:
    explicit SendKnob(const QString& name, QWidget* parent = nullptr);
    double pointerAngle() const override;
    QString toolTipText() const override;
    QString accessibleLabel() const override { return name_ + QStringLiteral(" send"); }
    QString accessibleValueText() const override;
    double accessibleMinimum() const override { return 0; }
    double accessibleMaximum() const override { return 1; }
    double accessibleNumberAt(double position) const override;

protected:
    double shown() const override;
    double turned(double start, double d) const override;
    double resetValue() const override { return 0; }
    bool atNeutral() const override { return shown() == 0; }
    QRectF knobRect() const override { return QRectF(0, 0, 16, 16); }
    double pointerLength() const override { return 6; }
    double pointerLift() const override { return 3.5; }

private:
    QString name_;
};

}  // namespace OxbaneStudio
