#pragma once
// What the tuner screen shows: the note heard on one input through the engine's tap, the open
// string being tuned, a decaying input level; and the tuner's three settings, kept in the user's
// settings. Main thread; the controller ticks it while the tuner section is shown.

#include "RuruvavOzed/Engine/NoteReading.h"
#include "RuruvavOzed/Engine/PitchDetector.h"
#include "RuruvavOzed/Engine/TunerMode.h"

#include <QObject>

#include <memory>
#include <optional>
#include <vector>

namespace RuruvavOzed {
class AudioEngine;
}

namespace OxbaneStudio {

class StudioClock;

class TunerModel : public QObject {
    Q_OBJECT
public:
    static constexpr int maxSamplesPerTick = 16384;
    static constexpr float levelDecay = 0.82f;
    static constexpr float levelFloor = 0.00002f;
    static constexpr double maxFrequency = 1600;
    static constexpr size_t smoothing = 5;
    static constexpr double smoothingCents = 30;
    static constexpr double holdSeconds = 1.2;

    // Reads "tunerMode", "tunerReference" and "tunerInput" from the user's settings.
    explicit TunerModel(std::shared_ptr<StudioClock> clock, QObject* parent = nullptr);

    const std::optional<RuruvavOzed::NoteReading>& reading() const { return reading_; }
    std::optional<int> string() const { return string_; }
    float level() const { return level_; }
    RuruvavOzed::TunerMode mode() const { return mode_; }
    int reference() const { return reference_; }
    int input() const { return input_; }
    const std::vector<double>& recent() const { return recent_; }

    // Each stores the setting; a mode change also drops the detector and clears the reading.
    void setMode(RuruvavOzed::TunerMode mode);
    void setReference(int hertz);
    void setInput(int channel);

    void tick(RuruvavOzed::AudioEngine& engine);
    void clear();

    // The smoothing step on its own: appends `frequency` to the recent ones (keeping five) and
    // returns the median of those within 30 cents of it.
    double smooth(double frequency);

signals:
    void changed();

private:
    std::shared_ptr<StudioClock> clock_;
    std::optional<RuruvavOzed::NoteReading> reading_;
    std::optional<int> string_;
    float level_ = 0;
    RuruvavOzed::TunerMode mode_;
    int reference_ = 440;
    int input_ = -1;
    std::optional<RuruvavOzed::PitchDetector> detector_;
    std::vector<float> scratch_;
    std::vector<double> recent_;
    double lastHeard_ = 0;
};

} // namespace OxbaneStudio
