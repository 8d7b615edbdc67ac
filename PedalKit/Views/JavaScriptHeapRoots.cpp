#include "PedalKit/Views/JavaScriptHeapRoots.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

namespace PedalKitViews::JavaScriptHeapRoots {

#if defined(__SANITIZE_ADDRESS__)
namespace {

// At the process's end, before the leak check (whose own exit handler was set up before ours, so runs
// after it): the heap's pages as they are then, each one a place the check reads pointers from.
void addHeapPages() {
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        if (!std::strstr(line, "JSGCHeap")) continue;
        std::uintptr_t begin = 0, end = 0;
        if (std::sscanf(line, "%lx-%lx", &begin, &end) == 2 && end > begin)
            __lsan_register_root_region(reinterpret_cast<const void*>(begin), end - begin);
    }
    std::fclose(maps);
}

} // namespace
#endif

void seenByTheLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool hooked = std::atexit(addHeapPages) == 0;
    (void)hooked;
#endif
}

} // namespace PedalKitViews::JavaScriptHeapRoots
