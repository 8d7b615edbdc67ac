#pragma once
// The "EQ" chip of a track row: lit while the track's EQ is on and shapes the sound; pressing it opens
// the track's EQ popover under it.
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "RuruvavOzed/Song/Track.h"

#include <functional>

namespace OxbaneStudio {

class AppModel;

class TrackEQButton : public ToggleChip {
public:
    TrackEQButton(AppModel& model, RuruvavOzed::Track track, QWidget* parent = nullptr);
    void setTrack(RuruvavOzed::Track track);
    // True when the open song gives the track an EQ that is on and not flat.
    static bool active(const AppModel& model, std::int64_t track);
    bool isOpen() const { return open_; }
    // Shows the popover for the track; until one is given, pressing the chip opens nothing.
    void setPresenter(std::function<void(TrackEQButton&)> present) { present_ = std::move(present); }
    // The popover went away: the chip follows the song again.
    void closed();

private:
    void follow();

    AppModel& model_;
    RuruvavOzed::Track track_;
    bool open_ = false;
    std::function<void(TrackEQButton&)> present_;
};

}  // namespace OxbaneStudio
