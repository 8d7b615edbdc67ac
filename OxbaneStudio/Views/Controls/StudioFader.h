#pragma once
// The vertical gain fader: 24 points wide, as tall as it is given. A drag anywhere edits the value one
// to one with the thumb; a double-click returns it to its rest value; with a ride callback, an Alt-drag
// hands each value to the owner instead of writing it.
#include "Platform/ViewKit/AccessibleControl.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace OxbaneStudio {

class StudioFader : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    explicit StudioFader(QWidget* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);
    void setRange(double lower, double upper);
    double lower() const { return lower_; }
    double upper() const { return upper_; }
    void setRest(double rest);
    void setText(std::function<QString(double)> text);
    void setShadow(std::optional<double> shadow);
    void setOnRide(std::function<void(double)> onRide);
    void setOnRideEnd(std::function<void()> onRideEnd);

    // "1.5" → "+3.5 dB", 0 and below → "−∞".
    static QString gainText(double value);
    // The decibels gainText says: "+3.5 dB" is 3.5, "−∞" minus infinity.
    static double gainNumber(double value);
    QString toolTipText() const;

    // Where each part lies, in the fader's own coordinates.
    struct Metrics {
        double travel;
        QRectF groove, fill, restTick, thumb;
        std::optional<QRectF> shadow;
    };
    Metrics metrics() const;

    QString accessibleLabel() const override { return QStringLiteral("Level"); }
    QString accessibleValueText() const override;
    double accessibleMinimum() const override { return lower_; }
    double accessibleMaximum() const override { return upper_; }
    double accessibleCurrent() const override { return value_; }
    double accessibleNumberAt(double position) const override;
    void setAccessibleCurrent(double value) override { write(value); }

signals:
    // The fader wrote a new value (an edit by the user).
    void valueEdited(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    double clamped() const;
    void dragTo(double dy, bool altHeld);
    void endDrag();
    void write(double value);

    double value_ = 1, lower_ = 0, upper_ = 1.5, rest_ = 1;
    std::function<QString(double)> text_;
    std::optional<double> shadow_;
    std::function<void(double)> onRide_;
    std::function<void()> onRideEnd_;
    std::optional<double> dragStart_;
    bool riding_ = false;
    double pressY_ = 0;
};

}  // namespace OxbaneStudio
