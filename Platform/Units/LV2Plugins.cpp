#include "Platform/Units/LV2Plugins.h"

#include "Platform/Units/EffectUnit.h"
#include "Platform/Units/UnitRegistry.h"
#include "Platform/Units/UnitStatus.h"

#include <lilv/lilv.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace Platform::Units {
namespace {

constexpr uint32_t probeFrames = 64;
constexpr int probeSeconds = 5;

// One lilv world for the process: plug-in data is read once and shared by every unit.
struct World {
    LilvWorld* world = nullptr;
    LilvNode *input, *output, *audio, *control, *latency, *reportsLatency, *instrument;
    std::mutex urids;
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris{""};

    World() {
        world = lilv_world_new();
        lilv_world_load_all(world);
        input = lilv_new_uri(world, LV2_CORE__InputPort);
        output = lilv_new_uri(world, LV2_CORE__OutputPort);
        audio = lilv_new_uri(world, LV2_CORE__AudioPort);
        control = lilv_new_uri(world, LV2_CORE__ControlPort);
        latency = lilv_new_uri(world, LV2_CORE__latency);
        reportsLatency = lilv_new_uri(world, LV2_CORE__reportsLatency);
        instrument = lilv_new_uri(world, LV2_CORE__InstrumentPlugin);
    }

    const LilvPlugin* plugin(const std::string& uri) {
        LilvNode* node = lilv_new_uri(world, uri.c_str());
        const LilvPlugin* found = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), node);
        lilv_node_free(node);
        return found;
    }

    LV2_URID map(const char* uri) {
        std::lock_guard<std::mutex> hold(urids);
        auto [it, added] = ids.emplace(uri, LV2_URID(uris.size()));
        if (added) uris.emplace_back(uri);
        return it->second;
    }
    const char* unmap(LV2_URID id) {
        std::lock_guard<std::mutex> hold(urids);
        return id < uris.size() ? uris[id].c_str() : nullptr;
    }
};

World& world() {
    static World* shared = new World();   // plug-in libraries stay loaded to the end of the process
    return *shared;
}

std::string text(LilvNode* node, const std::string& otherwise) {
    if (!node) return otherwise;
    std::string out = lilv_node_as_string(node);
    lilv_node_free(node);
    return out.empty() ? otherwise : out;
}

// The features we give: URID map and unmap, options with the block lengths, bounded blocks.
struct Features {
    LV2_URID_Map map{nullptr, [](LV2_URID_Map_Handle, const char* uri) { return world().map(uri); }};
    LV2_URID_Unmap unmap{nullptr, [](LV2_URID_Unmap_Handle, LV2_URID id) { return world().unmap(id); }};
    int32_t maxBlock = int32_t(4096), minBlock = 1;
    LV2_Options_Option options[3];
    LV2_Feature mapFeature{LV2_URID__map, &map};
    LV2_Feature unmapFeature{LV2_URID__unmap, &unmap};
    LV2_Feature optionsFeature{LV2_OPTIONS__options, options};
    LV2_Feature bounded{LV2_BUF_SIZE__boundedBlockLength, nullptr};
    const LV2_Feature* list[5] = {&mapFeature, &unmapFeature, &optionsFeature, &bounded, nullptr};

    explicit Features(uint32_t maximum) : maxBlock(int32_t(maximum)) {
        const LV2_URID intType = world().map("http://lv2plug.in/ns/ext/atom#Int");
        options[0] = {LV2_OPTIONS_INSTANCE, 0, world().map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), intType, &maxBlock};
        options[1] = {LV2_OPTIONS_INSTANCE, 0, world().map(LV2_BUF_SIZE__minBlockLength), sizeof(int32_t), intType, &minBlock};
        options[2] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
    }
    static const std::set<std::string>& given() {
        // inPlaceBroken is honoured rather than given: such a plug-in gets separate buffers.
        static const std::set<std::string> uris{LV2_URID__map, LV2_URID__unmap, LV2_OPTIONS__options,
                                                LV2_BUF_SIZE__boundedBlockLength, LV2_CORE__inPlaceBroken};
        return uris;
    }
};

struct Ports {
    std::vector<uint32_t> audioIn, audioOut, controlIn, controlOut;
    int64_t latency = -1;   // the output control port that reports it
};

