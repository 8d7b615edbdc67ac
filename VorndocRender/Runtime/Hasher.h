#pragma once
// Feeds values into one hash, seeded per process. Hash values never leave the process.
#include <cstddef>
#include <cstdint>

namespace VorndocRender {

class Hasher {
public:
    explicit Hasher(std::size_t seed) : h_(0x9E3779B97F4A7C15ull ^ std::uint64_t(seed)) {}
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
