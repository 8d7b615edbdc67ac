#include "LoudnessKit/LoudnessMeter.h"

#include "LoudnessKit/KWeighting.h"
#include "LoudnessKit/TruePeak.h"
#include "LoudnessKit/WAVFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace LoudnessKit {

namespace {

constexpr double absoluteGatePower = 1.1724653045822981e-7;  // −70 LUFS
constexpr double soundThreshold = 0.0001;

double lufs(double power) { return 10 * std::log10(power) - 0.691; }

/// Largest finite loudness of the powers; absent when every power is 0 (digital silence).
std::optional<double> loudest(const std::vector<double>& powers) {
    std::optional<double> best;
    for (double p : powers) {
        const double l = lufs(p);
        if (std::isfinite(l) && (!best || l > *best))
            best = l;
    }
    return best;
}

double meanOf(const std::vector<double>& v) {
    double s = 0;
    for (double x : v)
        s += x;
    return s / static_cast<double>(v.size());
}

std::size_t roundHalfAway(double x) { return static_cast<std::size_t>(std::floor(x + 0.5)); }

struct Scan {
    double peak = 0;
    long long overs = 0;
};

/// Sample peak and over count of one channel, in four lanes so the loop vectorises.
Scan scanChannel(std::span<const double> x) {
    double m[4] = {0, 0, 0, 0};
    long long o[4] = {0, 0, 0, 0};
    std::size_t i = 0;
    const std::size_t n = x.size();
    for (; i + 4 <= n; i += 4)
        for (std::size_t j = 0; j < 4; ++j) {
            const double a = std::fabs(x[i + j]);
            m[j] = m[j] > a ? m[j] : a;
            o[j] += a >= 1.0 ? 1 : 0;
        }
    Scan s;
    for (; i < n; ++i) {
        const double a = std::fabs(x[i]);
        s.peak = std::max(s.peak, a);
        s.overs += a >= 1.0 ? 1 : 0;
    }
    for (std::size_t j = 0; j < 4; ++j) {
        s.peak = std::max(s.peak, m[j]);
        s.overs += o[j];
    }
    return s;
}

/// Adds weight × (mean square of the K-weighted hop) to every hop's power. Two channels are
/// filtered in lockstep: each filter is a serial recursion, so interleaving two independent
/// ones keeps the multiply-add units busy; the sums are added in channel order all the same.
void addHopPowers(const std::vector<const std::vector<double>*>& chans, const std::vector<double>& weights,
                  double fs, std::size_t hop, std::size_t hops, std::vector<double>& power) {
    const KWeighting::Sections design = KWeighting::design(fs);
    std::size_t c = 0;
    for (; c + 2 <= chans.size(); c += 2) {
        const double* x0 = chans[c]->data();
        const double* x1 = chans[c + 1]->data();
        const double w0 = weights[c], w1 = weights[c + 1];
        Biquad p0 = design.pre, r0 = design.rlb, p1 = design.pre, r1 = design.rlb;
        for (std::size_t h = 0; h < hops; ++h) {
            double s0 = 0, s1 = 0;
            const std::size_t base = h * hop;
            for (std::size_t i = 0; i < hop; ++i) {
                const double y0 = r0.process(p0.process(x0[base + i]));
                const double y1 = r1.process(p1.process(x1[base + i]));
                s0 += y0 * y0;
                s1 += y1 * y1;
            }
            power[h] += w0 * s0 / static_cast<double>(hop);
            power[h] += w1 * s1 / static_cast<double>(hop);
        }
    }
    for (; c < chans.size(); ++c) {
        const double* x = chans[c]->data();
        const double w = weights[c];
        Biquad p = design.pre, r = design.rlb;
        for (std::size_t h = 0; h < hops; ++h) {
            double s = 0;
            const std::size_t base = h * hop;
            for (std::size_t i = 0; i < hop; ++i) {
                const double y = r.process(p.process(x[base + i]));
                s += y * y;
            }
            power[h] += w * s / static_cast<double>(hop);
        }
    }
}

} // namespace

std::vector<double> LoudnessMeter::channelWeights(int channelCount) {
    if (channelCount == 5)
        return {1.0, 1.0, 1.0, 1.41, 1.41};
    if (channelCount == 6)
        return {1.0, 1.0, 1.0, 0.0, 1.41, 1.41};
    return std::vector<double>(static_cast<std::size_t>(std::max(channelCount, 0)), 1.0);
}

