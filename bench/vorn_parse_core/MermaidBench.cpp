// A 1,500-node Mermaid flowchart: our translation and scene beside Mermaid's own parse of the same
// text under Node (mermaid 11 with jsdom, from tools/install-deps.sh --tests), timed in the same run. The
// Node figure is Mermaid's parse alone, without Node's start or Mermaid's loading.
//
//   build/bench/bench_vorn_parse_core --benchmark_filter=Mermaid
#include "vorn-parse/src/diagram/NativeScene.h"
#include "vorn-parse/src/mermaid_compat/MermaidCompat.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// 1,500 nodes of the three folded shapes, each linked from its parent in a binary tree, every tenth
// link labelled.
std::string flowchart_1500()
{
    std::string body = "flowchart TD\n";
    for (int i = 1; i < 1500; ++i) {
        const int parent = (i - 1) / 2;
        const char* open = i % 3 == 0 ? "(" : i % 3 == 1 ? "[" : "{";
        const char* close = i % 3 == 0 ? ")" : i % 3 == 1 ? "]" : "}";
        body.append("    n").append(std::to_string(parent));
        body.append(i % 10 == 0 ? " -->|step " + std::to_string(i) + "| n" : " --> n").append(std::to_string(i));
        body.append(open).append("Task ").append(std::to_string(i)).append(close).push_back('\n');
    }
    return body;
}

void BM_MermaidFlowchartTranslate(benchmark::State& state)
{
    const std::string body = flowchart_1500();
    for (auto _ : state) {
        auto t = vorn_parse::mermaid_compat::translate("diagram", body);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_MermaidFlowchartTranslate)->Unit(benchmark::kMillisecond);

void BM_MermaidFlowchartScene(benchmark::State& state)
{
    const std::string body = flowchart_1500();
    bool built = false;
    for (auto _ : state) {
        auto scene = vorn_parse::diagram::native_scene("diagram", body, std::nullopt);
        built = scene.has_value();
        benchmark::DoNotOptimize(scene);
    }
    state.counters["scene"] = built ? 1 : 0;
}
BENCHMARK(BM_MermaidFlowchartScene)->Unit(benchmark::kMillisecond);

// Mermaid's parse times for `count` parses of `body`; empty when Node or the packages are missing.
std::vector<double> mermaid_parse_seconds(const std::string& body, int count)
{
    const std::filesystem::path reader = VORN_MERMAID_READER_DIR;
    if (std::string(VORN_NODE).empty() || !std::filesystem::exists(reader / "node_modules/mermaid/package.json")) return {};
    const auto file = std::filesystem::temp_directory_path() / ("vorn-mermaid-bench-" + std::to_string(getpid()) + ".mmd");
    std::ofstream(file) << body;
    const std::string command = std::string("'") + VORN_NODE + "' '" + VORN_MERMAID_BENCH_SCRIPT + "' '" + reader.string() +
                                "' '" + file.string() + "' " + std::to_string(count);
    std::vector<double> seconds;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        for (long long ns; std::fscanf(pipe, "%lld", &ns) == 1;) seconds.push_back(double(ns) * 1e-9);
        pclose(pipe);
    }
    std::filesystem::remove(file);
    return seconds;
}

void BM_MermaidFlowchartMermaidParse(benchmark::State& state)
{
    const std::vector<double> seconds = mermaid_parse_seconds(flowchart_1500(), int(state.max_iterations));
    if (seconds.size() < std::size_t(state.max_iterations)) {
        state.SkipWithError("Node or the Mermaid reader packages are missing (tools/install-deps.sh --tests)");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) state.SetIterationTime(seconds[i++]);
}
BENCHMARK(BM_MermaidFlowchartMermaidParse)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
