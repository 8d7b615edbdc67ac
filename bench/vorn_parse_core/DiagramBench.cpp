// Diagram bodies of hostile size through the diagram parser and the scene building, beside the
// VornDoc parse of the same megabyte in the same run.
//
//   build/bench/bench_vorn_parse_core --benchmark_filter=Diagram
//
// Every body is about 1 MB: long chains of edges, dense cycles over few nodes, a mind map 1,000
// levels deep and 10,000 sankey flows; the last one is a dense graph within the limits. A diagram
// beyond the scene limits gets no scene; `scene` reports whether one was built.
#include "vorn-parse/src/diagram/DiagramScene.h"
#include "vorn-parse/src/diagram/DiagramSource.h"
#include "vorn-parse/src/parse/Parse.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace {

namespace diagram = vorn_parse::diagram;

constexpr std::size_t megabyte = 1 << 20;

struct Hostile {
    const char* type;
    std::string body;
};

// Appends the parts and a line feed (one append each keeps GCC 12's -Wrestrict quiet).
void line(std::string& body, std::initializer_list<std::string_view> parts)
{
    for (std::string_view part : parts) body.append(part);
    body.push_back('\n');
}

std::string num(int value)
{
    return std::to_string(value);
}

Hostile hostile(int which)
{
    std::string body;
    switch (which) {
    case 0:
        for (int i = 0; body.size() < megabyte; ++i) line(body, {"n", num(i), " -> n", num(i + 1)});
        return {"flowchart", body};
    case 1:
        for (int i = 0; body.size() < megabyte; ++i)
            line(body, {"s", num(i % 60), " -> s", num((i * 7 + 3) % 60), ": go"});
        return {"state", body};
    case 2:
        for (int i = 0; body.size() < megabyte; ++i) line(body, {std::string(std::size_t(i % 1000) * 2, ' '), "idea"});
        return {"mindmap", body};
    case 3:
        for (int i = 0; i < 10000 || body.size() < megabyte; ++i)
            line(body, {"source ", num(i % 300), " -> target ", num(i % 97), ": 12.5"});
        return {"sankey", body};
    default:
        // Within the limits: 4,000 edges over 1,000 nodes, laid out in full.
        for (int i = 0; i < 4000; ++i)
            line(body, {"n", num(i % 1000), " -> n", num((i * 37 + 11) % 1000)});
        return {"flowchart", body};
    }
}

const char* const names[] = {"chain", "dense_cycles", "mindmap_1000_levels", "sankey_10000_flows", "dense_within_limits"};

// The scene entry: the body's lines counted, then parsed and laid out when within the limits.
void BM_DiagramSceneFromSource(benchmark::State& state)
{
    const Hostile h = hostile(int(state.range(0)));
    state.SetLabel(names[state.range(0)]);
    bool built = false;
    for (auto _ : state) {
        auto scene = diagram::scene_from_source(h.type, h.body);
        built = scene.has_value();
        benchmark::DoNotOptimize(scene);
    }
    state.counters["scene"] = built ? 1 : 0;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(h.body.size()));
}
BENCHMARK(BM_DiagramSceneFromSource)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The grammar alone over the whole body, and the size check of `build_scene` after it.
void BM_DiagramParseAndBuild(benchmark::State& state)
{
    const Hostile h = hostile(int(state.range(0)));
    state.SetLabel(names[state.range(0)]);
    bool built = false;
    for (auto _ : state) {
        diagram::DiagramParse result = diagram::parse_diagram_source(h.type, h.body);
        if (auto* model = std::get_if<diagram::DiagramModel>(&result)) {
            auto scene = diagram::build_scene(*model);
            built = scene.has_value();
            benchmark::DoNotOptimize(scene);
        }
    }
    state.counters["scene"] = built ? 1 : 0;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(h.body.size()));
}
BENCHMARK(BM_DiagramParseAndBuild)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The same bytes read as a VornDoc document: the yardstick the diagram work should not exceed.
void BM_DiagramBodyAsDocument(benchmark::State& state)
{
    const Hostile h = hostile(int(state.range(0)));
    state.SetLabel(names[state.range(0)]);
    for (auto _ : state) {
        auto doc = vorn_parse::parse(h.body);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(h.body.size()));
}
BENCHMARK(BM_DiagramBodyAsDocument)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
