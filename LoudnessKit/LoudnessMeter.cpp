/*
 * Measures loudness, peaks, overs and silences from samples that arrive in blocks. Whole buffers,
 * WAV files and streamed input all feed the same Accumulator, which filters the weighted channels
 * and reduces them to one power per 100 ms hop. Only at the end does finish combine those hops
 * into overlapping windows, gate them and convert them to loudness. Blocks must come in order,
 * because filter states, the partly filled hop and the sound positions carry over from one to the
 * next.
 */
#include "LoudnessKit/LoudnessMeter.h"

#include "LoudnessKit/KWeighting.h"
#include "LoudnessKit/TruePeak.h"
#include "LoudnessKit/WAVStream.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace LoudnessKit {

namespace {

// Gating compares powers directly, so the limit is stored as the power for which lufs gives −70.
constexpr double absoluteGatePower = 1.1724653045822981e-7;  // −70 LUFS
// Equals −80 dBFS. A sample must exceed it to count as sound; one exactly at it is still silence.
constexpr double soundThreshold = 0.0001;

// A power of 0 gives minus infinity, which loudest filters out.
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

// The list must not be empty, or the division is 0 by 0; callers test for that first.
double meanOf(const std::vector<double>& v) {
    double s = 0;
    for (double x : v)
        s += x;
    return s / static_cast<double>(v.size());
}

// Meant for values of 0 or more: a rate of 11025 gives 1102.5 samples per 100 ms, rounded to a hop
// of 1103.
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
            // A sample exactly at full scale already counts as an over.
            o[j] += a >= 1.0 ? 1 : 0;
        }
    Scan s;
    // The last zero to three samples do not fill a group of four; they are scanned singly before
    // the lanes are merged.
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

/// The running state of one measurement: samples arrive a block of frames at a time, in order,
/// and every value comes out the same whatever the split.
class Accumulator {
public:
    // The hop is a tenth of a second, 4800 samples at 48 kHz, and at least 1, since addPowers
    // could not advance with a hop of 0. The weights need one entry per channel. Channels that
    // weigh 0 get no filter but still take part in the peak, over and silence scans.
    Accumulator(double fs, std::size_t channels, const std::vector<double>& weights, bool truePeak)
        : fs_(fs), rateValid_(std::isfinite(fs) && fs > 0), channels_(channels),
          hop_(std::max<std::size_t>(1, roundHalfAway(rateValid_ ? fs * 0.1 : 1))) {
        const KWeighting::Sections design = rateValid_ ? KWeighting::design(fs) : KWeighting::Sections{};
        for (std::size_t c = 0; c < channels; ++c)
            if (weights[c] > 0)
                weighted_.push_back({c, weights[c], design.pre, design.rlb, 0.0});
        // An empty truePeaks_ is what later tells add and finish that no true peak is wanted or
        // possible.
        if (truePeak && rateValid_)
            truePeaks_.assign(channels, TruePeak::Running(fs));
    }

    /// `frames` frames, channel c at chans[c][0…frames).
    void add(const std::vector<const double*>& chans, std::size_t frames) {
        for (std::size_t c = 0; c < channels_; ++c) {
            const std::span<const double> x(chans[c], frames);
            const Scan s = scanChannel(x);
            samplePeak_ = std::max(samplePeak_, s.peak);
            overs_ += s.overs;
            scanSound(x);
            if (!truePeaks_.empty())
                truePeaks_[c].add(x);
        }
        if (rateValid_)
            addPowers(chans, frames);
        // Must come last: scanSound and its stored positions take frames_ as the index of this
        // block's first frame.
        frames_ += frames;
    }

    LoudnessMeasurement finish() const;

private:
    // The filters live here so that their state runs on across blocks and hops; only the sum
    // starts again with each hop.
    struct Weighted {
        std::size_t channel;
        double weight;
        Biquad pre, rlb;
        double sum;  // of the squared filtered samples of the hop under way
    };