Ports ports(const LilvPlugin* plugin) {
    World& w = world();
    Ports out;
    const uint32_t count = lilv_plugin_get_num_ports(plugin);
    for (uint32_t i = 0; i < count; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        const bool in = lilv_port_is_a(plugin, port, w.input), outward = lilv_port_is_a(plugin, port, w.output);
        if (lilv_port_is_a(plugin, port, w.audio)) (in ? out.audioIn : out.audioOut).push_back(i);
        else if (lilv_port_is_a(plugin, port, w.control) && in) out.controlIn.push_back(i);
        else if (lilv_port_is_a(plugin, port, w.control) && outward) {
            out.controlOut.push_back(i);
            if (lilv_port_has_property(plugin, port, w.reportsLatency)) out.latency = i;
        }
    }
    if (out.latency < 0)
        if (const LilvPort* port = lilv_plugin_get_port_by_designation(plugin, w.output, w.latency))
            out.latency = lilv_port_get_index(plugin, port);
    return out;
}

// Why a plug-in cannot be an effect here; empty when it can.
std::string unusable(const LilvPlugin* plugin, const Ports& p) {
    World& w = world();
    const LilvNode* classURI = lilv_plugin_class_get_uri(lilv_plugin_get_class(plugin));
    if (lilv_node_equals(classURI, w.instrument)) return "is an instrument, not an effect";
    if (p.audioIn.empty() || p.audioOut.empty() || p.audioIn.size() > 2 || p.audioOut.size() > 2 ||
        p.audioIn.size() != p.audioOut.size())
        return "does not take and give mono or stereo audio";
    LilvNodes* required = lilv_plugin_get_required_features(plugin);
    std::string missing;
    LILV_FOREACH (nodes, i, required) {
        const std::string uri = lilv_node_as_uri(lilv_nodes_get(required, i));
        if (!Features::given().count(uri)) missing = uri;
    }
    lilv_nodes_free(required);
    if (!missing.empty()) return "needs a feature the studio does not give (" + missing + ")";
    return {};
}

std::string bundlePath(const LilvPlugin* plugin) {
    char* path = lilv_file_uri_parse(lilv_node_as_uri(lilv_plugin_get_bundle_uri(plugin)), nullptr);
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
    const auto temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& [uri, verdict] : verdicts) out << verdict.time << '\t' << uri << '\t' << verdict.sentence << '\n';
        if (!out) return;
    }
    std::filesystem::rename(temporary, file, error);
}

// Runs the probe program on one URI; empty when it came back well.
std::string probe(const std::filesystem::path& program, const std::string& uri) {
    pid_t child = 0;
    const std::string path = program.string();
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(uri.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return "could not be tried (the probe did not start)";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(probeSeconds);
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return "stalled when it was tried and was stopped after " + std::to_string(probeSeconds) + " seconds";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFSIGNALED(status)) return "crashed when it was tried (signal " + std::to_string(WTERMSIG(status)) + ")";
    if (WEXITSTATUS(status) != 0) return "could not be instantiated";
    return {};
}

// An LV2 effect as a unit. A mono plug-in runs twice, once per channel of the stereo chain; the
// control inputs are its parameters, addressed by port index.
class LV2Unit final : public EffectUnit {
public:
    LV2Unit(const ComponentDescription& description, std::string name, const LilvPlugin* plugin)
        : EffectUnit(description, std::move(name)), plugin_(plugin), ports_(ports(plugin)) {
        const uint32_t count = lilv_plugin_get_num_ports(plugin);
        std::vector<float> minimum(count), maximum(count), initial(count);
        lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), initial.data());
        controls_.assign(count, 0.0f);
        for (uint32_t index : ports_.controlIn) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, index);
            UnitParameter parameter;
            parameter.identifier = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
            parameter.name = text(lilv_port_get_name(plugin, port), parameter.identifier);
            parameter.address = index;
            parameter.minimum = std::isnan(minimum[index]) ? 0.0f : minimum[index];
            parameter.maximum = std::isnan(maximum[index]) ? 1.0f : maximum[index];
            parameter.initial = std::isnan(initial[index]) ? parameter.minimum : initial[index];
            controls_[index] = parameter.initial;
            parameters_.push_back(parameter);
        }
        values_ = std::make_unique<std::atomic<float>[]>(count);
        for (uint32_t i = 0; i < count; ++i) values_[i].store(controls_[i]);
        LilvNode* broken = lilv_new_uri(world().world, LV2_CORE__inPlaceBroken);
        inPlace_ = !lilv_plugin_has_feature(plugin, broken);
        lilv_node_free(broken);
    }
    ~LV2Unit() override { unprepare(); }

    float value(uint64_t address) const override {
        return parameter(address) ? values_[address].load(std::memory_order_relaxed) : 0.0f;
    }
    void setValue(uint64_t address, float value) override {
        if (const auto* p = parameter(address)) {
            values_[address].store(p->clamped(value), std::memory_order_relaxed);
            edits_.fetch_add(1, std::memory_order_release);
        }
    }
    double latency() const override {
        return rate_ > 0 && ports_.latency >= 0 ? double(latencyFrames_.load()) / rate_ : 0.0;
    }
    bool processesInPlace() const override { return inPlace_; }

