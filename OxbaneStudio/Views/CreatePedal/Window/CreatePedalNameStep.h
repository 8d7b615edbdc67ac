#pragma once
// The first step: the form that describes the hardware pedal (name, family, paint, who plays, up to
// six knobs with the gridded ones and the rest positions, the grid size) beside a live drawing of it;
// while no capture is open, unfinished captures to pick up and the offer of a sitting.
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepViews.h"

#include <array>
#include <vector>

namespace OxbaneStudio {

class CaptureChoice;
class CaptureField;
class CaptureKindPanel;
class CaptureNote;
class CapturePanel;
class CapturePedalDrawing;
class CreatePedalSittingPanel;
class StudioPicker;
class StudioStepper;
class StudioText;
class ToggleChip;
class WrappedText;

// "Standard · 3 of 28 runs recorded".
QString captureProgressLine(const RuruvavOzed::CaptureState& state);
// "Fuzz Face: 28 runs with the bypassed pass · about 36 min of playing and knob-setting".
QString captureEstimateLine(const RuruvavOzed::CapturePedal& draft, RuruvavOzed::CaptureGridSize size);
// Whether any typed knob name is only a number ("7", "3.5").
bool anyKnobIsANumber(const std::array<std::string, 6>& names);

class CreatePedalNameStep : public CaptureStepView {
public:
    explicit CreatePedalNameStep(CaptureSession& session, QWidget* parent = nullptr);
    void refresh() override;

private:
    void rebuildPickUp();

    CapturePanel* pickUp_;
    std::vector<std::string> pickUpShown_;
    bool pickUpBuilt_ = false;
    CreatePedalSittingPanel* sittingPanel_;
    CaptureField* name_;
    StudioPicker* family_;
    StudioPicker* paint_;
    CaptureField* who_;
    CapturePanel* knobs_;
    std::array<CaptureField*, 6> knobNames_{};
    std::array<ToggleChip*, 6> chips_{};
    std::array<StudioStepper*, 6> rests_{};
    WrappedText* numberWarning_;
    CapturePanel* grid_;
    std::vector<CaptureChoice*> sizes_;
    StudioText* estimate_;
    CaptureNote* lockNote_;
    CapturePedalDrawing* drawing_;
};

} // namespace OxbaneStudio
