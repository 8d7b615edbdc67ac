/*
 * Sorts a probe reading into silence, cable, faint or pedal and tracks how long that class has
 * held. feed() has to take a reading before pedalHeard() or unplugged() can judge it.
 */
#include "RuruvavOzed/Sitting/SittingEar.h"

#include <cmath>

namespace RuruvavOzed {

SittingEar::Sound SittingEar::classify(double x, double calibration)
{
    if (x < silenceFloorDBFS)
        return Sound::silence;
    // Tested before the faint floor: with a calibration of -50, a reading of -50.5 is a cable, not
    // faint.
    if (std::fabs(x - calibration) <= cableBandDB)
        return Sound::cable;
    if (x < heardFloorDBFS)
        return Sound::faint;
    return Sound::pedal;
}

void SittingListener::reset()
{
    sound.reset();
    since.reset();
    lastLevel.reset();
    lastAt.reset();
}

void SittingListener::feed(double x, double at)
{
    const auto s = SittingEar::classify(x, calibration);
    // A pedal whose level jumps is another setting of the knobs: its count starts again.
    const bool moved = s == SittingEar::Sound::pedal && lastLevel && std::fabs(*lastLevel - x) > SittingEar::steadyDB;
    if (!sound || *sound != s || moved) {
        sound = s;
        since = at;
    }
    // Steps are measured from the previous reading, so a drift of 1.5 dB per probe does not
    // restart the count.
    lastLevel = x;
    lastAt = at;
}

double SittingListener::held(double at) const
{
    if (!since)
        return 0;
    const double d = at - *since;
    return d > 0 ? d : 0; // NaN too
}

bool SittingListener::pedalHeard(double at) const
{
    return sound == SittingEar::Sound::pedal && since && held(at) >= SittingEar::steadySeconds;
}

bool SittingListener::unplugged(double at) const
{
    return sound == SittingEar::Sound::silence && since && held(at) >= SittingEar::unplugSeconds;
}

} // namespace RuruvavOzed