protected:
    void prepare(double sampleRate, uint32_t capacity) override {
        unprepare();
        rate_ = sampleRate;
        features_ = std::make_unique<Features>(capacity);
        const size_t runs = ports_.audioIn.size() == 1 ? inputFormat().channels : 1;
        for (size_t i = 0; i < runs; ++i) {
            LilvInstance* instance = lilv_plugin_instantiate(plugin_, sampleRate, features_->list);
            if (!instance) {
                unprepare();
                throw UnitError(Status::failedInitialization, "The plug-in could not be instantiated.");
            }
            instances_.push_back(instance);
            outputs_.emplace_back(lilv_plugin_get_num_ports(plugin_), 0.0f);
        }
        for (size_t i = 0; i < instances_.size(); ++i) {
            for (uint32_t index : ports_.controlIn) lilv_instance_connect_port(instances_[i], index, &controls_[index]);
            for (uint32_t index : ports_.controlOut) lilv_instance_connect_port(instances_[i], index, &outputs_[i][index]);
            lilv_instance_activate(instances_[i]);
        }
        // A plug-in tells its latency from a run: one silent block before the first real one.
        std::vector<float> silence(probeFrames, 0.0f), sink(probeFrames, 0.0f);
        for (LilvInstance* instance : instances_) {
            for (uint32_t index : ports_.audioIn) lilv_instance_connect_port(instance, index, silence.data());
            for (uint32_t index : ports_.audioOut) lilv_instance_connect_port(instance, index, sink.data());
            lilv_instance_run(instance, probeFrames);
        }
        if (ports_.latency >= 0 && !outputs_.empty()) latencyFrames_.store(outputs_[0][size_t(ports_.latency)]);
        // The probe's buffers go: every audio port is connected again at the first block.
        inWires_.clear();
        outWires_.clear();
        const bool mono = ports_.audioIn.size() == 1;
        const uint32_t last = inputFormat().channels - 1;
        for (uint32_t i = 0; i < uint32_t(instances_.size()); ++i) {
            for (uint32_t p = 0; p < uint32_t(ports_.audioIn.size()); ++p)
                inWires_.push_back({instances_[i], ports_.audioIn[p], std::min(mono ? i : p, last), nullptr});
            for (uint32_t p = 0; p < uint32_t(ports_.audioOut.size()); ++p)
                outWires_.push_back({instances_[i], ports_.audioOut[p], std::min(mono ? i : p, last), nullptr});
        }
        seen_ = edits_.load(std::memory_order_acquire) - 1;   // the first block reads every value
    }
    void unprepare() override {
        for (LilvInstance* instance : instances_) {
            lilv_instance_deactivate(instance);
            lilv_instance_free(instance);
        }
        instances_.clear();
        outputs_.clear();
        inWires_.clear();
        outWires_.clear();
    }
    void process(const BufferList& input, BufferList& output, uint32_t frames) noexcept override {
        // The values are read again only after an edit.
        if (const uint32_t edits = edits_.load(std::memory_order_acquire); edits != seen_) {
            seen_ = edits;
            for (uint32_t index : ports_.controlIn) controls_[index] = values_[index].load(std::memory_order_relaxed);
        }
        // A chain hands the same buffers block after block: a port is connected again only when its
        // buffer moved. The lists hold the channels of the format the wires were made for.
        connect(inWires_, input);
        connect(outWires_, output);
        for (LilvInstance* instance : instances_) lilv_instance_run(instance, frames);
        if (ports_.latency >= 0 && !outputs_.empty())
            latencyFrames_.store(outputs_[0][size_t(ports_.latency)], std::memory_order_relaxed);
    }

private:
    // An audio port of an instance and the channel it plays, with the buffer it was last given.
    struct Wire {
        LilvInstance* instance;
        uint32_t port;
        uint32_t channel;
        const float* connected;
    };
    static void connect(std::vector<Wire>& wires, const BufferList& list) noexcept {
        for (Wire& wire : wires)
            if (float* data = list.buffers[wire.channel].data; wire.connected != data) {
                lilv_instance_connect_port(wire.instance, wire.port, data);
                wire.connected = data;
            }
    }

    const LilvPlugin* plugin_;
    Ports ports_;
    std::vector<float> controls_;                     // what the plug-in reads, written at each run
    std::unique_ptr<std::atomic<float>[]> values_;    // what the host set
    std::vector<std::vector<float>> outputs_;          // control outputs per instance
    std::vector<LilvInstance*> instances_;
    std::vector<Wire> inWires_, outWires_;
    std::atomic<uint32_t> edits_{0};                   // setValue calls so far
    uint32_t seen_ = 0;                                // the edits the plug-in's values hold
    bool inPlace_ = true;
    std::unique_ptr<Features> features_;
    std::atomic<float> latencyFrames_{0};
    double rate_ = 0;
};

} // namespace

