#pragma once
// The sample rate the song benchmarks record, print and fit at.
namespace RuruvavOzedBench {

inline constexpr int rate = 48000;

} // namespace RuruvavOzedBench
