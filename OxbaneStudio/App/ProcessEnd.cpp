#include "OxbaneStudio/App/ProcessEnd.h"

#include "Platform/Settings/SettingsStore.h"

#include <cstdio>
#include <unistd.h>

namespace OxbaneStudio {

void endProcess(int status)
{
    Platform::Settings::SettingsStore::shared().flush();
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace OxbaneStudio
