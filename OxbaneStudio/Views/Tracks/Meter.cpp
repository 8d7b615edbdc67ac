#include "OxbaneStudio/Views/Tracks/Meter.h"

#include "OxbaneStudio/Model/Controller/LiveState.h"

namespace OxbaneStudio {

Meter::Meter(LiveState& live, int index, QWidget* parent) : LevelBar(parent), live_(live), index_(index)
{
    setObjectName(QStringLiteral("TrackMeter"));
    setFixedSize(40, 8);
    connect(&live_, &LiveState::changed, this, [this] { setLevel(levelOf(live_, index_)); });
    setLevel(levelOf(live_, index_));
}

float Meter::levelOf(const LiveState& live, int index)
{
    return index >= 0 && size_t(index) < live.meters.size() ? live.meters[size_t(index)] : 0.0f;
}

}  // namespace OxbaneStudio
