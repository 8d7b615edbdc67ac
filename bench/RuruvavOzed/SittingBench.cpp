// One sitting pedal from its folder to a kept model, at the budget a sitting fits with (220
// evaluations): the analysis of its seven test returns and the fit, as the sitting's fit command
// runs them (goal: about half a minute on 2 cores, the result step's promise). The pedal is the
// software drive pedal of the virtual rig, its returns made offline exactly as the rig's loop
// would return them once aligned. The fitted model is then judged on a phrase the capture never
// played (the truth passage) against the same pedal:
//   error   the model's missed energy over the pedal's output (goal <= 0.05)
//   bandsDB third-octave levels, RMS dB difference over the bands within 30 dB of the loudest (goal <= 1)
//   levelDB RMS level difference (goal within 0.5)
//   heldOut the fit's own held-out error (goal <= 0.05)
// Run: taskset -c 0,1 build/land/bench/bench_RuruvavOzed --benchmark_filter=Sitting
#include "bench/RuruvavOzed/BenchRate.h"
#include "RuruvavOzed/Capture/CapturePassage.h"
#include "RuruvavOzed/Capture/CaptureSignal.h"
#include "RuruvavOzed/Fitting/PedalModel.h"
#include "RuruvavOzed/Sitting/SittingFitter.h"
#include "RuruvavOzed/Sitting/SittingNight.h"
#include "ModelGoals.h"
#include "SimulatedPedal.h"
#include "SyntheticGuitar.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

using RuruvavOzedBench::rate;

std::vector<float> through(std::vector<float> x)
{
    OxbaneTestSupport::SimulatedPedal pedal({}, rate);
    pedal.process(x.data(), uint32_t(x.size()));
    return x;
}

void BM_SittingPedalAnalysisAndFit(benchmark::State& state)
{
    const fs::path library = fs::temp_directory_path() / "oxbane-sitting-bench";
    fs::remove_all(library);
    CaptureChain chain;
    chain.interface = "Virtual";
    chain.sampleRate = rate;
    const SittingNight night("sitting-bench", library, chain, CapturePassage::shortPassage());
    const auto dry = OxbaneTestSupport::syntheticGuitar(CapturePassage::shortPassage(), rate);
    auto [folder, captured] = night.beginPedal(1, "Bench drive", dry, "black");
    std::vector<std::pair<CaptureSignal, std::vector<float>>> tests;
    for (const CaptureSignal signal : CaptureSignalInfo::reampSet)
        tests.emplace_back(signal, through(make(signal, rate)));
    night.storeRun(folder, captured, through(dry), tests, std::nullopt);

    SittingFitter::Outcome outcome;
    for (auto _ : state)
        outcome = SittingFitter::fit(folder, captured, int(state.range(0)));

    if (!outcome.profile || !outcome.profile->fit) {
        state.SkipWithError("no model was kept");
        return;
    }
    const auto phrase = OxbaneTestSupport::syntheticGuitar(CapturePassage::truth(), rate);
    const auto hardware = through(phrase);
    PedalModel model(rate);
    model.set(*outcome.profile, {}, true);
    const auto played = model.render(phrase);
    const auto goals = OxbaneTestSupport::judge(hardware, played, rate);
    state.counters["error"] = goals.errorShare;
    state.counters["bandsDB"] = goals.bandsDB;
    state.counters["levelDB"] = goals.levelDB;
    state.counters["heldOut"] = outcome.profile->fit->error;
    fs::remove_all(library);
}
BENCHMARK(BM_SittingPedalAnalysisAndFit)->Arg(220)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
