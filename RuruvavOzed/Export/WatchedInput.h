#pragma once
// A stereo input read through a look before each block: how far a render over it is, and a stop
// (the look throws, which ends the render reading it). Used by one thread at a time.

#include "RuruvavOzed/Mastering/MasterModel.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace RuruvavOzed::Exporter {

class WatchedInput : public MasterModel::Input {
public:
    /// `look` gets the first frame of each block before it is read; both outlive the input.
    WatchedInput(const MasterModel::Input& input, const std::function<void(std::int64_t at)>& look)
        : input_(input), look_(look)
    {
    }
    std::int64_t frames() const override { return input_.frames(); }
    void read(std::int64_t at, std::size_t n, float* left, float* right) const override
    {
        look_(at);
        input_.read(at, n, left, right);
    }

private:
    const MasterModel::Input& input_;
    const std::function<void(std::int64_t)>& look_;
};

} // namespace RuruvavOzed::Exporter
