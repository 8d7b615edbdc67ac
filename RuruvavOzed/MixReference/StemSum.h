#pragma once

#include <cstdint>
#include <vector>

namespace RuruvavOzed::MixReferenceAnalysis {

// A running sum of stems, aligned at their first sample: all stems of a song, one role, or the
// solo stems. Both channels always have the same length; a mono stem sounds on both at full level.
struct Sum {
    std::vector<float> left;
    std::vector<float> right;
    int64_t count = 0;   // stems added

    void add(const std::vector<float>& left, const std::vector<float>* right);

    bool operator==(const Sum&) const = default;
};

} // namespace RuruvavOzed::MixReferenceAnalysis
