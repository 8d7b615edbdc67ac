#pragma once
// Which inputs carry a signal now, and which have at all since the last reset, from the peak
// levels the controller feeds it on every tick.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace RuruvavOzed {

struct InputActivity {
    static constexpr float defaultThreshold = 0.001f; // -60 dBFS

    float threshold = defaultThreshold;
    std::vector<float> thresholds;
    double hold = 3;

    InputActivity(float threshold, double hold) : threshold(threshold), hold(hold) {}

    void feed(const std::vector<float>& peaks, double at);
    std::set<int64_t> live(double at) const;
    std::set<int64_t> seen() const;
    void reset() { lastLive_.clear(); }

    bool operator==(const InputActivity&) const = default;

private:
    std::map<int64_t, double> lastLive_;
};

} // namespace RuruvavOzed
