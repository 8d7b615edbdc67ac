#pragma once
// The sixth step: the bypassed pass every capture needs, with its loop check, and the optional truth
// set of the guitar straight into the pedal.
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepViews.h"

namespace OxbaneStudio {

class CaptureBusyRow;
class CaptureCheck;
class CaptureListenButton;
class CapturePassageChart;
class CapturePatchPicture;
class CaptureRunRow;
class CaptureSymbol;
class StudioButton;
class StudioText;
class WrappedText;

// "Drive 5 · Tone 7 · Level 3", or "as you like it" for a pedal without knob names.
QString truthRestText(const RuruvavOzed::CapturePedal& pedal);
// "1 · In 1": the chain's return input counted from 1 with its name.
QString truthInputLabel(const RuruvavOzed::CaptureChain& chain);

class CreatePedalTruthStep : public CaptureStepView {
public:
    explicit CreatePedalTruthStep(CaptureSession& session, QWidget* parent = nullptr);
    void refresh() override;

private:
    QWidget* content_;
    WrappedText* bypassText_;
    CaptureRunRow* bypassRow_ = nullptr;
    QWidget* bypassRowHolder_;
    CaptureCheck* loop_;
    CaptureBusyRow* bypassBusy_;
    QWidget* bypassRecord_;
    StudioButton* recordBypass_;
    WrappedText* bypassTime_;
    CapturePatchPicture* patch_;
    WrappedText* restText_;
    CapturePassageChart* chart_;
    CaptureBusyRow* truthBusy_;
    QWidget* truthRecord_;
    StudioButton* recordTruth_;
    CaptureSymbol* truthMark_;
    StudioText* truthDone_;
    CaptureListenButton* truthListen_;
};

} // namespace OxbaneStudio
