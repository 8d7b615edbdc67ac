/*
 * Gathers the quit's writers as pairs of callbacks: one starts a write, the other waits for it
 * until a deadline. Adding a step only stores its pair under a rank; nothing starts until run(),
 * which sorts by rank, begins them all and then waits for them in turn. The callbacks hold
 * references, so each owner and writer must outlive run().
 */
#include "OxbaneStudio/Model/Controller/QuitPlan.h"

#include "OxbaneStudio/Model/Controller/SongOwner.h"
#include "Platform/Files/ExportWrites.h"
#include "Platform/Settings/SettingsStore.h"
#include "RuruvavOzed/Engine/AudioDevices.h"
#include "RuruvavOzed/Song/QueuedFiles.h"
#include "RuruvavOzed/Song/QueuedWrites.h"

#include <algorithm>
#include <optional>

namespace OxbaneStudio {

using Deadline = std::chrono::steady_clock::time_point;

void QuitPlan::add(Rank rank, std::function<void()> begin, std::function<bool(Deadline)> waitBy)
{
    steps_.push_back(Step{rank, std::move(begin), std::move(waitBy)});
}

void QuitPlan::openSong(SongOwner& owner)
{
    add(Rank::openSong, [&owner] { owner.beginQuit(); }, [&owner](Deadline by) { return owner.quitBy(by); });
}

void QuitPlan::closingSong(SongOwner& owner)
{
    add(Rank::closingSong, [&owner] { owner.beginQuit(); }, [&owner](Deadline by) { return owner.quitBy(by); });
}

void QuitPlan::exports(Platform::Files::ExportWrites& writes)
{
    add(Rank::exports, [&writes] { writes.beginQuit(); }, [&writes](Deadline by) { return writes.quitBy(by); });
}

void QuitPlan::studioFile(RuruvavOzed::QueuedWrites& writes)
{
    add(Rank::studioFile, [&writes] { writes.beginQuit(); }, [&writes](Deadline by) { return writes.quitBy(by); });
}

void QuitPlan::lastUsedDevice(RuruvavOzed::AudioDevices::LastUsed& lastUsed)
{
    add(Rank::lastUsedDevice, [&lastUsed] { lastUsed.beginQuit(); },
        [&lastUsed](Deadline by) { return lastUsed.quitBy(by); });
}

void QuitPlan::studioFiles(RuruvavOzed::QueuedFiles& files)
{
    add(Rank::studioFiles, [&files] { files.beginQuit(); }, [&files](Deadline by) {
        files.quitBy(by);
        return true;
    });
}

void QuitPlan::settings(Platform::Settings::SettingsStore& settings)
{
    add(Rank::settings, [&settings] { settings.beginQuit(); }, [&settings](Deadline by) { return settings.quitBy(by); });
}

bool QuitPlan::run(std::chrono::milliseconds songBound, std::chrono::milliseconds bound)
{
    // Stable, so that closing songs, which share a rank, keep the order they were added in.
    std::stable_sort(steps_.begin(), steps_.end(), [](const Step& a, const Step& b) { return a.rank < b.rank; });
    const Deadline songsBy = std::chrono::steady_clock::now() + songBound;
    for (const Step& step : steps_)
        step.begin();
    bool all = true;
    std::optional<Deadline> deadline;
    for (const Step& step : steps_) {
        const bool song = step.rank == Rank::openSong || step.rank == Rank::closingSong;
        // Set at the first step that is not a song, once the songs' waits are over: if those took
        // 2 s, the remaining steps still share the whole `bound` from then on.
        if (!song && !deadline)
            deadline = std::chrono::steady_clock::now() + bound;
        // The wait stands left of && so that it runs even when an earlier step has failed; the
        // other way round, one failure would skip every later wait.
        all = step.waitBy(song ? songsBy : *deadline) && all;
    }
    steps_.clear();
    return all;
}

} // namespace OxbaneStudio
