#include "OxbaneStudio/App/ProcessEnd.h"

#include "OxbaneStudio/App/LetGoAtEnd.h"
#include "OxbaneStudio/App/TeardownKeeper.h"
#include "OxbaneStudio/Model/Zorlo/ZorloForgetMarker.h"
#include "OxbaneStudio/Model/Zorlo/ZorloKeyringQueue.h"
#include "Platform/Settings/SettingsStore.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace OxbaneStudio {

void endProcess(int status)
{
    // The windows left the screen as the quit began (takeWindowsDown); the studio's locks go now,
    // before anything below waits, so that the quit is over for others whatever the keyring or the
    // disk is doing: all but a song's whose last write may still land, which goes as that write lands
    // or with the process (SongOwner).
    letGoOfWhatOthersSee();
    // A workspace key saved or forgotten just before the quit reaches the keyring, unless the keyring
    // is stalled: the quit goes on once its share of the second is up. A Forget is marked on the
    // disk first, so the next start removes the key should the keyring not have done it by then.
    using namespace std::chrono_literals;
    const auto began = std::chrono::steady_clock::now();
    const auto left = [began](std::chrono::milliseconds share) {
        return std::max(0ms, std::chrono::duration_cast<std::chrono::milliseconds>(began + share - std::chrono::steady_clock::now()));
    };
    ZorloForgetMarker::settle(300ms);
    ZorloKeyringQueue::shared().settle(left(500ms));
    // A change the keyring did takes its Forget's mark away: that too lands before the end.
    ZorloForgetMarker::settle(left(600ms));
    // The settings' last changes (the window's size, kept after the quit's own write of them) are
    // renamed into place within what is left of the second, last, so that a sync of the settings'
    // writer that ends after it has little time to rename an older file over it; the quit's earlier
    // write of them, should it come to its rename later, is dropped. The disk's sync of them is the
    // kernel's after the end.
    Platform::Settings::SettingsStore::shared().flushWithin(left(900ms));
    std::fflush(nullptr);
    handTeardownToKeeper();
    endXConnection(status);
    ::_exit(status);
}

} // namespace OxbaneStudio
