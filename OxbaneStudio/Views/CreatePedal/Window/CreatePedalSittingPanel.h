#pragma once
// The offer, on the name step, to capture a row of pedals in one sitting: what happens, the
// interface with its send and return, and the button that starts it.
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"

namespace OxbaneStudio {

class CaptureSession;
class StudioPicker;
class StudioText;

class CreatePedalSittingPanel : public CapturePanel {
public:
    explicit CreatePedalSittingPanel(CaptureSession& session, QWidget* parent = nullptr);
    void refresh();

private:
    CaptureSession& session_;
    StudioText* noDevice_;
    QWidget* pickers_;
    StudioPicker* device_;
    StudioPicker* send_;
    StudioPicker* return_;
    StudioButton* start_;
};

} // namespace OxbaneStudio
