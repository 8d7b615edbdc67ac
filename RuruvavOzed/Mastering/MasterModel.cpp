#include "RuruvavOzed/Mastering/MasterModel.h"

#include "TrackerEngine/master_kernel/mk_kernel.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace RuruvavOzed {

MasterModel::MasterModel(const Master& master, int sampleRate)
    : kernel_(mk_create(double(sampleRate))), sampleRate_(sampleRate)
{
    if (!kernel_)
        throw std::bad_alloc();
    const double values[MK_PARAM_COUNT] = {master.glue, master.attack, master.release, master.low,
                                           master.mid,  master.high,   master.gain,    master.ceiling};
    for (uint32_t i = 0; i < MK_PARAM_COUNT; ++i)
        mk_set(kernel_, i, float(values[i]));
    mk_reset(kernel_);
}

MasterModel::~MasterModel()
{
    mk_destroy(kernel_);
}

int MasterModel::latency() const
{
    return mk_latency(kernel_);
}

std::pair<std::vector<float>, std::vector<float>> MasterModel::render(const std::vector<float>& left,
                                                                      const std::vector<float>& right)
{
    const size_t n = std::min(left.size(), right.size());
    const size_t delay = size_t(latency());
    // Zeros after the mix flush the tail the limiter's look-ahead holds back.
    std::vector<float> l(n + delay, 0.0f), r(n + delay, 0.0f);
    std::copy_n(left.begin(), n, l.begin());
    std::copy_n(right.begin(), n, r.begin());
    // The processor gives the same samples however the frames are split once its settings have
    // been taken up, so songs longer than one call's 32-bit frame count go through in pieces.
    constexpr size_t kMaxCall = size_t(1) << 30;
    for (size_t at = 0; at < l.size(); at += kMaxCall) {
        const size_t count = std::min(kMaxCall, l.size() - at);
        mk_process(kernel_, l.data() + at, r.data() + at, int32_t(count));
    }
    l.erase(l.begin(), l.begin() + std::ptrdiff_t(delay));
    r.erase(r.begin(), r.begin() + std::ptrdiff_t(delay));
    return {std::move(l), std::move(r)};
}

LoudnessReading MasterModel::measure(const Master& master, const std::vector<float>& left,
                                     const std::vector<float>& right, int sampleRate)
{
    MasterModel model(master, sampleRate);
    auto [l, r] = model.render(left, right);
    return Loudness::measure({std::move(l), std::move(r)}, sampleRate);
}

MasterModel::Match MasterModel::match(const Master& master, const LoudnessTarget& target,
                                      const std::vector<float>& left, const std::vector<float>& right,
                                      int sampleRate)
{
    Master settings = master;
    settings.on = true;
    LoudnessReading reading = measure(settings, left, right, sampleRate);
    if (!reading.integratedLUFS)
        return {master.gain, std::nullopt, reading.truePeakDBTP};

    const double tolerance = 0.25 * target.toleranceLU;
    double miss = target.integratedLUFS - *reading.integratedLUFS;
    for (int attempt = 0; attempt < 3 && std::fabs(miss) > tolerance; ++attempt) {
        settings.gain = std::clamp(settings.gain + miss, -24.0, 24.0);
        reading = measure(settings, left, right, sampleRate);
        if (!reading.integratedLUFS)
            break;
        miss = target.integratedLUFS - *reading.integratedLUFS;
    }
    const double quantised = std::round(settings.gain * 10.0) / 10.0; // halves away from zero
    return {quantised, reading.integratedLUFS, reading.truePeakDBTP};
}

} // namespace RuruvavOzed
