#pragma once
// The last step: what the capture becomes, the check of its folder, the folder itself, a listen
// button for every recorded sound, and the way onto the FX board: put on the board, made playable.
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepViews.h"

#include <QPointer>

class QLabel;
class QVBoxLayout;

namespace OxbaneStudio {

class CaptureCheck;
class CaptureKindPanel;
class CaptureListenButton;
class CaptureNote;
class CaptureSymbol;
class EffectsRack;
class StudioButton;
class StudioText;
class WrappedText;

// "3 things to look at:".
QString resultCountLine(size_t problems);
// "27 runs · 2 dry takes · the truth set · 48 kHz, 24-bit · round trip 312 samples".
QString resultSummaryLine(const RuruvavOzed::CaptureState& state);
// "captures only · direct".
QString resultCardLabel(RuruvavOzed::CaptureMode mode);
// The registry's pedal that holds this capture, found by the capture folder's name.
std::optional<RuruvavOzed::Pedal> resultBoardPedal(const RuruvavOzed::EffectsRegistry& registry, const RuruvavOzed::CaptureState& state);

class CreatePedalResultStep : public CaptureStepView {
public:
    CreatePedalResultStep(CaptureSession& session, QPointer<EffectsRack> host, QWidget* parent = nullptr);
    void refresh() override;

private:
    void rebuildProblems();
    void rebuildListen();

    QPointer<EffectsRack> host_;
    QWidget* content_;
    CaptureKindPanel* kind_;
    StudioText* checking_;
    CaptureCheck* clean_;
    StudioText* count_;
    QVBoxLayout* problemRows_;
    std::string problemsShown_;
    CaptureNote* problemNote_;
    StudioButton* checkAgain_;
    QLabel* path_;
    StudioText* summary_;
    QVBoxLayout* listenRows_;
    std::string listenShown_;
    std::vector<CaptureListenButton*> listens_;
    QWidget* unregistered_;
    WrappedText* cardText_;
    StudioButton* putOnBoard_;
    QWidget* registered_;
    StudioText* onBoard_;
    StudioText* fitting_;
    QWidget* plays_;
    QWidget* makePlayableBox_;
    StudioButton* makePlayable_;
    StudioButton* report_;
};

} // namespace OxbaneStudio
