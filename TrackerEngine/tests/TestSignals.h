#pragma once
// Test signals the kernel tests feed in: uniform noise from a seed and a sine.

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace TrackerEngineTests {

inline std::vector<float> noise(std::size_t n, float level, unsigned seed = 1)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> d(-level, level);
    std::vector<float> v(n);
    for (auto& x : v)
        x = d(gen);
    return v;
}

inline std::vector<float> sine(std::size_t n, double hz, float level, double rate = 48000)
{
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = level * float(std::sin(2 * 3.141592653589793 * hz * double(i) / rate));
    return v;
}

} // namespace TrackerEngineTests
