#pragma once
// The second step: the interface, its rate, the send, return and click channels, the wiring mode, a
// short tone to prove the patch, and the patch drawn as it has to be plugged.
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepViews.h"

namespace OxbaneStudio {

class CaptureChoice;
class CaptureNote;
class CapturePanel;
class CapturePatchPicture;
class CaptureSymbol;
class StudioButton;
class StudioPicker;
class StudioText;
class WrappedText;

// The rate picker's options: the chosen interface's rates, or the session's rate alone without one.
std::vector<int> wireRateOptions(const CaptureSession& session);

class CreatePedalWireStep : public CaptureStepView {
public:
    explicit CreatePedalWireStep(CaptureSession& session, QWidget* parent = nullptr);
    void refresh() override;

private:
    StudioText* noDevice_;
    QWidget* deviceRows_;
    StudioPicker* device_;
    StudioPicker* rate_;
    StudioText* rateLock_;
    WrappedText* rateHint_;
    StudioPicker* send_;
    StudioPicker* return_;
    StudioPicker* monitor_;
    CaptureNote* clickNote_;
    WrappedText* clickWarning_;
    StudioButton* checkSend_;
    WrappedText* sendHint_;
    CaptureSymbol* sendMark_;
    StudioText* sendResult_;
    std::vector<CaptureChoice*> modes_;
    CapturePanel* patchPanel_;
    CapturePatchPicture* patch_;
};

} // namespace OxbaneStudio
