#pragma once

#include <cstddef>

namespace VornAPIKit {

// Asks the kernel to back the whole 2 MiB pages inside [data, data + size) with huge pages. Writing
// fresh memory costs a page fault per 4 KiB, and on a virtual machine a fault costs as much as
// copying the page many times over; a huge page takes one fault per 2 MiB and far fewer address
// translations afterwards. Only advice: a refusal changes nothing. Call it before the first write.
void adviseHugePages(void *data, std::size_t size);

} // namespace VornAPIKit
