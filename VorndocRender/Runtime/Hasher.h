#pragma once
// Feeds values into one hash, keyed by a seed drawn once per process (and by the caller's seed, as
// hashed containers pass one). Hash values never leave the process.
#include <cstddef>
#include <cstdint>

namespace VorndocRender {

std::uint64_t processHashSeed();

class Hasher {
public:
    explicit Hasher(std::size_t seed) : h_(0x9E3779B97F4A7C15ull ^ processHashSeed() ^ std::uint64_t(seed)) {}
    void add(std::uint64_t v)
    {
        h_ ^= v + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xFF51AFD7ED558CCDull;
        h_ ^= h_ >> 33;
    }
    std::size_t value() const { return std::size_t(h_); }

private:
    std::uint64_t h_;
};

} // namespace VorndocRender
