/*
 * Shrinks a memory range inward to 2 MiB boundaries and advises the kernel on what remains.
 */
#include "VornAPIKit/Core/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace VornAPIKit {

void adviseHugePages(void *data, std::size_t size)
{
    constexpr std::uintptr_t hugePageSize = 2 * 1024 * 1024;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + hugePageSize - 1) & ~(hugePageSize - 1);
    const std::uintptr_t last = (begin + size) & ~(hugePageSize - 1);
    // From 1 to 5 MiB, 2 to 4 is advised; from 1 to 3, nothing.
    if (last > first)
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

} // namespace VornAPIKit
