#pragma once
// The third step: what to do before pressing Calibrate, the returned tone live on the level scale,
// and the three readings of the last calibration.
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepViews.h"

namespace OxbaneStudio {

class CaptureCheck;
class CaptureLevelScale;
class CaptureNote;
class StudioButton;
class StudioText;
class WrappedText;

// The level the step shows: the live return while busy, else the stored tone level.
std::optional<double> calibrateShownLevel(const CaptureSession& session);

// One reading: its value text (none: not measured) and its judgement (none: not judged).
struct CaptureReading {
    std::optional<QString> value;
    std::optional<bool> ok;
    bool operator==(const CaptureReading&) const = default;
};
CaptureReading toneReading(const CaptureSession& session);
CaptureReading roundTripReading(const CaptureSession& session);
CaptureReading headroomReading(const CaptureSession& session);

class CreatePedalCalibrateStep : public CaptureStepView {
public:
    explicit CreatePedalCalibrateStep(CaptureSession& session, QWidget* parent = nullptr);
    void refresh() override;

private:
    WrappedText* third_;
    CaptureLevelScale* scale_;
    StudioButton* calibrate_;
    StudioText* readout_;
    WrappedText* stopHint_;
    CaptureCheck* tone_;
    CaptureCheck* roundTrip_;
    CaptureCheck* headroom_;
    CaptureNote* storedNote_;
};

} // namespace OxbaneStudio
