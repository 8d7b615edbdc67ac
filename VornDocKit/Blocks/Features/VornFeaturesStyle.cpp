#include "VornDocKit/Blocks/Features/VornFeaturesStyle.h"

#include <algorithm>

namespace VornDocKit {

VornFeaturesStyle VornFeaturesStyle::resolve(const std::optional<VornPerClassColumns>& columns, VornDocSizeClass sizeClass,
                                             int cardCount)
{
    // A phone-sized column has room for one card across, whatever was authored for it.
    if (sizeClass == VornDocSizeClass::mobile) return {Flow::fixed(1), cardCount};
    if (!columns) return {Flow::adaptive(VornFeaturesMetrics::adaptiveMinimum), cardCount};
    return {Flow::fixed(std::clamp(columns->value(sizeClass), 1, VornFeaturesMetrics::maxColumns)), cardCount};
}

} // namespace VornDocKit
