#pragma once
// Decoding records against parsing alone, both in turn within each iteration, so a host whose
// speed drifts moves the ratio far less than it moves either time; "ratio" is decoding's time over
// parsing's. The decode includes its parse, so the ratio is what the records cost on top.
#include "VornAPIKit/Core/JSONDecoder.h"

#include <QByteArray>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>

namespace VornBench {

template<typename T>
void decodeOverParse(benchmark::State &state, const QByteArray &bytes)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration decoding{}, parsing{};
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            T record = VornAPIKit::JSONDecoder::decode<T>(bytes);
            benchmark::DoNotOptimize(record);
        }
        const auto middle = Clock::now();
        {
            nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end());
            benchmark::DoNotOptimize(json);
        }
        const auto end = Clock::now();
        decoding += middle - start;
        parsing += end - middle;
    }
    state.counters["ratio"] = double(decoding.count()) / double(parsing.count());
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

} // namespace VornBench