LoudnessMeasurement LoudnessMeter::measure(const AudioBuffer& buffer) {
    LoudnessMeasurement m;
    const double fs = buffer.sampleRate;
    const bool rateValid = std::isfinite(fs) && fs > 0;
    const std::size_t C = buffer.channelCount();
    const std::size_t F = buffer.frameCount();
    m.sampleRate = fs;
    m.channelCount = static_cast<int>(C);
    m.durationSeconds = fs > 0 ? static_cast<double>(F) / fs : 0.0;
    const double msPerSample = rateValid ? 1000.0 / fs : 0.0;

    // Every channel is taken as F samples long: a longer one is cut, a shorter one is measured
    // as if padded with silence (never read past its end).
    std::vector<std::vector<double>> padded;
    std::vector<const std::vector<double>*> chans(C);
    for (std::size_t c = 0; c < C; ++c) {
        if (buffer.channels[c].size() >= F) {
            chans[c] = &buffer.channels[c];
        } else {
            padded.push_back(buffer.channels[c]);
            padded.back().resize(F, 0.0);
            chans[c] = nullptr;
        }
    }
    for (std::size_t c = 0, k = 0; c < C; ++c)
        if (!chans[c])
            chans[c] = &padded[k++];

    // Peaks, overs and sound positions.
    double samplePeak = 0, truePeak = 0;
    std::size_t firstSound = F, lastSound = 0;
    bool anySound = false;
    for (std::size_t c = 0; c < C; ++c) {
        const std::span<const double> x(chans[c]->data(), F);
        const Scan s = scanChannel(x);
        samplePeak = std::max(samplePeak, s.peak);
        m.overCount += s.overs;
        // Only the stretch not yet known to hold sound needs looking at.
        for (std::size_t i = 0; i < std::min(F, firstSound); ++i)
            if (std::fabs(x[i]) > soundThreshold) {
                firstSound = i;
                anySound = true;
                break;
            }
        const std::size_t stop = anySound ? lastSound + 1 : 0;
        for (std::size_t i = F; i > stop; --i)
            if (std::fabs(x[i - 1]) > soundThreshold) {
                lastSound = i - 1;
                break;
            }
        if (rateValid && s.peak > 0)
            truePeak = std::max(truePeak, TruePeak::peak(x, fs));
    }
    if (F == 0) {
        m.leadingSilenceMs = m.trailingSilenceMs = 0;
    } else if (!anySound) {
        m.leadingSilenceMs = m.trailingSilenceMs = static_cast<double>(F) * msPerSample;
    } else {
        m.leadingSilenceMs = static_cast<double>(std::min(F, firstSound)) * msPerSample;
        m.trailingSilenceMs = static_cast<double>(F - 1 - lastSound) * msPerSample;
    }
    if (samplePeak > 0)
        m.samplePeakDBFS = 20 * std::log10(samplePeak);
    if (truePeak > 0)
        m.truePeakDBTP = 20 * std::log10(truePeak);
    if (!rateValid)
        return m;

    // Hop powers of the K-weighted, channel-weighted signal.
    const std::size_t hop = std::max<std::size_t>(1, roundHalfAway(fs * 0.1));
    const std::size_t hops = F / hop;
    if (hops == 0)
        return m;
    const std::vector<double> allWeights = channelWeights(static_cast<int>(C));
    std::vector<const std::vector<double>*> weighted;
    std::vector<double> weights;
    for (std::size_t c = 0; c < C; ++c)
        if (allWeights[c] > 0) {
            weighted.push_back(chans[c]);
            weights.push_back(allWeights[c]);
        }
    std::vector<double> power(hops, 0.0);
    addHopPowers(weighted, weights, fs, hop, hops, power);

    // Momentary blocks and the gated integrated loudness.
    if (hops >= 4) {
        std::vector<double> blocks(hops - 3);
        for (std::size_t i = 0; i + 3 < hops; ++i)
            blocks[i] = (power[i] + power[i + 1] + power[i + 2] + power[i + 3]) * 0.25;
        m.maxMomentaryLUFS = loudest(blocks);

        std::vector<double> gated;
        for (double p : blocks)
            if (p > absoluteGatePower)
                gated.push_back(p);
        if (!gated.empty()) {
            const double relative = 0.1 * meanOf(gated);
            std::vector<double> kept;
            for (double p : gated)
                if (p > relative)
                    kept.push_back(p);
            if (!kept.empty())
                m.integratedLUFS = lufs(meanOf(kept));
        }
    }

    // Short-term windows through a running sum, and the loudness range.
    if (hops >= 30) {
        std::vector<double> windows;
        windows.reserve(hops - 29);
        double S = 0;
        for (std::size_t j = 0; j < 30; ++j)
            S += power[j];
        windows.push_back(S / 30);
        for (std::size_t j = 30; j < hops; ++j) {
            S = S + power[j] - power[j - 30];
            windows.push_back(S / 30);
        }
        m.maxShortTermLUFS = loudest(windows);

        std::vector<double> gated;
        for (double p : windows)
            if (p > absoluteGatePower)
                gated.push_back(p);
        if (gated.size() >= 2) {
            const double relative = 0.01 * meanOf(gated);
            std::vector<double> v;
            for (double p : gated)
                if (p > relative)
                    v.push_back(lufs(p));
            if (v.size() >= 2) {
                std::sort(v.begin(), v.end());
                const double last = static_cast<double>(v.size() - 1);
                m.loudnessRangeLU = v[roundHalfAway(last * 0.95)] - v[roundHalfAway(last * 0.10)];
            }
        }
    }
    return m;
}

std::pair<LoudnessMeasurement, WAVFormat> LoudnessMeter::measure(const std::filesystem::path& file) {
    auto [buffer, format] = WAVFile::read(file);
    return {measure(buffer), format};
}

} // namespace LoudnessKit
