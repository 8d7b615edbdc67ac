#pragma once
// The mixer's small texts and the pieces its strips share: the level readout, the two-line note, the
// strip ground and the meter pair.
#include "OxbaneStudio/Views/Controls/Ground.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"
#include "Platform/ViewKit/AccessibleControl.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace OxbaneStudio {

class StudioFader;
class VMeter;

namespace MixText {
// "+3.5 dB" for a linear gain above 0, else "−∞".
QString levelText(double level);
// "M −14.2  S −15.0  I —": the momentary, short-term and integrated loudness.
QString loudnessText(const std::vector<float>& loudness);
// "−3.2" while a bus on the sum reduces, else "0".
QString reductionText(bool on, float reduction);
// The largest peak in dB without its unit ("0", "−6", "+0.4"), "−∞" for silence.
QString peakText(const std::vector<float>& peaks);
// The entry at `index`, 0 when the list is shorter.
float entry(const std::vector<float>& list, std::size_t index);
}  // namespace MixText

// A strip's column: it paints its ground in a palette colour at an opacity and takes a click as a
// touch when asked to. A strip given an accessible name ("Room return strip") is a group by that
// name, which a reader says as the keyboard enters it: its knobs and fader are named alike in every
// strip ("Decay", "Glue", "Level"), and a group with no role of its own reads as a filler, which a
// reader never says. A strip without a name (a track's, whose controls name their track) is a group
// that says nothing.
class StripGround : public QWidget, public FlatGround, public Platform::ViewKit::AccessibleControl {
public:
    StripGround(QColor StudioPalette::*role, double opacity, QWidget* parent = nullptr);
    void setGround(QColor StudioPalette::*role, double opacity);
    QColor flatColour() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return accessibleName(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    // The palette above changed: colours taken from it are taken again.
    virtual void paletteChanged() {}

private:
    QColor StudioPalette::*role_;
    double opacity_;
};

// A strip's fader and meter side by side at the bottom, taking the height the strip leaves free.
QWidget* faderRow(StudioFader* fader, VMeter* meter);

// Two vertical meters 3 points apart: the left and right peak of a bus.
class MeterPair : public QWidget, public FlatGround {
public:
    explicit MeterPair(QWidget* parent = nullptr);
    QColor flatColour() const override { return Qt::transparent; }
    void setLevels(const std::vector<float>& peaks);
    VMeter* left() const { return left_; }
    VMeter* right() const { return right_; }

private:
    VMeter* left_;
    VMeter* right_;
};

}  // namespace OxbaneStudio
