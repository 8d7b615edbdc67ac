/*
 * Keeps one timestamp per input, the last time its peak reached the limit; live() weighs its age
 * against the hold time and seen() ignores it. Nothing expires here, so only reset() makes seen()
 * forget an input.
 */
#include "RuruvavOzed/Engine/InputActivity.h"

namespace RuruvavOzed {

void InputActivity::feed(const std::vector<float>& peaks, double at)
{
    for (size_t i = 0; i < peaks.size(); ++i) {
        float limit = i < thresholds.size() ? thresholds[i] : threshold;
        // A NaN peak compares false and so never counts as live.
        if (peaks[i] >= limit)
            lastLive_[int64_t(i)] = at;
    }
}

std::set<int64_t> InputActivity::live(double at) const
{
    std::set<int64_t> result;
    // With hold 3, an input last live at 10 is still listed at 13 but not at 13.5.
    for (const auto& [input, time] : lastLive_)
        if (at - time <= hold)
            result.insert(input);
    return result;
}

std::set<int64_t> InputActivity::seen() const
{
    std::set<int64_t> result;
    for (const auto& [input, time] : lastLive_)
        result.insert(input);
    return result;
}

} // namespace RuruvavOzed