    /// Only the stretch not yet known to hold sound needs looking at.
    void scanSound(std::span<const double> x) {
        // Positions count from the start of the audio and are shared by all channels, so
        // firstSound_ ends as the earliest and lastSound_ as the latest in any of them. If the
        // block starts at 1000 and one channel had sound at 1010, the next channel is searched
        // only over its first 10 samples. Once sound is known from an earlier block, this search
        // is skipped.
        const std::size_t F = x.size();
        const std::size_t before = firstSound_ > frames_ ? std::min(F, firstSound_ - frames_) : 0;
        for (std::size_t i = 0; i < before; ++i)
            if (std::fabs(x[i]) > soundThreshold) {
                firstSound_ = frames_ + i;
                anySound_ = true;
                break;
            }
        // Searches backwards down to the latest known sound. With a block starting at 1000 and
        // lastSound_ at 1499, stop is 500 and only later samples can move the mark.
        const std::size_t stop = anySound_ && lastSound_ + 1 > frames_ ? lastSound_ + 1 - frames_ : 0;
        for (std::size_t i = F; i > stop; --i)
            if (std::fabs(x[i - 1]) > soundThreshold) {
                lastSound_ = frames_ + i - 1;
                anySound_ = true;
                break;
            }
    }

    /// Adds weight × (mean square of the K-weighted hop) to every whole hop's power, in channel
    /// order. Two channels are filtered in lockstep: each filter is a serial recursion, so
    /// interleaving two independent ones keeps the multiply-add units busy.
    void addPowers(const std::vector<const double*>& chans, std::size_t frames) {
        std::size_t at = 0;
        while (at < frames) {
            // Stops at the end of the block or of the hop, whichever is nearer. With a hop of 4800
            // and blocks of 4096, the second block is split into 704 samples that finish the hop
            // and 3392 that begin the next.
            const std::size_t len = std::min(frames - at, hop_ - inHop_);
            std::size_t k = 0;
            for (; k + 2 <= weighted_.size(); k += 2) {
                Weighted& a = weighted_[k];
                Weighted& b = weighted_[k + 1];
                const double* x0 = chans[a.channel] + at;
                const double* x1 = chans[b.channel] + at;
                // Continuing from the stored sum keeps the additions in the same order for any
                // split into blocks, so the rounding is the same too.
                double s0 = a.sum, s1 = b.sum;
                for (std::size_t i = 0; i < len; ++i) {
                    const double y0 = a.rlb.process(a.pre.process(x0[i]));
                    const double y1 = b.rlb.process(b.pre.process(x1[i]));
                    s0 += y0 * y0;
                    s1 += y1 * y1;
                }
                a.sum = s0;
                b.sum = s1;
            }
            // Handles the last channel when the number of weighted channels is odd.
            for (; k < weighted_.size(); ++k) {
                Weighted& a = weighted_[k];
                const double* x = chans[a.channel] + at;
                double s = a.sum;
                for (std::size_t i = 0; i < len; ++i) {
                    const double y = a.rlb.process(a.pre.process(x[i]));
                    s += y * y;
                }
                a.sum = s;
            }
            inHop_ += len;
            at += len;
            // Only full hops are stored; a partial one at the end of the audio never reaches
            // power_.
            if (inHop_ == hop_) {
                double p = 0;
                for (Weighted& w : weighted_) {
                    p += w.weight * w.sum / static_cast<double>(hop_);
                    w.sum = 0;
                }
                power_.push_back(p);
                inHop_ = 0;
            }
        }
    }

    double fs_;
    // Must stay declared before hop_, whose initialiser reads it; members are initialised in
    // declaration order.
    bool rateValid_;
    std::size_t channels_;
    std::size_t hop_;
    std::size_t inHop_ = 0;
    std::vector<Weighted> weighted_;
    std::vector<TruePeak::Running> truePeaks_;
    std::vector<double> power_;  // one per whole hop: 10 a second, small even for hours
    std::size_t frames_ = 0;
    double samplePeak_ = 0;
    long long overs_ = 0;
    std::size_t firstSound_ = SIZE_MAX, lastSound_ = 0;
    bool anySound_ = false;
};

