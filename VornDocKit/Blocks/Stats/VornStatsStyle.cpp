/*
 * Clamps a negative tile count to zero, turns the grid on for one tile or more, and looks a tile's
 * colour up by name.
 */
#include "VornDocKit/Blocks/Stats/VornStatsStyle.h"

namespace VornDocKit {

VornStatsStyle VornStatsStyle::resolve(int count)
{
    return {std::max(count, 0), count > 0, VornStatsMetrics::columnMinimum};
}

std::optional<VornDocColorWord> VornStatsStyle::word(const VornStatItem& item) { return VornDocColorWords::named(item.color); }

} // namespace VornDocKit
