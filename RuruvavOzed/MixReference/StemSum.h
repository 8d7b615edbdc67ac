#pragma once

#include <cstdint>
#include <vector>

namespace RuruvavOzed::MixReferenceAnalysis {

// A running sum of stems, aligned at their first sample: all stems of a song, one role, or the
// solo stems. A mono stem sounds on both channels at full level. While every stem added was mono
// the sum is held once, in `left`, and `right` stays empty; once a stereo stem comes both
// channels are held, always of the same length.
struct Sum {
    std::vector<float> left;
    std::vector<float> right;
    int64_t count = 0;   // stems added

    void add(const std::vector<float>& left, const std::vector<float>* right);
    bool mono() const { return right.empty(); }
    // The right channel as it sounds: `left` itself while the sum is mono.
    const std::vector<float>& rightChannel() const { return mono() ? left : right; }

    bool operator==(const Sum&) const = default;
};

} // namespace RuruvavOzed::MixReferenceAnalysis
