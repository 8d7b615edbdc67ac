#include "RuruvavOzed/Engine/PlugInCode.h"

#include "Platform/Audio/AlsaDevice.h"
#include "Platform/Audio/JackDevice.h"
#include "Platform/Audio/OpenedThreads.h"
#include "Platform/Units/LV2Plugins.h"
#include "RuruvavOzed/Engine/LockRefusals.h"
#include "TrackerEngine/engine/te_cycle_memory.h"
#include "TrackerEngine/engine/te_engine.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace RuruvavOzed {

namespace {

void keepLibraryOf(const std::vector<const void*>& code, const void*, const std::string& name)
{
    Dl_info found{};
    if (code.empty() || !::dladdr(code.front(), &found) || !found.dli_fname)
        return;
    std::thread([path = std::string(found.dli_fname), base = found.dli_fbase, entry = code.front(), name] {
        // "oxb-plugin-code": a plug-in's code locked.
        pthread_setname_np(pthread_self(), "oxb-plugin-code");
        // Held loaded while it is locked: the instance may go meanwhile, and its library with it.
        void* held = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!held)
            return;
        // Kept only where it is still that library, loaded where it was when the instance was made
        // (not unloaded and loaded again elsewhere meanwhile).
        Dl_info now{};
        std::size_t bytes = 0;
        if (::dladdr(entry, &now) && now.dli_fbase == base)
            LockRefusals::plugInCodeTried(te_keep_library_resident(entry, &bytes) != 0, name, bytes);
        ::dlclose(held);
    }).detach();
}

// The code a device runs of its own (its client library, what its open loaded), kept as its run
// starts; and where swap could take them, the stacks of the threads its open started (a sound
// server's client's loops), which the ring reader's keep of the cycle's memory locks from then on.
void keepDeviceCode(const void* client, const std::vector<std::string>& loaded)
{
    const std::vector<pid_t> opened = Platform::Audio::OpenedThreads::sinceMark();
    const std::vector<std::int32_t> threads(opened.begin(), opened.end());
    te_note_device_threads(threads.data(), threads.size());
    std::vector<const char*> files;
    for (const std::string& file : loaded)
        files.push_back(file.c_str());
    if (te_keep_device_resident(client, files.data(), files.size(), nullptr) == 0)
        LockRefusals::codeTried(false);
}

} // namespace

void keepPlugInsCodeResident() { Platform::Units::LV2Plugins::setCodeKeeper(&keepLibraryOf); }

void keepDevicesCodeResident()
{
    Platform::Audio::AlsaDevice::setCodeKeeper(&keepDeviceCode);
    Platform::Audio::JackDevice::setCodeKeeper(&keepDeviceCode);
}

} // namespace RuruvavOzed
