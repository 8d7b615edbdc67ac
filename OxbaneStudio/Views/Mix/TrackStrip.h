#pragma once
// One track's channel strip in the mixer: number and source, name, board chip and EQ, pan, the two
// sends, the level fader with its meter (an Alt-drag while playing writes a level ride), the level
// readout, mute and solo. Every edit goes through the song binding without an undo step.
#include "OxbaneStudio/Views/Mix/MixText.h"
#include "RuruvavOzed/Song/Track.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace OxbaneStudio {

class AppModel;
class Dial;
class SourceIcon;
class LiveState;
class StudioFader;
class StudioText;
class ToggleChip;
class VMeter;

class TrackStrip : public StripGround {
public:
    static constexpr int width = 100;

    TrackStrip(AppModel& model, LiveState& live, std::int64_t id, int index, QWidget* parent = nullptr);

    // The track the strip shows: the open song's with the strip's id, else an empty placeholder.
    RuruvavOzed::Track track() const;
    // The level the track's level ride plays at the playhead, while one plays.
    std::optional<double> shadow() const;
    static QString readout(double level, std::optional<double> shadow);

    StudioFader* fader() const { return fader_; }
    VMeter* meter() const { return meter_; }
    StudioText* readoutText() const { return readout_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paletteChanged() override { follow(); }

private:
    void write(const std::function<void(RuruvavOzed::Track&)>& change);
    void follow();
    void nameControls(const RuruvavOzed::Track& t);
    void followLive();

    AppModel& model_;
    LiveState& live_;
    std::int64_t id_;
    int index_;
    StudioText* number_;
    SourceIcon* icon_;
    StudioText* name_;
    Dial* pan_;
    Dial* room_;
    Dial* plate_;
    StudioFader* fader_;
    VMeter* meter_;
    StudioText* readout_;
    ToggleChip* mute_;
    ToggleChip* solo_;
};

}  // namespace OxbaneStudio
