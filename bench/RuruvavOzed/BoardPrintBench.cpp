// Print speed of a five-pedal board (a fitted fuzz, tape echo, chorus, compressor and plate) as a
// multiple of real time: counter "x_realtime" = seconds of audio printed per second of wall time.
// Beside it, a memcpy of the print's input samples gives the machine's memory speed.
#include "RuruvavOzed/Boards/BoardChain.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

using namespace RuruvavOzed;

namespace {

Board fivePedals() {
    PedalProfile p;
    p.id = "bench-fuzz";
    p.name = "Bench Fuzz";
    p.rate = 48000;
    p.preHighPassHz = 120;
    p.preLowPassHz = 5000;
    p.driveDB = 20;
    p.asymmetry = 1;
    p.hardness = 0.4;
    p.levelDB = -12;
    p.post = std::vector<float>(256, 1.0f / 256);
    p.postDelay = 128;
    const EffectComponent fuzz = ProfilePedals::registerDesign(PedalDesign(p.id, p.name, {p}, ""));
    SpacePedals::registerAll();
    const auto slot = [](const std::string& name, EffectComponent c) { return BoardSlot{QUuid::createUuid(), name, c, {}, true}; };
    return Board("Bench", {slot("Fuzz", fuzz), slot("Dust", SpacePedals::component(SpacePedal::tape)),
                           slot("Mirage", SpacePedals::component(SpacePedal::chorus)),
                           slot("Squeeze", SpacePedals::component(SpacePedal::compressor)),
                           slot("Salt Flat", SpacePedals::component(SpacePedal::plate))});
}

void BM_PrintFivePedalBoard(benchmark::State& state) {
    const double rate = 48000;
    BoardChain chain(fivePedals(), rate);
    std::vector<float> input(size_t(rate * 10));
    for (size_t i = 0; i < input.size(); ++i) input[i] = 0.3f * float(std::sin(2 * M_PI * 196 * double(i) / rate));
    for (auto _ : state) benchmark::DoNotOptimize(chain.render(input));
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()) * 10.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PrintFivePedalBoard)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick: the print's input samples copied between two buffers already in memory.
void BM_PrintFivePedalBoardMemcpyBaseline(benchmark::State& state) {
    std::vector<float> from(size_t(48000 * 10), 0.25f), to(from.size(), 0.0f);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), sizeof(float) * from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof(float) * from.size()));
}
BENCHMARK(BM_PrintFivePedalBoardMemcpyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
