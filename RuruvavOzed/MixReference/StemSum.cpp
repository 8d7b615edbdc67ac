#include "RuruvavOzed/MixReference/StemSum.h"

#include <algorithm>

namespace RuruvavOzed::MixReferenceAnalysis {

void Sum::add(const std::vector<float>& addLeft, const std::vector<float>* addRight)
{
    const bool first = count++ == 0;
    if (!addRight) {
        if (first) {
            // The first stem is copied in, not added to silence written first.
            left = addLeft;
            return;
        }
        if (left.size() < addLeft.size()) {
            left.resize(addLeft.size(), 0.0f);
            if (!mono()) right.resize(addLeft.size(), 0.0f);
        }
        for (size_t i = 0; i < addLeft.size(); ++i) left[i] += addLeft[i];
        if (!mono())
            for (size_t i = 0; i < addLeft.size(); ++i) right[i] += addLeft[i];
        return;
    }
    const std::vector<float>& r = *addRight;
    if (first && addLeft.size() == r.size()) {
        left = addLeft;
        right = r;
        return;
    }
    if (mono()) right = left;   // the mono stems so far sound on the right too
    const size_t n = std::max(addLeft.size(), r.size());
    if (left.size() < n) left.resize(n, 0.0f);
    if (right.size() < n) right.resize(n, 0.0f);
    for (size_t i = 0; i < addLeft.size(); ++i) left[i] += addLeft[i];
    for (size_t i = 0; i < r.size(); ++i) right[i] += r[i];
}

} // namespace RuruvavOzed::MixReferenceAnalysis
