#include "RuruvavOzed/Engine/PlugInCode.h"

#include "Platform/Audio/AlsaDevice.h"
#include "Platform/Units/LV2Plugins.h"
#include "RuruvavOzed/Engine/LockRefusals.h"
#include "TrackerEngine/engine/te_engine.h"

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace RuruvavOzed {

namespace {

void keepLibraryOf(const std::vector<const void*>& code, const void* handle, const std::string& name)
{
    Dl_info found{};
    if (code.empty() || !::dladdr(code.front(), &found) || !found.dli_fname)
        return;
    // The functions its instance holds, read here: the instance is this thread's until a cycle runs
    // it, and may be gone by the time the lock below is taken.
    std::vector<const void*> reached(1024);
    std::vector<uint32_t> offsets(reached.size());
    reached.resize(std::min(reached.size(), te_functions_held_by(handle, reached.data(), offsets.data(), reached.size())));
    offsets.resize(reached.size());
    std::vector<void*> reachedBases;
    for (const void* function : reached) {
        Dl_info in{};
        reachedBases.push_back(::dladdr(function, &in) ? in.dli_fbase : nullptr);
    }
    std::thread([path = std::string(found.dli_fname), base = found.dli_fbase, code, reached, reachedBases, offsets, name] {
        // "oxb-plugin-code": a plug-in's code locked.
        pthread_setname_np(pthread_self(), "oxb-plugin-code");
        // Held loaded while it is locked: the instance may go meanwhile, and its library with it.
        void* held = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!held)
            return;
        // The functions are read only where they are still that library's, loaded where it was
        // when the instance was made (not unloaded and loaded again elsewhere meanwhile).
        const bool same = std::all_of(code.begin(), code.end(), [&](const void* function) {
            Dl_info now{};
            return ::dladdr(function, &now) && now.dli_fbase == base;
        });
        // And the functions its instance held, in the libraries it loaded with it (FFTW), only those
        // still where they were.
        std::vector<const void*> still;
        std::vector<uint32_t> at;
        for (size_t i = 0; i < reached.size(); ++i) {
            Dl_info now{};
            if (::dladdr(reached[i], &now) && now.dli_fbase == reachedBases[i]) {
                still.push_back(reached[i]);
                at.push_back(offsets[i]);
            }
        }
        std::size_t bytes = 0;
        if (same)
            LockRefusals::plugInCodeTried(te_keep_library_resident(code.data(), code.size(), still.data(), at.data(), still.size(), &bytes) != 0, name, bytes);
        ::dlclose(held);
    }).detach();
}

// A device's code behind the tables it chose as it opened, kept as the device's thread starts.
void keepDeviceCode(const snd_pcm_t* pcm)
{
    if (te_keep_device_resident(pcm, nullptr) == 0)
        LockRefusals::codeTried(false);
}

} // namespace

void keepPlugInsCodeResident() { Platform::Units::LV2Plugins::setCodeKeeper(&keepLibraryOf); }

void keepDevicesCodeResident() { Platform::Audio::AlsaDevice::setCodeKeeper(&keepDeviceCode); }

} // namespace RuruvavOzed
