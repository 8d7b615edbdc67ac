#include "OxbaneStudio/App/ProcessEnd.h"

#include "OxbaneStudio/App/TeardownKeeper.h"
#include "OxbaneStudio/Model/Zorlo/ZorloKeyringQueue.h"
#include "Platform/Settings/SettingsStore.h"

#include <cstdio>
#include <unistd.h>

namespace OxbaneStudio {

void endProcess(int status)
{
    // A workspace key saved or forgotten just before the quit reaches the keyring, unless the keyring
    // is stalled: then the quit goes on after a second.
    ZorloKeyringQueue::shared().settle(std::chrono::seconds(1));
    Platform::Settings::SettingsStore::shared().flush();
    std::fflush(nullptr);
    handTeardownToKeeper();
    ::_exit(status);
}

} // namespace OxbaneStudio
