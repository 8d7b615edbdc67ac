#pragma once
// The Create-pedal window during a sitting: the prompt of the night's phase, its progress, the panel
// of the moment, the pedals so far, the session's message, and the night's footer.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"

#include <QWidget>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QStackedLayout;
class QVBoxLayout;

namespace OxbaneStudio {

class CaptureLevelScale;
class CaptureNote;
class CapturePanel;
class CapturePassageChart;
class CaptureProgressBar;
class LevelBar;
class SittingNamingList;
class StudioButton;
class StudioText;
class WrappedText;

// The word for a probed return level: "silence", "a cable", "faint", "a pedal"; empty without a listener.
QString sittingHeard(const CaptureSession& session, double dbfs);
// A pedal's status on the "Tonight" panel.
QString sittingVerdict(const RuruvavOzed::SittingPedal& pedal);
// "Part 2 of 3", or empty with fewer than two parts.
QString sittingPartText(std::pair<int, int> part);

class CreatePedalSittingView : public QWidget {
public:
    explicit CreatePedalSittingView(CaptureSession& session, QWidget* parent = nullptr);
    void refresh();
    SittingNamingList* namingList() const { return naming_; }

private:
    void rebuildTonight();
    QWidget* moment(RuruvavOzed::Sitting::Phase::Kind kind) const;

    CaptureSession& session_;
    WrappedText* title_;
    CaptureProgressBar* progress_;
    std::map<RuruvavOzed::Sitting::Phase::Kind, QWidget*> moments_;
    CaptureLevelScale* scale_;
    StudioText* calibrationReadout_;
    CaptureNote* chainNote_;
    CapturePassageChart* chart_;
    LevelBar* passLevel_;
    CaptureNote* guitarNote_;
    StudioText* partText_;
    LevelBar* runLevel_;
    LevelBar* loopLevel_;
    StudioText* fitStep_;
    std::vector<StudioText*> probeReadouts_;
    std::vector<StudioText*> heardWords_;
    QVBoxLayout* namingHolder_;
    SittingNamingList* naming_ = nullptr;
    CapturePanel* tonight_;
    QVBoxLayout* tonightRows_;
    std::string tonightShown_;
    WrappedText* message_;
    StudioText* nightID_;
    StudioButton* reveal_;
    StudioButton* redo_;
    StudioButton* end_;
    StudioButton* back_;
};

} // namespace OxbaneStudio
