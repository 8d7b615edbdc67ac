#pragma once
// A fitted profile played offline: one profile kernel of its own, rendering whole buffers with the
// model's delay taken out, so its output lines up with its input sample for sample.

#include "RuruvavOzed/Fitting/PedalTurn.h"

#include <span>
#include <vector>

struct pk_kernel;

namespace RuruvavOzed {

struct PedalProfile;

class PedalModel {
public:
    // The curve's own delay (the kernel's oversampling filters), in samples.
    static constexpr int curveLatency = 24;

    explicit PedalModel(int sampleRate);
    ~PedalModel();
    PedalModel(const PedalModel&) = delete;
    PedalModel& operator=(const PedalModel&) = delete;

    int sampleRate() const { return sampleRate_; }
    // Samples `render` takes out: 24, or the profile's latency once set with its tone.
    int latency() const { return latency_; }

    // Takes effect at the next render or curve. The delay taken out stays within 0 … the post
    // filter's taps + 24, whatever a hand-edited postDelay says.
    void set(const PedalProfile& profile, const PedalTurn& turn, bool withTone);
    void reset();

    // The whole model; every call starts from silence. Same length as the input.
    std::vector<float> render(std::span<const float> input);
    // The curve alone (pre filters, drive, stages, fold and gate), delay 24 taken out.
    std::vector<float> curve(std::span<const float> input);
    // The same into a buffer the caller keeps, so a search that runs the curve a thousand times
    // does not allocate (and fault in) fresh pages for every try.
    void curve(std::span<const float> input, std::vector<float>& output);

private:
    void run(std::span<const float> input, bool curveOnly, std::vector<float>& output);

    pk_kernel* kernel_;
    int sampleRate_;
    int latency_ = curveLatency;
    std::vector<float> silence_, scratch_;
};

} // namespace RuruvavOzed
