/*
 * Finds the installed LV2 effects that can serve as pedals and registers them. scan reads the
 * plug-ins under the world's lock, drops the unsuitable ones, reuses remembered verdicts and tries
 * the rest in child processes on a few threads; then it sorts the entries into effects and
 * left-out ones and saves new verdicts. Throughout, an empty sentence means nothing speaks against
 * the plug-in; otherwise it is the reason, without the name. registerInto gives the registry a
 * factory per effect, which looks the plug-in up again by URI when a unit is wanted.
 */
#include "Platform/Units/LV2Plugins.h"

#include "Platform/Files/WholeFile.h"
#include "Platform/Units/LV2Instance.h"
#include "Platform/Units/LV2Trial.h"
#include "Platform/Units/LV2Unit.h"
#include "Platform/Units/LV2World.h"
#include "Platform/Units/UnitRegistry.h"
#include "Platform/Units/UnitStatus.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace Platform::Units {
namespace {

using LV2::world;

// Takes over the node and frees it, so it must be given only nodes the caller owns. A missing or
// empty text gives the fallback.
std::string nodeText(LilvNode* node, const std::string& otherwise) {
    if (!node) return otherwise;
    std::string out = lilv_node_as_string(node);
    lilv_node_free(node);
    return out.empty() ? otherwise : out;
}

// Gives "no inputs", "1 input" or "2 inputs".
std::string counted(size_t count, const char* word) {
    if (count == 0) return std::string("no ") + word + "s";
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Why a plug-in cannot be a pedal here; empty when it can. The caller holds the world's lock.
std::string unusable(const LilvPlugin* plugin, const LV2::Ports& p) {
    LV2::World& w = world();
    if (lilv_node_equals(lilv_plugin_class_get_uri(lilv_plugin_get_class(plugin)), w.instrument))
        return "is an instrument";
    if (p.audioIn.empty() && p.audioOut.empty()) return "has no audio input and output";
    // One in and one out or two and two pass; one in and two out does not.
    if (p.audioIn.size() != p.audioOut.size() || p.audioIn.size() > 2)
        return "has " + counted(p.audioIn.size(), "input") + " and " + counted(p.audioOut.size(), "output") +
               "; a board takes mono or stereo";
    std::string missing;
    LilvNodes* required = lilv_plugin_get_required_features(plugin);
    LILV_FOREACH (nodes, i, required) {
        const std::string uri = lilv_node_as_uri(lilv_nodes_get(required, i));
        if (missing.empty() && !LV2::givenFeatures().count(uri)) missing = uri;
    }
    lilv_nodes_free(required);
    if (!missing.empty()) return "needs the host feature " + missing;
    // A port of a kind the host does not know may be left with silence only when it is optional.
    for (const LV2::Port& port : p.all)
        if (port.kind == LV2::PortKind::other && !port.optional)
            return "needs the host feature " + (port.type.empty() ? std::string("of an unknown port") : port.type);
    return {};
}

std::string bundlePath(const LilvPlugin* plugin) {
    char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_bundle_uri(plugin)), nullptr);
    // Copied before lilv's own string goes back through lilv_free; a URI that does not parse as a
    // file gives an empty path.
    std::string out = path ? path : "";
    lilv_free(path);
    return out;
}

std::filesystem::path libraryPath(const LilvPlugin* plugin) {
    const LilvNode* library = lilv_plugin_get_library_uri(plugin);
    if (!library) return {};
    char* path = lilv_file_uri_parse(lilv_node_as_uri(library), nullptr);
    std::filesystem::path out = path ? path : "";
    lilv_free(path);
    return out;
}

// The newest modification time, in nanoseconds, among the bundle's direct entries; subfolders are
// not searched. It stays 0 when the folder cannot be read. scan compares it to decide whether a
// remembered verdict still holds.
int64_t bundleTime(const std::string& bundle) {
    int64_t newest = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(bundle, error)) {
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) == 0)
            newest = std::max<int64_t>(newest, int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec);
    }
    return newest;
}

// The probe's verdict on one plug-in at one bundle time: empty when it passed.
struct Verdict {
    int64_t time = 0;
    std::string sentence;
};

// Each line is time, URI and sentence, separated by tabs; an empty sentence is a pass. A missing
// file gives an empty map and an incomplete or unparsable line is skipped, so those plug-ins are
// tried again.
std::map<std::string, Verdict> readMemory(const std::filesystem::path& file) {
    std::map<std::string, Verdict> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string time, uri, sentence;
        if (!std::getline(fields, time, '\t') || !std::getline(fields, uri, '\t')) continue;
        std::getline(fields, sentence);
        try {
            out[uri] = {std::stoll(time), sentence};
        } catch (...) {
        }
    }
    return out;
}

void writeMemory(const std::filesystem::path& file, const std::map<std::string, Verdict>& verdicts) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ostringstream out;
    for (const auto& [uri, verdict] : verdicts) out << verdict.time << '\t' << uri << '\t' << verdict.sentence << '\n';
    // Not flushed: what is lost the next scan tries again, in a child of its own.
    Platform::Files::WholeFile::replace(QByteArray(file.c_str()), out.str(), {.flush = false});
}

// One plug-in as the scan sees it: left out for what it is, or to be tried, or tried.
struct Entry {
    LV2Effect effect;
    std::string sentence;   // why it is left out, without its name
    bool toTry = false;
    bool tried = false;
};

} // namespace

