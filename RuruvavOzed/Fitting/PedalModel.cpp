#include "RuruvavOzed/Fitting/PedalModel.h"

#include "RuruvavOzed/Fitting/PedalProfile.h"
#include "TrackerEngine/pedal_kernel/pk_kernel.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

namespace RuruvavOzed {

PedalModel::PedalModel(int sampleRate) : kernel_(pk_create(double(sampleRate))), sampleRate_(sampleRate)
{
    if (!kernel_)
        throw std::bad_alloc();
}

PedalModel::~PedalModel()
{
    pk_destroy(kernel_);
}

void PedalModel::set(const PedalProfile& profile, const PedalTurn& turn, bool withTone)
{
    // The parameter block holds 2048 taps: too large for a worker thread's stack to take lightly.
    auto block = std::make_unique<pk_params>(profile.kernelSettings(sampleRate_, turn, withTone));
    if (withTone) {
        const int most = int(block->post_count) + curveLatency;
        latency_ = std::clamp(profile.latency(sampleRate_), 0, most);
    } else {
        latency_ = curveLatency;
    }
    pk_set(kernel_, block.get());
}

void PedalModel::reset()
{
    pk_reset(kernel_);
}

std::vector<float> PedalModel::render(std::span<const float> input)
{
    std::vector<float> output;
    run(input, false, output);
    return output;
}

std::vector<float> PedalModel::curve(std::span<const float> input)
{
    std::vector<float> output;
    run(input, true, output);
    return output;
}

void PedalModel::curve(std::span<const float> input, std::vector<float>& output)
{
    run(input, true, output);
}

void PedalModel::run(std::span<const float> input, bool curveOnly, std::vector<float>& output)
{
    pk_reset(kernel_);
    const size_t d = size_t(curveOnly ? curveLatency : latency_);
    const size_t n = input.size();
    if (n + d > size_t(std::numeric_limits<int32_t>::max()))
        throw std::length_error("A buffer this long cannot go through a pedal model.");
    // The input followed by d samples of silence goes through the kernel; its output from sample d
    // on answers the input sample for sample. (Silence in front would only delay the output
    // further.) The first d outputs go to a scratch buffer, the rest straight into place.
    const auto process = [this, curveOnly](const float* from, float* to, size_t count) {
        if (count == 0)
            return;
        if (curveOnly)
            pk_process_curve(kernel_, from, to, int32_t(count));
        else
            pk_process(kernel_, from, to, int32_t(count));
    };
    silence_.assign(d, 0.0f);
    scratch_.resize(d);
    output.resize(n);
    const size_t head = std::min(d, n);
    process(input.data(), scratch_.data(), head);
    if (n > d) {
        process(input.data() + d, output.data(), n - d);
        process(silence_.data(), output.data() + (n - d), d);
    } else {
        process(silence_.data(), scratch_.data(), d - n);
        process(silence_.data(), output.data(), n);
    }
}

} // namespace RuruvavOzed
