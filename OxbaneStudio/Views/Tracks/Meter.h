#pragma once
// A track row's level bar: the track's live peak from the controller's tick, on the studio's one meter
// scale. It repaints only when the track's level changed.
#include "OxbaneStudio/Views/Controls/VMeter.h"

namespace OxbaneStudio {

class LiveState;

class Meter : public LevelBar {
public:
    Meter(LiveState& live, int index, QWidget* parent = nullptr);
    int index() const { return index_; }
    // The level of row `index` in the live meters; 0 for a row the list does not hold.
    static float levelOf(const LiveState& live, int index);

private:
    LiveState& live_;
    int index_;
};

}  // namespace OxbaneStudio
