#include "PedalKit/Views/LibrariesKept.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace PedalKitViews::LibrariesKept {

void toTheLeakCheck() {
#if defined(__SANITIZE_ADDRESS__)
    // The names first: the loader's list is locked while it is walked, and opening takes the loader's
    // own lock.
    std::vector<std::string> loaded;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* names) {
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
            return 0;
        },
        &loaded);
    // Opened again only to be marked never to unload: the handle is not needed, nor closed.
    for (const std::string& name : loaded) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

} // namespace PedalKitViews::LibrariesKept
