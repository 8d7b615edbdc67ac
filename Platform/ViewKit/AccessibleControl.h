#pragma once
// Accessibility for hand-drawn controls: a widget that also derives from AccessibleControl is presented
// to screen readers as a standard control (a slider by default) with a label, a value text and a range.
#include <QAccessible>
#include <QAccessibleWidget>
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
    // The number a slider's words say at `position` (a value on accessibleCurrent's scale), in the
    // words' own unit and rounded as they are: the decibels of "−6 dB", the hertz of "2.5 kilohertz",
    // the 20 of "20%", the 50 of "Pan: L 50" (below 0 to the left). A slider whose value has words
    // reads as this number to a reader, which says it after the words (Orca: "Level, track 1, −6 dB
    // slider −6"), and is set in it; it must rise with the position. By default the position itself.
    virtual double accessibleNumberAt(double position) const { return position; }
    virtual bool accessibleHidden() const { return false; }
    // A card that reads as one element: its child widgets are drawn but not presented.
    virtual bool accessibleChildrenHidden() const { return false; }
    // A toggle that is switched on (a lit segment, a toggled toolbar button) reads as selected.
    virtual bool accessibleSelected() const { return false; }
    // An on/off control reads as a toggle button, checkable, and checked (pressed) while on, as Qt's
    // checkable push button does; its owner tells each change with toggled().
    virtual bool accessibleCheckable() const { return false; }
    virtual bool accessibleChecked() const { return false; }
    // What a screen reader's or voice control's press does to a control that reads as one a click
    // works (a button, a check box, a tab, a link): what a click on it does. A button's click, else a
    // left click at the control's middle, which is where a person clicks it.
    virtual void accessiblePress();

    // Tells a listening screen reader that `control` was switched on or off, as it happens: a reader
    // keeps the state it last heard, so a change not told is a change not heard.
    static void toggled(QObject* control);

    // Tells a listening screen reader the new value of `control` (an AccessibleControl), whoever
    // changed it: a key, a drag, the song under it; the standard value event (QAccessibleValueChangeEvent)
    // does the same. A slider whose value has words (a fader's "−6 dB", "Pan: L 50") carries them in
    // its name, after its label and context ("Level, track 1, −6 dB"), and each change goes out as its
    // new name, once per new wording, in place of the value event: Qt's AT-SPI bridge (6.4) carries a
    // slider's number only (no value text), which a reader (Orca) says before anything else of a
    // change, a bare "1" for "+0.4 dB", while it says the new name of the control the keyboard stands
    // on, and says that name with the role as the keyboard lands there.
    static void valueChanged(QObject* control);
    // The name told after a slider's value event (see valueChanged).
    static void tellValueInName(AccessibleControl& control);

    // Tells a listening screen reader the name `object` reads now, as a name's change reaches it (see
    // valueChanged): for any widget whose name says its value ("More, Count-in, 3 bars"), after
    // QWidget::setAccessibleName, whose own telling Qt's bridge (6.4) sends without the name.
    static void renamed(QObject* object);

    // The name a reader reads: the label, then the context, then a slider's value in words, each
    // after a comma.
    QString spokenName() const;
    // The same for a control that is not one of these (a knob drawn in a 3D scene): "Decay, Plate, 5".
    static QString spokenName(const QString& label, const QString& context, const QString& value);

    // Installs the accessibility factory once; controls call it from their constructors.
    static void install();

    // Marks `readout` (a widget) as one that changes many times a second while the song plays: a
    // strip's level, the loudness, the playhead. A reader handles every change it is told, and a
    // change at each meter frame kept Orca so far behind that it said nothing of the keys pressed, so
    // its changes of name, value and description are told once it has held still for `settleTime`,
    // and at once as it takes the keyboard. A reader asking meanwhile reads it as it is now. A slider
    // (the scrubber) is renewed at most once a `settleTime` while it keeps changing, as a reader's
    // review of it reads what it was told last.
    //
    // Whether paced or not, a name, description or value set to what the reader was told last is not
    // told again, whoever set it (see the relay in the .cpp).
    static void pace(QObject* readout);
    static constexpr int settleTime = 1000;  // ms: longer than a beat at 60 BPM

    // Where the control stands, said after its label ("Pan, track 2 Guitar"): one of many alike (a
    // track's knobs) is known by it. A change is told as the control's new name (a track renamed), as a
    // reader keeps the name it last heard.
    void setAccessibleContext(const QString& context);
    const QString& accessibleContext() const { return context_; }

private:
    // Tells the name as it reads now, unless it was told so last.
    void tellName();

    QString context_;
    QString toldName_;
};

// The accessible face of a hand-drawn on/off button (a chip, a navigation square) that is a widget of
// its own kind: a two-state control, checkable, checked while on, and selected while on as well, which
// the studio's on/off buttons have always read as. Its owner tells each change with
// AccessibleControl::toggled().
//
// It reads as a check box, not as a checkable button: Qt's AT-SPI bridge (6.4) has no toggle-button
// role and drops the checkable state, so a checkable button reaches a screen reader as a plain push
// button whose off state is never said ("Arm, push button"). A check box is the one two-state role the
// bridge carries: the reader hears it off as it lands on it and each change as it comes ("Arm, check
// box, not checked", then "checked"), and Space and Return press it as they press a button.
// Voice control and switch access press it through its toggle (or press) action, as a click does.
class AccessibleToggle : public QAccessibleWidget {
public:
    explicit AccessibleToggle(QWidget* widget) : QAccessibleWidget(widget, QAccessible::CheckBox) {}
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;

protected:
    virtual bool isOn() const = 0;
};

}  // namespace Platform::ViewKit
