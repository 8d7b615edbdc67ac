// Three installed LV2 plug-ins (eg-amp, x42-dpl stereo, x42-dpl mono; the mono ones twice for the
// stereo chain) printed through the offline render graph, against lilv running the same instances
// directly over the same audio: counter "x_realtime" for both, and the print's share of the direct
// loop's speed is the number to watch (0.95 or more). Then the same board live on a virtual
// device at 64, 128 and 256 frames for ten virtual minutes, its cycles on a real-time thread as a
// device's are: "missed" counts cycles whose render took longer than the cycle lasts, "waits" the
// times the audio thread blocked on anything.
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/VirtualDevice.h"
#include "Platform/Units/LV2Plugins.h"
#include "Platform/Units/LiveGraph.h"
#include "Platform/Units/OfflineRenderGraph.h"
#include "Platform/Units/UnitRegistry.h"

#include <benchmark/benchmark.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <chrono>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Units = Platform::Units;

namespace {

constexpr double rate = 48000;
constexpr uint32_t block = 512;
const char* const plugIns[] = {"http://lv2plug.in/plugins/eg-amp", "http://gareus.org/oss/lv2/dpl#stereo",
                               "http://gareus.org/oss/lv2/dpl#mono"};

std::vector<float> guitar(size_t frames) {
    std::vector<float> out(frames);
    for (size_t i = 0; i < frames; ++i)
        out[i] = 0.6f * float(std::sin(double(i) * 0.021) * std::exp(-double(i % 24000) / 9000.0));
    return out;
}

Units::UnitRegistry& registry() {
    static Units::UnitRegistry* r = [] {
        auto* made = new Units::UnitRegistry;
        Units::LV2Plugins::registerInto(*made, Units::LV2Plugins::scan({}, {}).effects);
        return made;
    }();
    return *r;
}

std::vector<std::unique_ptr<Units::EffectUnit>> board() {
    std::vector<std::unique_ptr<Units::EffectUnit>> units;
    for (const char* uri : plugIns) units.push_back(registry().instantiate(Units::LV2Plugins::description(uri)));
    return units;
}

void BM_BoardPrint(benchmark::State& state) {
    auto units = board();
    std::vector<Units::EffectUnit*> chain;
    for (auto& u : units) chain.push_back(u.get());
    const auto input = guitar(size_t(rate * 10));
    std::vector<float> outL(block), outR(block);
    // Prepared once, as the direct loop's instances are: what is timed is the print itself.
    Units::OfflineRenderGraph graph({rate, 2}, block);
    graph.start(chain);
    for (auto _ : state) {
        for (size_t at = 0; at + block <= input.size(); at += block) {
            const float* in[] = {input.data() + at, input.data() + at};
            graph.schedule(in, block);
            Units::BufferList out;
            out.count = 2;
            out.buffers[0] = {outL.data(), block * sizeof(float)};
            out.buffers[1] = {outR.data(), block * sizeof(float)};
            graph.renderOffline(block, out);
        }
        benchmark::DoNotOptimize(outL.data());
    }
    graph.stop();
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()) * 10, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BoardPrint)->Unit(benchmark::kMillisecond)->UseRealTime();

LV2_URID mapURI(LV2_URID_Map_Handle handle, const char* uri) {
    auto& ids = *static_cast<std::map<std::string, LV2_URID>*>(handle);
    return ids.emplace(uri, LV2_URID(ids.size() + 1)).first->second;
}