ComponentDescription LV2Plugins::description(const std::string& uri) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : uri) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    auto half = [](uint32_t value) {
        while (value == 0 || value == ComponentDescription::code("Oxbn") || value == ComponentDescription::code("appl"))
            ++value;
        return value;
    };
    return {ComponentDescription::effectType, half(uint32_t(hash >> 32)), half(uint32_t(hash)), 0, 0};
}

LV2ScanResult LV2Plugins::scan(const std::filesystem::path& probeProgram, const std::filesystem::path& memory) {
    World& w = world();
    LV2ScanResult result;
    auto verdicts = memory.empty() ? std::map<std::string, Verdict>() : readMemory(memory);
    bool changed = false;
    const LilvPlugins* plugins = lilv_world_get_all_plugins(w.world);
    LILV_FOREACH (plugins, i, plugins) {
        const LilvPlugin* plugin = lilv_plugins_get(plugins, i);
        const std::string uri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
        const std::string name = text(lilv_plugin_get_name(plugin), uri);
        const Ports p = ports(plugin);
        if (const std::string why = unusable(plugin, p); !why.empty()) continue;   // not an effect at all
        LV2Effect effect{uri, name, text(lilv_plugin_get_author_name(plugin), "LV2"), bundlePath(plugin), 0,
                         description(uri)};
        effect.bundleTime = bundleTime(effect.bundle);
        if (!std::filesystem::exists(libraryPath(plugin))) {
            result.leftOut.push_back({uri, name, name + " is missing its plug-in library."});
            continue;
        }
        if (!probeProgram.empty()) {
            auto known = verdicts.find(uri);
            if (known == verdicts.end() || known->second.time != effect.bundleTime) {
                verdicts[uri] = {effect.bundleTime, probe(probeProgram, uri)};
                changed = true;
                known = verdicts.find(uri);
            }
            if (!known->second.sentence.empty()) {
                result.leftOut.push_back({uri, name, name + " " + known->second.sentence + "."});
                continue;
            }
        }
        result.effects.push_back(std::move(effect));
    }
    if (changed && !memory.empty()) writeMemory(memory, verdicts);
    return result;
}

void LV2Plugins::registerInto(UnitRegistry& registry, const std::vector<LV2Effect>& effects) {
    for (const LV2Effect& effect : effects) {
        const std::string uri = effect.uri;
        const std::string name = effect.author + ": " + effect.name;
        registry.registerComponent(effect.description, name, [uri, name](const ComponentDescription& d) {
            const LilvPlugin* plugin = world().plugin(uri);
            if (!plugin) throw UnitError(Status::componentNotFound, "The plug-in is no longer installed.");
            return std::unique_ptr<EffectUnit>(new LV2Unit(d, name, plugin));
        });
    }
}

int LV2Plugins::probeMain(const std::string& uri) {
    const LilvPlugin* plugin = world().plugin(uri);
    if (!plugin) return 2;
    const Ports p = ports(plugin);
    Features features(probeFrames);
    LilvInstance* instance = lilv_plugin_instantiate(plugin, 48000, features.list);
    if (!instance) return 3;
    const uint32_t count = lilv_plugin_get_num_ports(plugin);
    std::vector<float> minimum(count), maximum(count), initial(count), controls(count, 0.0f);
    lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), initial.data());
    std::vector<float> silence(probeFrames, 0.0f), sink(probeFrames * p.audioOut.size(), 0.0f);
    for (uint32_t index : p.controlIn) {
        controls[index] = std::isnan(initial[index]) ? 0.0f : initial[index];
        lilv_instance_connect_port(instance, index, &controls[index]);
    }
    for (uint32_t index : p.controlOut) lilv_instance_connect_port(instance, index, &controls[index]);
    for (uint32_t index : p.audioIn) lilv_instance_connect_port(instance, index, silence.data());
    for (size_t i = 0; i < p.audioOut.size(); ++i)
        lilv_instance_connect_port(instance, p.audioOut[i], sink.data() + i * probeFrames);
    lilv_instance_activate(instance);
    lilv_instance_run(instance, probeFrames);
    std::printf("%d\n", p.latency >= 0 ? int(controls[size_t(p.latency)]) : 0);
    lilv_instance_deactivate(instance);
    lilv_instance_free(instance);
    return 0;
}

} // namespace Platform::Units
