#include "RuruvavOzed/Export/ExportClaim.h"

#include "RuruvavOzed/Export/RemoveTree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace RuruvavOzed::Exporter {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view partialSuffix = ".partial";
constexpr std::string_view lockSuffix = ".lock";
constexpr std::string_view zipSuffix = ".zip";

std::string lockName(const std::string& name) { return "." + name + std::string(lockSuffix); }

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

// Package names end in " - r<number>": what follows the number is the entry's own suffix, however
// many dots the song's name holds before it.
bool isPackageName(std::string_view name)
{
    const std::size_t marker = name.rfind(" - r");
    if (marker == std::string_view::npos || marker + 4 == name.size())
        return false;
    for (const char c : name.substr(marker + 4))
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The package name a hidden entry belongs to: ".<name>.lock", ".<name>.partial", ".<name>.zip.partial"
// and a temporary file a writer made beside either partial (libzip writes ".<name>.zip.partial.<random>"
// and renames it at the end) all give <name>; anything else gives nothing.
std::string packageOf(std::string_view entry)
{
    if (entry.size() < 2 || entry[0] != '.')
        return {};
    entry.remove_prefix(1);
    if (endsWith(entry, lockSuffix)) {
        const std::string_view name = entry.substr(0, entry.size() - lockSuffix.size());
        return isPackageName(name) ? std::string(name) : std::string();
    }
    for (std::size_t at = entry.find(partialSuffix); at != std::string_view::npos; at = entry.find(partialSuffix, at + 1)) {
        const std::string_view after = entry.substr(at + partialSuffix.size());
        if (!after.empty() && after.front() != '.')
            continue;
        std::string_view name = entry.substr(0, at);
        if (endsWith(name, zipSuffix))
            name.remove_suffix(zipSuffix.size());
        if (isPackageName(name))
            return std::string(name);
    }
    return {};
}

} // namespace

LockFile::Outcome ExportClaim::claim(const fs::path& exports, const std::string& name)
{
    return lock_.take(exports / lockName(name));
}

void ExportClaim::release() { lock_.release(); }

namespace {

constexpr std::string_view removalPrefix = ".removing-";
constexpr const char* removalLock = ".held";

// A leftover that could not be moved aside, removed where it stands under the claim that keeps a
// new export off its number until it is gone.
struct Claimed {
    std::unique_ptr<ExportClaim> claim;
    std::vector<fs::path> entries;
};

// A folder of removals, held by its lock while it is emptied.
struct Removal {
    fs::path folder;
    std::unique_ptr<LockFile> lock;
};

struct Sweep {
    std::vector<Removal> removals;
    std::vector<Claimed> inPlace;
};

bool isFolder(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A removal folder of this sweep's own, or none when the exports folder takes no new entry.
std::optional<Removal> newRemoval(const fs::path& exports)
{
    std::string name = (exports / (std::string(removalPrefix) + "XXXXXX")).string();
    if (!::mkdtemp(name.data()))
        return std::nullopt;
    Removal removal{name, std::make_unique<LockFile>()};
    if (removal.lock->take(removal.folder / removalLock) != LockFile::Outcome::taken) {
        ::rmdir(name.c_str());
        return std::nullopt;
    }
    return removal;
}

Sweep claimLeftovers(const fs::path& exports)
{
    std::map<std::string, std::vector<fs::path>> leftovers;
    std::vector<fs::path> removals;
    std::error_code ec;
    for (fs::directory_iterator it(exports, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.starts_with(removalPrefix)) {
            if (isFolder(it->path()))
                removals.push_back(it->path());
            continue;
        }
        const std::string name = packageOf(entry);
        if (name.empty())
            continue;
        // The lock file goes with the claim, which unlinks it while still holding it.
        std::vector<fs::path>& entries = leftovers[name];
        if (entry != lockName(name))
            entries.push_back(it->path());
    }
    Sweep sweep;
    // What a sweeper that died was removing: its lock is free.
    for (const fs::path& folder : removals) {
        auto lock = std::make_unique<LockFile>();
        if (lock->take(folder / removalLock) == LockFile::Outcome::taken)
            sweep.removals.push_back(Removal{folder, std::move(lock)});
    }
    std::optional<Removal> removal;
    for (auto& [name, entries] : leftovers) {
        auto claim = std::make_unique<ExportClaim>();
        // Held by a running export, or not to be told from one where nothing can be locked.
        if (claim->claim(exports, name) != LockFile::Outcome::taken)
            continue;
        if (!removal && !entries.empty())
            removal = newRemoval(exports);
        std::vector<fs::path> left;
        for (const fs::path& entry : entries)
            if (!removal || ::rename(entry.c_str(), (removal->folder / entry.filename()).c_str()) != 0)
                left.push_back(entry);
        if (left.empty())
            claim->release();
        else
            sweep.inPlace.push_back(Claimed{std::move(claim), std::move(left)});
    }
    if (removal)
        sweep.removals.push_back(std::move(*removal));
    return sweep;
}

void remove(Sweep& sweep)
{
    for (Removal& removal : sweep.removals) {
        std::error_code ec;
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(removal.folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename() != removalLock)
                entries.push_back(it->path());
        for (const fs::path& entry : entries)
            removeTree(entry);
        removal.lock->release();
        ::rmdir(removal.folder.c_str());
    }
    for (Claimed& leftover : sweep.inPlace) {
        for (const fs::path& entry : leftover.entries)
            removeTree(entry);
        leftover.claim->release();
    }
}

} // namespace

void ExportClaim::sweep(const fs::path& exports)
{
    Sweep sweep = claimLeftovers(exports);
    remove(sweep);
}

void ExportClaim::sweepAside(const fs::path& exports)
{
    Sweep sweep = claimLeftovers(exports);
    if (sweep.removals.empty() && sweep.inPlace.empty())
        return;
    // Nobody waits for it: a process that ends first leaves the rest, still hidden, to the next sweep.
    std::thread([sweep = std::move(sweep)]() mutable { remove(sweep); }).detach();
}

} // namespace RuruvavOzed::Exporter
