/*
 * Remembers loudness readings by a key that changes when a package's files change. The constructor
 * loads the JSON file once; after that the map in memory answers look-ups, and each new
 * measurement rewrites the whole file from a copy of the map. Nothing here removes entries, so a
 * changed package gains a new entry beside its old one.
 */
#include "RuruvavOzed/Export/LoudnessCache.h"

#include "RuruvavOzed/Export/DecimalText.h"
#include "RuruvavOzed/Export/Loudness.h"
#include "RuruvavOzed/Engine/SupportFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RuruvavOzed {

namespace {

constexpr long long distantPastSeconds = -62135769600LL;  // 1 January of the year 1, UTC

// 64-bit FNV-1a: xor first, then multiply, with unsigned overflow wrapping. A change to the steps
// or the starting value makes every stored key miss.
void fnv(std::uint64_t& h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ULL;
    }
}

void fingerprintFile(std::uint64_t& h, const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    // The extra byte is the string's terminating zero. It marks where the name ends, so bytes
    // cannot shift between a name and what follows it and still hash alike.
    fnv(h, name.data(), name.size() + 1);
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        // Absence is hashed too, so the key changes when the file later appears.
        fnv(h, "missing", 7);
        return;
    }
    // An array of one integer type has no padding bytes that could bring stray values into the
    // hash. The status change time also catches a file whose modification time was set back.
    const long long facts[] = {static_cast<long long>(st.st_size), static_cast<long long>(st.st_ino),
                               static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec),
                               static_cast<long long>(st.st_ctim.tv_sec), static_cast<long long>(st.st_ctim.tv_nsec)};
    fnv(h, facts, sizeof facts);
}

/// JSON text for the cache file: the studio's number form, slashes escaped as the file has them.
std::string jsonString(const std::string& s) {
    std::string text = nlohmann::json(s).dump();
    std::string out;
    for (char c : text) {
        if (c == '/')
            out += '\\';
        out += c;
    }
    return out;
}

std::string encode(const std::map<std::string, ExportLoudness>& entries) {
    // Keys sorted at both levels, two-space indentation.
    std::string out = "{";
    bool firstEntry = true;
    for (const auto& [key, e] : entries) {
        out += firstEntry ? "\n" : ",\n";
        firstEntry = false;
        out += "  " + jsonString(key) + " : {";
        // The outer keys are sorted by the map, but these are in alphabetical order only because
        // they are added that way; a new member has to go in at its sorted place. Absent values
        // are left out.
        std::vector<std::pair<std::string, std::string>> members;
        if (e.integratedLUFS)
            members.emplace_back("integratedLUFS", DecimalText::shortest(*e.integratedLUFS));
        if (e.preset)
            members.emplace_back("preset", jsonString(*e.preset));
        members.emplace_back("source", jsonString(e.source));
        if (e.truePeakDBTP)
            members.emplace_back("truePeakDBTP", DecimalText::shortest(*e.truePeakDBTP));
        for (std::size_t i = 0; i < members.size(); ++i)
            out += (i ? ",\n" : "\n") + std::string("    \"") + members[i].first + "\" : " + members[i].second;
        out += "\n  }";
    }
    out += "\n}";
    return out;
}

} // namespace

LoudnessCache::LoudnessCache(std::filesystem::path url) : url_(std::move(url)) {
    // A damaged cache only costs measurements; it is replaced by the next store.
    const SupportFile::JSONRead file = SupportFile::readJSON(url_);
    if (!file.json || !file.json->is_object())
        return;
    try {
        // Filled aside and moved in only when complete, so one unreadable entry drops the whole
        // file's contents and never leaves half of them loaded.
        std::map<std::string, ExportLoudness> read;
        for (const auto& [key, value] : file.json->items())
            read.emplace(key, ExportLoudness::fromJSON(value));
        entries_ = std::move(read);
    } catch (const std::exception&) {
    }
}

LoudnessCache& LoudnessCache::shared() {
    static LoudnessCache cache(SupportFile::url("loudness.json"));
    return cache;
}

std::string LoudnessCache::key(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec)
        absolute = folder;
    std::string path = absolute.lexically_normal().string();
    // Makes "/a/b/" and "/a/./b" share the key path "/a/b"; the size test keeps the root "/" as it
    // is.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();

    long long seconds = distantPastSeconds;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        seconds = static_cast<long long>(st.st_mtim.tv_sec);

    std::uint64_t h = 0xcbf29ce484222325ULL;
    fingerprintFile(h, folder / "song.json");
    const std::filesystem::path reference = folder / Loudness::referenceMixName;
    // This choice has to match the one in Loudness::measure. If the two differ, audio that is
    // measured could change without changing the key.
    if (std::filesystem::exists(reference, ec)) {
        fingerprintFile(h, reference);
    } else {
        for (const auto& track : Loudness::trackFiles(folder))
            fingerprintFile(h, track);
    }
    // Sixteen hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return path + "|" + std::to_string(seconds) + "|" + hex;
}

std::optional<ExportLoudness> LoudnessCache::cached(const std::filesystem::path& folder) const {
    const std::string k = key(folder);
    std::lock_guard guard(lock_);
    auto it = entries_.find(k);
    if (it == entries_.end())
        return std::nullopt;
    return it->second;
}

ExportLoudness LoudnessCache::loudness(const std::filesystem::path& folder) {
    if (auto hit = cached(folder))
        return *hit;
    // The key is taken before measuring. If a file changes meanwhile, the reading is stored under
    // the earlier state and the next look-up misses and measures again.
    const std::string k = key(folder);
    ExportLoudness reading = Loudness::measure(folder);
    std::map<std::string, ExportLoudness> snapshot;
    {
        std::lock_guard guard(lock_);
        // Two threads that miss on the same package both measure it, and the later assignment
        // stands.
        entries_[k] = reading;
        snapshot = entries_;
    }
    save(snapshot);
    return reading;
}

void LoudnessCache::save(const std::map<std::string, ExportLoudness>& snapshot) const {
    // A cache that cannot be written only costs measurements next time.
    SupportFile::writeAtomically(url_, encode(snapshot));
}

} // namespace RuruvavOzed
