#pragma once
// The fourth step: the guitar and pickup, the passage with its chart and the record button, the takes
// with their keeper, and takes of another capture to borrow.
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepViews.h"

#include <utility>
#include <vector>

class QVBoxLayout;

namespace OxbaneStudio {

class CaptureBusyRow;
class CaptureField;
class CaptureListenButton;
class CaptureNote;
class CapturePanel;
class CapturePassageChart;
class StudioButton;
class StudioPicker;
class StudioText;

// The pickup positions the step offers: value and label.
using PickupPositions = std::vector<std::pair<QString, QString>>;
const PickupPositions& capturePickupPositions();

// "The passage — 23 bars at 92 BPM, 60 s".
QString dryPassageTitle(const RuruvavOzed::CapturePassage& passage);
// "peak -3.1 dBFS", or "peak silence".
QString takePeakText(double peakDBFS);

class CreatePedalDryStep : public CaptureStepView {
public:
    CreatePedalDryStep(CaptureSession& session, PickupPositions positions, QWidget* parent = nullptr);
    void refresh() override;

private:
    void rebuildTakes();
    void rebuildLenders();

    PickupPositions positions_;
    CapturePanel* guitar_;
    CaptureField* guitarName_;
    StudioPicker* pickup_;
    CaptureNote* plugNote_;
    CapturePanel* passage_;
    CapturePassageChart* chart_;
    CaptureBusyRow* busyRow_;
    QWidget* recordRow_;
    StudioButton* record_;
    QVBoxLayout* takeRows_;
    std::string takesShown_;
    std::vector<CaptureListenButton*> listens_;
    std::vector<QWidget*> keeperChips_;
    CaptureNote* takesNote_;
    StudioText* noTake_;
    QWidget* lending_;
    QVBoxLayout* lenderRows_;
    std::string lendersShown_;
    std::vector<StudioButton*> borrowButtons_;
};

} // namespace OxbaneStudio
