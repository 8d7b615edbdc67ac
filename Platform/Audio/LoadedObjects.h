#pragma once
// The objects the loader lists, by file and place (dl_iterate_phdr): what a device's open loaded into
// the process is what its list holds after the open that it did not before, whatever the files are
// called (an ALSA pcm's modules, a sound server's client's plug-ins, a LADSPA plug-in a pcm runs).

#include <link.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Audio {

class LoadedObjects {
public:
    // The loader's list now. Allocates: never on the audio thread.
    static LoadedObjects now()
    {
        LoadedObjects listed;
        ::dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                if (info->dlpi_name && info->dlpi_name[0] == '/')
                    static_cast<LoadedObjects*>(data)->objects_.emplace_back(info->dlpi_name, info->dlpi_addr);
                return 0;
            },
            &listed);
        return listed;
    }

    // The files of the objects listed here and not in `before` (an object unloaded and loaded again
    // elsewhere meanwhile counts as loaded anew).
    std::vector<std::string> since(const LoadedObjects& before) const
    {
        std::vector<std::string> loaded;
        for (const auto& object : objects_)
            if (std::find(before.objects_.begin(), before.objects_.end(), object) == before.objects_.end())
                loaded.push_back(object.first);
        return loaded;
    }

private:
    std::vector<std::pair<std::string, uintptr_t>> objects_;
};

} // namespace Platform::Audio
