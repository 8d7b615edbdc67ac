#pragma once
// Accessibility for hand-drawn controls: a widget that also derives from AccessibleControl is presented
// to screen readers as a standard control (a slider by default) with a label, a value text and a range.
#include <QAccessible>
#include <QString>

namespace Platform::ViewKit {

class AccessibleControl {
public:
    virtual ~AccessibleControl() = default;
    virtual QAccessible::Role accessibleRole() const { return QAccessible::Slider; }
    virtual QString accessibleLabel() const = 0;
    virtual QString accessibleValueText() const { return {}; }
    virtual double accessibleMinimum() const { return 0; }
    virtual double accessibleMaximum() const { return 1; }
    virtual double accessibleCurrent() const { return 0; }
    // Called by assistive technologies that set the value.
    virtual void setAccessibleCurrent(double) {}
    virtual bool accessibleHidden() const { return false; }
    // A card that reads as one element: its child widgets are drawn but not presented.
    virtual bool accessibleChildrenHidden() const { return false; }
    // A toggle that is switched on (a lit segment, a toggled toolbar button) reads as selected.
    virtual bool accessibleSelected() const { return false; }

    // Installs the accessibility factory once; controls call it from their constructors.
    static void install();
};

}  // namespace Platform::ViewKit