// Derives the codes from the URI alone, so a plug-in has the same description on each scan. The
// high half of the hash becomes the subtype, the low half the manufacturer.
ComponentDescription LV2Plugins::description(const std::string& uri) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : uri) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // A 0 field in a search matches anything, so 0 becomes 1; the two named codes are stepped over
    // likewise.
    auto half = [](uint32_t value) {
        while (value == 0 || value == ComponentDescription::code("Oxbn") || value == ComponentDescription::code("appl"))
            ++value;
        return value;
    };
    return {ComponentDescription::effectType, half(uint32_t(hash >> 32)), half(uint32_t(hash)), 0, 0};
}

LV2ScanResult LV2Plugins::scan(const std::filesystem::path& probeProgram, const std::filesystem::path& memory,
                               LV2ScanControl* control) {
    LV2::World& w = world();
    std::vector<Entry> entries;
    {
        std::lock_guard hold(w.lock);
        const LilvPlugins* plugins = lilv_world_get_all_plugins(w.world);
        LILV_FOREACH (plugins, i, plugins) {
            const LilvPlugin* plugin = lilv_plugins_get(plugins, i);
            Entry entry;
            LV2Effect& effect = entry.effect;
            effect.uri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
            effect.name = nodeText(lilv_plugin_get_name(plugin), effect.uri);
            effect.author = nodeText(lilv_plugin_get_author_name(plugin), "LV2");
            effect.bundle = bundlePath(plugin);
            effect.description = description(effect.uri);
            entry.sentence = unusable(plugin, LV2::ports(plugin));
            if (entry.sentence.empty() && !std::filesystem::exists(libraryPath(plugin)))
                entry.sentence = "is missing its plug-in library";
            entries.push_back(std::move(entry));
        }
    }

    auto verdicts = memory.empty() ? std::map<std::string, Verdict>() : readMemory(memory);
    std::vector<Entry*> toTry;
    for (Entry& entry : entries) {
        // Without a probe program nothing is tried: what passed the checks above counts as usable,
        // whatever verdicts are remembered.
        if (!entry.sentence.empty() || probeProgram.empty()) continue;
        entry.effect.bundleTime = bundleTime(entry.effect.bundle);
        const auto known = verdicts.find(entry.effect.uri);
        // Failures are remembered as well as passes, so a plug-in that failed is left out without
        // a new trial until its bundle time changes.
        if (known != verdicts.end() && known->second.time == entry.effect.bundleTime) {
            entry.sentence = known->second.sentence;
        } else {
            entry.toTry = true;
            // entries no longer grows, so these pointers hold through the trials.
            toTry.push_back(&entry);
        }
    }

    // A few trials at once: each is a process of its own, mostly waiting on the plug-in's library.
    std::atomic<size_t> next{0}, done{0};
    const double rate = control && control->sampleRate > 0 ? control->sampleRate : 48000;
    auto trials = [&] {
        // Each thread claims an index no other gets, so entries are written without a lock and
        // read again only after the joins.
        for (size_t i; (i = next.fetch_add(1)) < toTry.size();) {
            if (control && control->stop.load()) return;
            Entry& entry = *toTry[i];
            // A stop ends a trial under way too: that plug-in stays untried, not remembered.
            auto verdict = LV2::tryInChild(probeProgram, entry.effect.uri, rate, control ? &control->stop : nullptr);
            if (!verdict) return;
            entry.sentence = std::move(*verdict);
            entry.tried = true;
            const size_t count = done.fetch_add(1) + 1;
            // Runs on whichever thread finished the trial, so calls can overlap and counts can
            // arrive out of order.
            if (control && control->progress) control->progress(count, toTry.size());
        }
    };
    // At most four: ten trials on eight cores give 4, two give 2. An unknown core count is
    // reported as 0 and taken as 1.
    const size_t width = std::min<size_t>(toTry.size(), std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4));
    std::vector<std::thread> threads;
    // Starts at 1 because this thread does its share below.
    for (size_t i = 1; i < width; ++i) threads.emplace_back(trials);
    trials();
    for (std::thread& thread : threads) thread.join();

    LV2ScanResult result;
    bool changed = false;
    for (Entry& entry : entries) {
        // Neither an effect nor left out: a later scan can try it again.
        if (entry.toTry && !entry.tried) {
            result.stopped = true;
            continue;
        }
        if (entry.tried) {
            verdicts[entry.effect.uri] = {entry.effect.bundleTime, entry.sentence};
            changed = true;
        }
        if (!entry.sentence.empty())
            result.leftOut.push_back({entry.effect.uri, entry.effect.name,
                                      entry.effect.name + " " + entry.sentence + "."});
        else
            result.effects.push_back(std::move(entry.effect));
    }
    // Also after a stop, so finished trials are not repeated. Verdicts on plug-ins no longer
    // installed are kept.
    if (changed && !memory.empty()) writeMemory(memory, verdicts);
    return result;
}

void LV2Plugins::registerInto(UnitRegistry& registry, const std::vector<LV2Effect>& effects) {
    for (const LV2Effect& effect : effects) {
        // Copies for the factory, which can be called after the effects list is gone.
        const std::string uri = effect.uri;
        const std::string name = effect.author + ": " + effect.name;
        registry.registerComponent(effect.description, name, [uri, name](const ComponentDescription& d) {
            const LilvPlugin* plugin = nullptr;
            {
                // The lock covers only the look-up; LV2::Instance takes the same lock itself when
                // it is made.
                std::lock_guard hold(world().lock);
                plugin = world().plugin(uri);
            }
            if (!plugin) throw UnitError(Status::componentNotFound, "The plug-in is no longer installed.");
            return std::unique_ptr<EffectUnit>(new LV2::Unit(d, name, plugin));
        });
    }
}

void LV2Plugins::setFilesFolder(const std::filesystem::path& folder) { LV2::setFilesFolder(folder); }

void LV2Plugins::setCodeKeeper(CodeKeeper keeper) { LV2::setCodeKeeper(keeper); }

} // namespace Platform::Units