// Changes nothing in the accumulator, so it can be called midway and more blocks added afterwards.
LoudnessMeasurement Accumulator::finish() const {
    LoudnessMeasurement m;
    const double fs = fs_;
    const std::size_t F = frames_;
    m.sampleRate = fs;
    m.channelCount = static_cast<int>(channels_);
    m.durationSeconds = fs > 0 ? static_cast<double>(F) / fs : 0.0;
    m.overCount = overs_;
    const double msPerSample = rateValid_ ? 1000.0 / fs : 0.0;
    // The empty case goes first because F - 1 below would wrap around at 0. Audio without sound
    // reports its full length as both leading and trailing silence. Otherwise, with 48000 frames
    // at 48 kHz and the last sound at 47519, 480 frames or 10 ms trail.
    if (F == 0) {
        m.leadingSilenceMs = m.trailingSilenceMs = 0;
    } else if (!anySound_) {
        m.leadingSilenceMs = m.trailingSilenceMs = static_cast<double>(F) * msPerSample;
    } else {
        m.leadingSilenceMs = static_cast<double>(std::min(F, firstSound_)) * msPerSample;
        m.trailingSilenceMs = static_cast<double>(F - 1 - lastSound_) * msPerSample;
    }
    // Digital silence leaves the peak absent, since the logarithm of 0 is not finite.
    if (samplePeak_ > 0)
        m.samplePeakDBFS = 20 * std::log10(samplePeak_);
    double truePeak = 0;
    for (const TruePeak::Running& r : truePeaks_)
        truePeak = std::max(truePeak, r.peak());
    if (truePeak > 0)
        m.truePeakDBTP = 20 * std::log10(truePeak);
    if (!rateValid_)
        return m;

    const std::vector<double>& power = power_;
    const std::size_t hops = power.size();

    // Momentary blocks and the gated integrated loudness.
    if (hops >= 4) {
        // A momentary block is four hops, 400 ms, and each starts one hop after the last, so 10
        // hops make 7 blocks. The test above also keeps hops - 3 from wrapping.
        std::vector<double> blocks(hops - 3);
        for (std::size_t i = 0; i + 3 < hops; ++i)
            blocks[i] = (power[i] + power[i + 1] + power[i + 2] + power[i + 3]) * 0.25;
        m.maxMomentaryLUFS = loudest(blocks);

        std::vector<double> gated;
        for (double p : blocks)
            if (p > absoluteGatePower)
                gated.push_back(p);
        if (!gated.empty()) {
            // A tenth of the mean power is 10 LU below it. Gated powers of 0.01, 0.01, 0.01 and
            // 0.0001 average 0.007525, so the limit is 0.0007525; the last is dropped and the rest
            // give −20.691 LUFS.
            const double relative = 0.1 * meanOf(gated);
            std::vector<double> kept;
            for (double p : gated)
                if (p > relative)
                    kept.push_back(p);
            // Can be empty when a power is infinite, as the limit is then infinite too and nothing
            // exceeds it.
            if (!kept.empty())
                m.integratedLUFS = lufs(meanOf(kept));
        }
    }

    // Short-term windows through a running sum, and the loudness range.
    if (hops >= 30) {
        // A short-term window is 30 hops, 3 s, again moved one hop at a time: 35 hops make 6
        // windows.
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
            // The range uses a wider gate than the integrated loudness: a hundredth of the mean
            // power, 20 LU below it.
            const double relative = 0.01 * meanOf(gated);
            std::vector<double> v;
            for (double p : gated)
                if (p > relative)
                    v.push_back(lufs(p));
            if (v.size() >= 2) {
                std::sort(v.begin(), v.end());
                const double last = static_cast<double>(v.size() - 1);
                // The spread between the 95th and 10th percentiles, each taken at the nearest
                // rank. With 10 values last is 9, so 8.55 rounds to 9 and 0.9 to 1, and the result
                // is v[9] - v[1].
                m.loudnessRangeLU = v[roundHalfAway(last * 0.95)] - v[roundHalfAway(last * 0.10)];
            }
        }
    }
    return m;
}

} // namespace

