#pragma once
// The fifth step: the pedal drawn with the knobs as the run at hand wants them, what to set and what
// plays, the record button, the tally of the grid and every recorded run with its row.
#include "OxbaneStudio/Views/CreatePedal/Window/CaptureStepViews.h"

#include <optional>
#include <set>
#include <vector>

class QVBoxLayout;

namespace OxbaneStudio {

class CaptureBusyRow;
class CaptureNote;
class CapturePanel;
class CapturePedalDrawing;
class CaptureProgressBar;
class CaptureRunRow;
class StudioButton;
class StudioText;
class WrappedText;
struct CaptureSweep;

// The sentence that tells the player what to set and what the run plays.
QString gridInstruction(const RuruvavOzed::CaptureRun& run, const RuruvavOzed::CaptureState& state, const RuruvavOzed::CapturePlan& plan);
// The knobs to ring: those that differ from the last recorded settings, or every gridded knob.
std::set<int> gridMoved(const RuruvavOzed::CaptureRun& run, const RuruvavOzed::CapturePedal& pedal,
                        const std::optional<std::vector<int>>& lastSettings);
// The drawing's sweep for a run: its knob, turned by `progress` while recording and at 0 otherwise.
std::optional<CaptureSweep> gridSweep(const std::optional<RuruvavOzed::CaptureRun>& run, bool recording, double progress);

class CreatePedalGridStep : public CaptureStepView {
public:
    explicit CreatePedalGridStep(CaptureSession& session, QWidget* parent = nullptr);
    void refresh() override;

private:
    void rebuildRecorded(const std::vector<RuruvavOzed::CaptureRun>& recorded);

    CapturePedalDrawing* drawing_;
    CapturePanel* runPanel_;
    WrappedText* instruction_;
    CaptureBusyRow* busyRow_;
    QWidget* recordRow_;
    StudioButton* record_;
    WrappedText* playsFor_;
    CaptureNote* stopNote_;
    CapturePanel* donePanel_;
    WrappedText* doneText_;
    CaptureProgressBar* progress_;
    StudioText* tally_;
    CapturePanel* recordedPanel_;
    QVBoxLayout* recordedRows_;
    std::vector<std::string> recordedShown_;
    std::vector<CaptureRunRow*> rows_;
};

} // namespace OxbaneStudio
