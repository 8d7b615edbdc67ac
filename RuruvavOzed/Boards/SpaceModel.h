#pragma once
// One space pedal rendered offline without a unit: the export's room and plate returns.

#include "RuruvavOzed/Boards/SpacePedal.h"

#include <cstddef>
#include <utility>
#include <vector>

struct sk_kernel;

namespace RuruvavOzed {

class SpaceModel {
public:
    // Throws std::bad_alloc when the kernel cannot be made.
    SpaceModel(SpacePedal pedal, int sampleRate);
    ~SpaceModel();
    SpaceModel(const SpaceModel&) = delete;
    SpaceModel& operator=(const SpaceModel&) = delete;

    SpacePedal pedal() const { return pedal_; }
    // Sets the first (up to four) knobs, then starts from silence.
    void set(const std::vector<float>& knobs);
    // Left and right, as long as the input; the tail of an earlier render carries on. Inputs longer
    // than the kernel's frame count are rendered in pieces.
    std::pair<std::vector<float>, std::vector<float>> render(const std::vector<float>& input);
    // The same over `frames` frames of the caller's own buffers, carrying on from the frames before.
    void process(const float* input, float* left, float* right, std::size_t frames);

private:
    SpacePedal pedal_;
    sk_kernel* kernel_;
};

} // namespace RuruvavOzed