std::vector<double> LoudnessMeter::channelWeights(int channelCount, std::uint32_t mask) {
    constexpr std::uint32_t lfe = 0x8, backPair = 0x10 | 0x20, sidePair = 0x200 | 0x400;
    // The back pair is the surround pair (±110°) unless a side pair takes that place (7.1), when it
    // sits further back (±135° to 150°), outside the band BS.1770 weighs 1.41.
    const std::uint32_t surrounds = (mask & sidePair) ? sidePair : backPair;
    std::vector<double> weights(static_cast<std::size_t>(std::max(channelCount, 0)), 1.0);
    std::uint32_t left = mask;
    for (double& w : weights) {
        if (left == 0)
            break;  // channels past the speakers the mask names weigh 1.0
        // Isolates the lowest set bit, and the next line clears it, so channels take speakers in
        // ascending bit order. Mask 0x3F over six channels gives 1, 1, 1, 0, 1.41, 1.41; with the
        // side pair added, 0x63F, the back pair weighs 1 and the sides 1.41.
        const std::uint32_t speaker = left & (~left + 1);
        left &= left - 1;
        if (speaker == lfe)
            w = 0.0;
        else if (speaker & surrounds)
            w = 1.41;
    }
    return weights;
}

std::vector<double> LoudnessMeter::channelWeights(int channelCount) {
    return channelWeights(channelCount, WAVFormat::defaultChannelMask(channelCount));
}

LoudnessMeasurement LoudnessMeter::measure(const AudioBuffer& buffer, Scope scope) {
    const std::size_t C = buffer.channelCount();
    const std::size_t F = buffer.frameCount();
    Accumulator total(buffer.sampleRate, C, channelWeights(static_cast<int>(C)), scope == Scope::everything);
    // Every channel is taken as F samples long: a longer one is cut, a shorter one is measured
    // as if padded with silence (never read past its end). Blocks keep the padding small.
    constexpr std::size_t blockFrames = 1 << 16;
    std::vector<std::vector<double>> padded(C);
    std::vector<const double*> chans(C);
    for (std::size_t start = 0; start < F; start += blockFrames) {
        const std::size_t n = std::min(blockFrames, F - start);
        for (std::size_t c = 0; c < C; ++c) {
            const std::vector<double>& x = buffer.channels[c];
            // If a block starts at 65536 with 1000 frames and this channel holds 65636 samples,
            // the last 100 are copied and 900 zeros follow.
            if (x.size() >= start + n) {
                chans[c] = x.data() + start;
                continue;
            }
            padded[c].assign(n, 0.0);
            if (x.size() > start)
                std::copy(x.begin() + static_cast<std::ptrdiff_t>(start), x.end(), padded[c].begin());
            chans[c] = padded[c].data();
        }
        total.add(chans, n);
    }
    return total.finish();
}

struct LoudnessMeter::Running::State {
    Accumulator total;
};

LoudnessMeter::Running::Running(double sampleRate, int channelCount, Scope scope)
    : state_(new State{Accumulator(sampleRate, std::size_t(std::max(channelCount, 0)), channelWeights(channelCount),
                                   scope == Scope::everything)}) {}

// Defined here because destroying the unique_ptr needs the complete State type, which the header
// only declares.
LoudnessMeter::Running::~Running() = default;

void LoudnessMeter::Running::add(const std::vector<const double*>& channels, std::size_t frames) {
    state_->total.add(channels, frames);
}

LoudnessMeasurement LoudnessMeter::Running::finish() const { return state_->total.finish(); }

std::pair<LoudnessMeasurement, WAVFormat> LoudnessMeter::measure(const std::filesystem::path& file, Scope scope) {
    WAVStream stream(file);
    const WAVFormat format = stream.format();
    const std::size_t C = std::size_t(format.channels);
    // A mask of 0 names no speakers, so the default layout for the channel count is used.
    const std::uint32_t mask = format.channelMask ? format.channelMask : WAVFormat::defaultChannelMask(format.channels);
    Accumulator total(format.sampleRate, C, channelWeights(format.channels, mask), scope == Scope::everything);
    // Small enough to stay in the caches between decoding and filtering.
    constexpr std::size_t blockFrames = 4096;
    std::vector<std::vector<double>> block;
    std::vector<const double*> chans(C);
    while (const std::size_t n = stream.read(blockFrames, block)) {
        // The pointers are taken anew after each read, since read is handed the block to fill and
        // may move its storage.
        for (std::size_t c = 0; c < C; ++c)
            chans[c] = block[c].data();
        total.add(chans, n);
    }
    return {total.finish(), format};
}

} // namespace LoudnessKit
