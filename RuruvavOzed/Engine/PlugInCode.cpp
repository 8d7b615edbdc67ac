#include "RuruvavOzed/Engine/PlugInCode.h"

#include "Platform/Units/LV2Plugins.h"
#include "RuruvavOzed/Engine/LockRefusals.h"
#include "TrackerEngine/engine/te_engine.h"

#include <dlfcn.h>
#include <pthread.h>

#include <string>
#include <thread>

namespace RuruvavOzed {

namespace {

void keepLibraryOf(const void* code, const std::string& name)
{
    Dl_info found{};
    if (!::dladdr(code, &found) || !found.dli_fname)
        return;
    std::thread([path = std::string(found.dli_fname), name] {
        // "oxb-plugin-code": a plug-in's code locked.
        pthread_setname_np(pthread_self(), "oxb-plugin-code");
        // Held loaded while it is locked: the instance may go meanwhile, and its library with it.
        void* held = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!held)
            return;
        const void* at = ::dlsym(held, "lv2_descriptor");
        if (!at)
            at = ::dlsym(held, "lv2_lib_descriptor");
        std::size_t bytes = 0;
        if (at)
            LockRefusals::plugInCodeTried(te_keep_library_resident(at, &bytes) != 0, name, bytes);
        ::dlclose(held);
    }).detach();
}

} // namespace

void keepPlugInsCodeResident() { Platform::Units::LV2Plugins::setCodeKeeper(&keepLibraryOf); }

} // namespace RuruvavOzed