// The same plug-ins run by lilv alone: each instance's ports connected once, every one of them
// (atom inputs to an empty sequence and atom outputs to an empty buffer, set again before every
// run, as LV2 asks), one run per block.
void BM_DirectLilvLoop(benchmark::State& state) {
    LilvWorld* world = lilv_world_new();
    lilv_world_load_all(world);
    std::map<std::string, LV2_URID> ids;
    LV2_URID_Map map{&ids, mapURI};
    LV2_Feature mapFeature{LV2_URID__map, &map};
    const LV2_Feature* features[] = {&mapFeature, nullptr};
    LilvNode* audio = lilv_new_uri(world, LV2_CORE__AudioPort);
    LilvNode* input = lilv_new_uri(world, LV2_CORE__InputPort);
    LilvNode* control = lilv_new_uri(world, LV2_CORE__ControlPort);
    LilvNode* atom = lilv_new_uri(world, LV2_ATOM__AtomPort);
    const LV2_URID sequence = mapURI(&ids, LV2_ATOM__Sequence), chunk = mapURI(&ids, LV2_ATOM__Chunk);
    constexpr uint32_t atomBytes = 65536;

    std::vector<float> left(block), right(block), silence(block), sink(block);
    struct Run {
        LilvInstance* instance;
        std::vector<float> controls;
        std::vector<std::vector<uint64_t>> atomIns, atomOuts;
    };
    std::vector<Run> runs;
    for (const char* uri : plugIns) {
        LilvNode* node = lilv_new_uri(world, uri);
        const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), node);
        lilv_node_free(node);
        const uint32_t ports = lilv_plugin_get_num_ports(plugin);
        std::vector<float> initial(ports);
        lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, initial.data());
        for (float& value : initial) value = std::isnan(value) ? 0.0f : value;
        std::vector<uint32_t> ins, outs;
        for (uint32_t p = 0; p < ports; ++p) {
            const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
            if (lilv_port_is_a(plugin, port, audio)) (lilv_port_is_a(plugin, port, input) ? ins : outs).push_back(p);
        }
        // A mono plug-in runs once per channel, in place.
        const int copies = ins.size() == 1 ? 2 : 1;
        for (int c = 0; c < copies; ++c) {
            Run run{lilv_plugin_instantiate(plugin, rate, features), initial, {}, {}};
            for (uint32_t p = 0; p < ports; ++p) {
                const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
                const bool in = lilv_port_is_a(plugin, port, input);
                if (lilv_port_is_a(plugin, port, audio)) continue;
                if (lilv_port_is_a(plugin, port, control)) {
                    lilv_instance_connect_port(run.instance, p, &run.controls[p]);
                } else if (lilv_port_is_a(plugin, port, atom)) {
                    auto& buffers = in ? run.atomIns : run.atomOuts;
                    buffers.emplace_back(atomBytes / 8, 0);
                    lilv_instance_connect_port(run.instance, p, buffers.back().data());
                } else {
                    lilv_instance_connect_port(run.instance, p, in ? silence.data() : sink.data());
                }
            }
            for (size_t k = 0; k < ins.size(); ++k)
                lilv_instance_connect_port(run.instance, ins[k], (copies == 2 ? c : int(k)) == 0 ? left.data() : right.data());
            for (size_t k = 0; k < outs.size(); ++k)
                lilv_instance_connect_port(run.instance, outs[k], (copies == 2 ? c : int(k)) == 0 ? left.data() : right.data());
            lilv_instance_activate(run.instance);
            runs.push_back(std::move(run));
        }
    }
    auto resetAtoms = [&](Run& run) {
        for (auto& buffer : run.atomIns) {
            auto* events = reinterpret_cast<LV2_Atom_Sequence*>(buffer.data());
            events->atom.size = sizeof(LV2_Atom_Sequence_Body);
            events->atom.type = sequence;
            events->body.unit = events->body.pad = 0;
        }
        for (auto& buffer : run.atomOuts) {
            auto* atom = reinterpret_cast<LV2_Atom*>(buffer.data());
            atom->size = atomBytes - sizeof(LV2_Atom);
            atom->type = chunk;
        }
    };
    const auto source = guitar(size_t(rate * 10));
    for (auto _ : state) {
        for (size_t at = 0; at + block <= source.size(); at += block) {
            std::copy_n(source.data() + at, block, left.data());
            std::copy_n(source.data() + at, block, right.data());
            for (Run& run : runs) {
                resetAtoms(run);
                lilv_instance_run(run.instance, block);
            }
        }
        benchmark::DoNotOptimize(left.data());
    }
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()) * 10, benchmark::Counter::kIsRate);
    for (Run& run : runs) {
        lilv_instance_deactivate(run.instance);
        lilv_instance_free(run.instance);
    }
    lilv_node_free(audio);
    lilv_node_free(input);
    lilv_node_free(control);
    lilv_node_free(atom);
    lilv_world_free(world);
}
BENCHMARK(BM_DirectLilvLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The device's I/O thread runs at real-time priority, as the ALSA backend's does, so the machine's
// other work cannot take the core in the middle of a cycle; without the right to it the cycles run
// at normal priority and "realtime" reads 0.
struct RealTimeThread {
    int policy = SCHED_OTHER;
    sched_param saved{};
    bool on = false;
    RealTimeThread() {
        pthread_getschedparam(pthread_self(), &policy, &saved);
        sched_param wanted{};
        wanted.sched_priority = 70;
        on = pthread_setschedparam(pthread_self(), SCHED_FIFO, &wanted) == 0;
    }
    ~RealTimeThread() {
        if (on) pthread_setschedparam(pthread_self(), policy, &saved);
    }
};

// Context switches of this thread so far: the ones it asked for (it waited on something: a lock, a
// page from disk, a sleep) and the ones forced on it (another thread took the core).
std::pair<long, long> switches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_nvcsw, usage.ru_nivcsw};
}

// Ten virtual minutes of the board live; a cycle whose render outlasts its own length is missed.
// "waits" counts the times a cycle gave up the core of its own accord: the audio thread must never.
void BM_LiveBoardTenMinutes(benchmark::State& state) {
    const auto frames = uint32_t(state.range(0));
    auto units = board();
    std::vector<Units::EffectUnit*> chain;
    for (auto& u : units) chain.push_back(u.get());
    Platform::Audio::VirtualDeviceConfig config;
    config.name = "Bench Box";
    config.uid = "lv2-live-bench-" + std::to_string(frames);
    config.bufferFrames = frames;
    auto device = Platform::Audio::VirtualDevice::plug(config);
    const auto input = guitar(size_t(rate * 10));
    const double period = double(frames) / rate;
    int64_t missed = 0;
    long waits = 0, preempted = 0;
    double worst = 0;
    bool realtime = false;
    for (auto _ : state) {
        Units::LiveGraph graph;
        graph.play(input, rate);
        graph.setChain(chain);
        graph.start(device);
        const auto cycles = int64_t(rate * 600 / frames);
        const RealTimeThread priority;
        realtime = priority.on;
        const auto before = switches();
        for (int64_t c = 0; c < cycles; ++c) {
            const auto start = std::chrono::steady_clock::now();
            device->runCycles(1);
            const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, took / period);
            if (took > period) ++missed;
        }
        const auto after = switches();
        waits += after.first - before.first;
        preempted += after.second - before.second;
        graph.stop();
    }
    device->unplug();
    state.counters["missed"] = double(missed);
    state.counters["worst_share"] = worst;
    state.counters["waits"] = double(waits);
    state.counters["preempted"] = double(preempted);
    state.counters["realtime"] = realtime ? 1 : 0;
}
BENCHMARK(BM_LiveBoardTenMinutes)->Arg(64)->Arg(128)->Arg(256)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
