#pragma once

#include <optional>
#include <vector>

namespace RuruvavOzed {

// The print with the greatest revision among those that pass `qualifies`; of equal revisions the
// first in list order. Shared by the manifest's and the analysis's print choices.
template <typename Print, typename Qualifies>
std::optional<Print> newest(const std::vector<Print>& prints, Qualifies qualifies)
{
    const Print* best = nullptr;
    for (const Print& print : prints)
        if (qualifies(print) && (!best || print.revision > best->revision)) best = &print;
    if (!best) return std::nullopt;
    return *best;
}

} // namespace RuruvavOzed
