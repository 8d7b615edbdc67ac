#include "RuruvavOzed/MixReference/StemSum.h"

#include <algorithm>

namespace RuruvavOzed::MixReferenceAnalysis {

void Sum::add(const std::vector<float>& addLeft, const std::vector<float>* addRight)
{
    const std::vector<float>& r = addRight ? *addRight : addLeft;
    if (left.empty() && right.empty() && addLeft.size() == r.size()) {
        // The first stem is copied in, not added to silence written first.
        left = addLeft;
        right = r;
        ++count;
        return;
    }
    const size_t n = std::max(addLeft.size(), r.size());
    if (left.size() < n) {
        left.resize(n, 0.0f);
        right.resize(n, 0.0f);
    }
    for (size_t i = 0; i < addLeft.size(); ++i) left[i] += addLeft[i];
    for (size_t i = 0; i < r.size(); ++i) right[i] += r[i];
    ++count;
}

} // namespace RuruvavOzed::MixReferenceAnalysis
