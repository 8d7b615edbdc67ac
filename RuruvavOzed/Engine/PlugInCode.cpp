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

void keepLibraryOf(const std::vector<const void*>& code, const std::string& name)
{
    Dl_info found{};
    if (code.empty() || !::dladdr(code.front(), &found) || !found.dli_fname)
        return;
    std::thread([path = std::string(found.dli_fname), base = found.dli_fbase, code, name] {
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
        std::size_t bytes = 0;
        if (same)
            LockRefusals::plugInCodeTried(te_keep_library_resident(code.data(), code.size(), &bytes) != 0, name, bytes);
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
