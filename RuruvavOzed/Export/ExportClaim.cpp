#include "RuruvavOzed/Export/ExportClaim.h"

#include "RuruvavOzed/Export/RemoveTree.h"

#include <map>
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

bool ExportClaim::claim(const fs::path& exports, const std::string& name)
{
    return lock_.take(exports / lockName(name));
}

void ExportClaim::release() { lock_.release(); }

namespace {

// What a sweep removes: each leftover's entries, with the claim that keeps a new export off its
// number until they are gone.
struct Claimed {
    std::unique_ptr<ExportClaim> claim;
    std::vector<fs::path> entries;
};

std::vector<Claimed> claimLeftovers(const fs::path& exports)
{
    std::map<std::string, std::vector<fs::path>> leftovers;
    std::error_code ec;
    for (fs::directory_iterator it(exports, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const std::string name = packageOf(entry);
        if (name.empty())
            continue;
        // The lock file goes with the claim, which unlinks it while still holding it.
        std::vector<fs::path>& entries = leftovers[name];
        if (entry != lockName(name))
            entries.push_back(it->path());
    }
    std::vector<Claimed> claimed;
    for (auto& [name, entries] : leftovers) {
        auto claim = std::make_unique<ExportClaim>();
        try {
            if (!claim->claim(exports, name))
                continue; // a running export writes it
        } catch (const fs::filesystem_error&) {
            continue;
        }
        claimed.push_back(Claimed{std::move(claim), std::move(entries)});
    }
    return claimed;
}

void removeClaimed(std::vector<Claimed>& claimed)
{
    for (Claimed& leftover : claimed) {
        for (const fs::path& entry : leftover.entries)
            removeTree(entry);
        leftover.claim->release();
    }
}

} // namespace

void ExportClaim::sweep(const fs::path& exports)
{
    std::vector<Claimed> claimed = claimLeftovers(exports);
    removeClaimed(claimed);
}

void ExportClaim::sweepAside(const fs::path& exports)
{
    std::vector<Claimed> claimed = claimLeftovers(exports);
    if (claimed.empty())
        return;
    // Nobody waits for it: a process that ends first leaves the rest, still hidden, to the next sweep.
    std::thread([claimed = std::move(claimed)]() mutable { removeClaimed(claimed); }).detach();
}

} // namespace RuruvavOzed::Exporter
