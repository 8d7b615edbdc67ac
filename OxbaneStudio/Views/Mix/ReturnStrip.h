#pragma once
// The strip of one reverb return: its title, the space pedal heard on it, the pedal's four knobs, the
// return level fader with its meter and the level readout. Edits go through the song binding.
#include "OxbaneStudio/Views/Mix/MixText.h"
#include "RuruvavOzed/Song/ReturnBus.h"

#include <array>

namespace OxbaneStudio {

class AppModel;
class Dial;
class LiveState;
class StudioFader;
class StudioText;
class VMeter;

class ReturnStrip : public StripGround {
public:
    static constexpr int width = 112;

    ReturnStrip(AppModel& model, LiveState& live, RuruvavOzed::ReturnKind kind, int index, QWidget* parent = nullptr);

    // The open song's bus of the kind, else a resting placeholder.
    RuruvavOzed::ReturnBus bus() const;
    // Knob i of a bus: its stored value, else the kind's resting one.
    static double knob(const RuruvavOzed::ReturnBus& bus, int i);
    // The bus with knob i set to v, the missing knobs filled with resting values first.
    static RuruvavOzed::ReturnBus withKnob(RuruvavOzed::ReturnBus bus, int i, double v);

    Dial* knobDial(int i) const { return knobs_[std::size_t(i)]; }
    StudioFader* fader() const { return fader_; }

private:
    void write(RuruvavOzed::ReturnBus bus);
    void follow();

    AppModel& model_;
    LiveState& live_;
    RuruvavOzed::ReturnKind kind_;
    int index_;
    std::array<Dial*, 4> knobs_{};
    StudioFader* fader_;
    VMeter* meter_;
    StudioText* readout_;
};

}  // namespace OxbaneStudio
