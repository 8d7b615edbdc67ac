#pragma once
// The size class of a subtree: set outright, or measured from the laid-out width of the widget a host
// chooses. The measured class flips exactly at the thresholds, both ways, on every change of width, with
// no hysteresis and no delay; it is mobile until the first layout.
#include "VornDocKit/Renderer/SizeClass.h"

#include <QObject>

class QWidget;

namespace VornDocKit {

// Sets the size class `widget` and everything below it see.
void setVornDocSizeClass(QWidget* widget, VornDocSizeClass sizeClass);

class VornDocMeasuredSizeClass : public QObject {
public:
    // Measures `widget` from now on (the measurer lives as long as the widget) and returns the measurer.
    static VornDocMeasuredSizeClass* apply(QWidget* widget);

    VornDocSizeClass current() const { return current_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit VornDocMeasuredSizeClass(QWidget* widget);

    QWidget* widget_;
    VornDocSizeClass current_ = VornDocSizeClass::mobile;
};

} // namespace VornDocKit
