/*
 * Narrows the parser's unsigned 32-bit counts to int and passes an absent attribute on as absent,
 * not as zeros.
 */
#include "VornDocKit/Blocks/Features/VornPerClassColumns.h"

#include <algorithm>
#include <limits>

namespace VornDocKit {

std::optional<VornPerClassColumns> VornPerClassColumns::from(const std::optional<VorndocRender::NativePerClassU32>& cols)
{
    if (!cols) return std::nullopt;
    const auto whole = [](std::uint32_t count) {
        // 4294967295 becomes 2147483647; a bare cast would give -1.
        return static_cast<int>(std::min<std::uint32_t>(count, std::numeric_limits<int>::max()));
    };
    return VornPerClassColumns(whole(cols->mobile), whole(cols->tablet), whole(cols->desktop));
}

} // namespace VornDocKit
