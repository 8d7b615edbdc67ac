/*
 * Turns raw samples from the engine's tap into a steady note for the screen. Each tick reads the
 * tap, updates the level and feeds the pitch detector; an estimate is smoothed, and both the note
 * and the nearest string come from that one smoothed frequency. A lost note is held for a while
 * before it is cleared.
 */
#include "OxbaneStudio/Model/Controller/TunerModel.h"

#include "OxbaneStudio/Model/Controller/StudioClock.h"
#include "Platform/Settings/SettingsStore.h"
#include "RuruvavOzed/Engine/AudioEngine.h"
#include "RuruvavOzed/Engine/Tuning.h"

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

using Platform::Settings::SettingsStore;
using RuruvavOzed::TunerMode;

TunerModel::TunerModel(std::shared_ptr<StudioClock> clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), mode_(TunerMode::guitar)
{
    const SettingsStore& settings = SettingsStore::shared();
    const QString mode = settings.value("tunerMode").toString();
    // An unknown or missing mode falls back to guitar, and a reference outside 430 to 450 falls
    // back to 440, so a stored 460 reads as 440.
    mode_ = mode == "chromatic" ? TunerMode::chromatic : mode == "bass" ? TunerMode::bass : TunerMode::guitar;
    const int reference = settings.value("tunerReference", 0).toInt();
    reference_ = reference >= 430 && reference <= 450 ? reference : 440;
    input_ = settings.contains("tunerInput") ? settings.value("tunerInput").toInt() : -1;
    scratch_.reserve(maxSamplesPerTick);
}

void TunerModel::setMode(TunerMode mode)
{
    mode_ = mode;
    SettingsStore::shared().setValue("tunerMode", QString::fromStdString(mode.rawValue()));
    // The detector was built with the old mode's lowest frequency; the next tick makes one for the
    // new mode.
    detector_.reset();
    clear();
}

void TunerModel::setReference(int hertz)
{
    reference_ = hertz;
    SettingsStore::shared().setValue("tunerReference", hertz);
    emit changed();
}

void TunerModel::setInput(int channel)
{
    input_ = channel;
    SettingsStore::shared().setValue("tunerInput", channel);
    emit changed();
}

void TunerModel::clear()
{
    reading_.reset();
    string_.reset();
    recent_.clear();
    level_ = 0;
    emit changed();
}

double TunerModel::smooth(double f)
{
    if (recent_.size() >= smoothing)
        recent_.erase(recent_.begin());
    recent_.push_back(f);
    std::vector<double> near;
    // The newest value is 0 cents from itself, so near is never empty and the index below is
    // valid. After 220 and 110, a new 110.2 drops 220 as about 1197 cents away; 110 and 110.2
    // remain, and index 1 picks 110.2.
    for (const double x : recent_)
        if (std::fabs(1200 * std::log2(x / f)) < smoothingCents)
            near.push_back(x);
    std::sort(near.begin(), near.end());
    return near[near.size() / 2];
}

void TunerModel::tick(RuruvavOzed::AudioEngine& engine)
{
    const double rate = engine.sampleRate();
    if (!detector_ || detector_->sampleRate() != rate)
        detector_.emplace(rate, mode_.minFrequency(), maxFrequency);

    scratch_.clear();
    engine.readTap(scratch_, maxSamplesPerTick);

    float peak = 0;
    for (const float x : scratch_)
        peak = std::max(peak, std::fabs(x));
    // Rises at once and falls by 18% a tick: 0.5 followed by silence gives 0.41. The floor ends
    // the decay at exactly 0, so a silent input stops causing signals.
    float level = std::max(level_ * levelDecay, peak);
    if (level < levelFloor)
        level = 0;
    const bool levelMoved = level != level_;
    level_ = level;
    if (scratch_.empty()) {
        if (levelMoved)
            emit changed();
        return;
    }

    detector_->push(scratch_);
    const double now = clock_->uptime();
    if (detector_->isFull()) {
        if (const auto estimate = detector_->estimate()) {
            const double smoothed = smooth(estimate->frequency);
            reading_ = RuruvavOzed::Tuning::reading(smoothed, reference_);
            string_ = RuruvavOzed::Tuning::nearestString(smoothed, reference_, mode_);
            lastHeard_ = now;
            emit changed();
            return;
        }
    }
    if (reading_ && now - lastHeard_ > holdSeconds) {
        reading_.reset();
        string_.reset();
        recent_.clear();
        emit changed();
        return;
    }
    if (levelMoved)
        emit changed();
}

} // namespace OxbaneStudio
