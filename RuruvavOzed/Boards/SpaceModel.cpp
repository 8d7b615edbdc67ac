/*
 * Runs mono sound through one kernel that the object owns from construction to destruction. render
 * allocates the two sides and leaves the work to process, and the kernel's state carries over
 * between calls until set resets it.
 */
#include "RuruvavOzed/Boards/SpaceModel.h"

#include "TrackerEngine/space_kernel/sk_kernel.h"

#include <algorithm>
#include <climits>
#include <new>

namespace RuruvavOzed {

SpaceModel::SpaceModel(SpacePedal pedal, int sampleRate) : pedal_(pedal), kernel_(sk_create(uint32_t(pedal), sampleRate)) {
    if (kernel_ == nullptr) throw std::bad_alloc();
}

SpaceModel::~SpaceModel() { sk_destroy(kernel_); }

void SpaceModel::set(const std::vector<float>& knobs) {
    // Values past the fourth are ignored, and a list of fewer than four leaves the remaining knobs
    // where they were.
    for (size_t i = 0; i < std::min<size_t>(knobs.size(), 4); ++i) sk_set(kernel_, uint32_t(i), knobs[i]);
    sk_reset(kernel_);
}

std::pair<std::vector<float>, std::vector<float>> SpaceModel::render(const std::vector<float>& input) {
    std::vector<float> left(input.size()), right(input.size());
    process(input.data(), left.data(), right.data(), input.size());
    return {std::move(left), std::move(right)};
}

void SpaceModel::process(const float* input, float* left, float* right, size_t frames) {
    for (size_t at = 0; at < frames;) {
        // The kernel counts frames in an int32_t, so this limit is what keeps the cast below from
        // overflowing.
        const size_t n = std::min<size_t>(frames - at, size_t(INT32_MAX));
        sk_process(kernel_, input + at, left + at, right + at, int32_t(n));
        at += n;
    }
}

} // namespace RuruvavOzed
