/*
 * Finds how the level of each role group moves from section to section in a finished print.
 * `measure` folds the groups to mono per role family, sums them, and lines the print up with that
 * sum in two steps: a coarse lag from loudness envelopes, then a sample lag and polarity from the
 * waveform. The fitter then solves one gain per role, first over the whole song and then per
 * section, and the readings are the differences between the two. Both alignment steps must come
 * before any fit, because the gains are solved sample against sample. Whatever prevents a fit is
 * returned as a note instead of an exception.
 */
#include "RuruvavOzed/MixReference/SectionFit.h"

#include "RuruvavOzed/Export/DecimalText.h"
#include "RuruvavOzed/MixAnalysis/ReadingText.h"
#include "RuruvavOzed/MixReference/MixReferenceMath.h"

#include <algorithm>
#include <cmath>

namespace RuruvavOzed::SectionFit {

namespace {

constexpr int64_t maxLagBlocks = 2000;      // ±20 s of 10 ms blocks
// Even at the largest lag of 2000 blocks, 4101 values leave 2101 overlapping blocks to correlate.
constexpr size_t minEnvelope = 4101;

// Samples in a 10 ms block, rounded down: 441 at 44100 and 220 at 22050. The minimum of 1 keeps
// loops that advance by a hop from standing still.
int64_t hopOf(int rate) { return std::max<int64_t>(1, int64_t(double(rate) * 0.01)); }

std::string plus(double value) { return ReadingText::plainSigned(value, 2); }

// The fit roles in their fixed order.
constexpr StemRole::Value fitOrder[] = {StemRole::vocal, StemRole::drums, StemRole::bass,
                                        StemRole::guitar, StemRole::keys, StemRole::other};

struct Solved {
    std::map<StemRole, double> gains;
    double fit = 0;
};

// Solves for the gains that make the role signals add up to the print over a range of samples. It
// keeps references and pointers to the audio, so the caller's vectors must outlive it and stay
// unchanged. `signals` and `roles` run in parallel: the same index means the same role.
class Fitter {
public:
    Fitter(const std::vector<float>& stemSum, const std::vector<float>& print, int stemsRate,
           std::vector<const std::vector<float>*> signals, std::vector<StemRole> roles)
        : stemSum_(stemSum), print_(print), stemsRate_(stemsRate), signals_(std::move(signals)), roles_(std::move(roles))
    {
    }

    // Builds the normal equations of the least-squares problem, solves them, then runs over the
    // samples again to see how much of the print the gains explain.
    std::optional<Solved> operator()(int64_t first, int64_t end) const
    {
        const int64_t lo = std::max<int64_t>(0, first);
        const int64_t hi = std::min({end, int64_t(stemSum_.size()), int64_t(print_.size())});
        // One second or less gives no result: at 48000 Hz, 48000 samples are refused and 48001 are
        // accepted.
        if (hi - lo <= stemsRate_) return std::nullopt;
        const size_t n = roles_.size();
        std::vector<double> m(n * n, 0.0), v(n, 0.0), s(n, 0.0);
        double energy = 0;
        // Every eighth sample is enough for the sums and saves time. The residue loop below must
        // use the same stride, or its ratio to `energy` would mean nothing.
        for (int64_t k = lo; k < hi; k += 8) {
            read(k, s);
            const double y = print_[size_t(k)];
            for (size_t i = 0; i < n; ++i) {
                for (size_t j = i; j < n; ++j) m[i * n + j] += s[i] * s[j];
                v[i] += y * s[i];
            }
            energy += y * y;
        }
        // Only the upper triangle was summed; the matrix is symmetric, so the lower half is copied
        // from it.
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j) m[j * n + i] = m[i * n + j];
        const auto x = MixReferenceMath::solve(m, v, int(n));
        if (!x) return std::nullopt;
        double residue = 0;
        for (int64_t k = lo; k < hi; k += 8) {
            read(k, s);
            double model = 0;
            for (size_t i = 0; i < n; ++i) model += (*x)[i] * s[i];
            const double e = double(print_[size_t(k)]) - model;
            residue += e * e;
        }
        Solved solved;
        // The share of the print's energy that the model explains: a residue of 2 against an
        // energy of 10 gives 0.8. A silent print gives 0 rather than a division by zero.
        const double value = energy > 0 ? 1 - residue / energy : 0;
        // Written so that a NaN fails the comparison and becomes 0, as a negative value does.
        solved.fit = value >= 0 ? value : 0;
        for (size_t i = 0; i < n; ++i) solved.gains[roles_[i]] = (*x)[i];
        return solved;
    }

private:
    // A role signal shorter than the stem sum is silent past its end.
    void read(int64_t k, std::vector<double>& s) const
    {
        for (size_t i = 0; i < signals_.size(); ++i) {
            const std::vector<float>& signal = *signals_[i];
            s[i] = size_t(k) < signal.size() ? double(signal[size_t(k)]) : 0.0;
        }
    }

    const std::vector<float>& stemSum_;
    const std::vector<float>& print_;
    int64_t stemsRate_;
    std::vector<const std::vector<float>*> signals_;
    std::vector<StemRole> roles_;
};

// A gain of 2 is about +6 dB and 0.5 about −6 dB. A role that wasn't fitted, or whose gain is
// zero, negative or NaN, has no level in dB and gives none.
std::optional<double> gainDB(const Solved& solved, StemRole role)
{
    const auto it = solved.gains.find(role);
    if (it == solved.gains.end() || !(it->second > 0)) return std::nullopt;
    return 20 * std::log10(it->second);
}

// Limits a reading to ±6 dB, so a badly determined gain can't dominate what is learned.
double held(double db) { return std::clamp(db, -6.0, 6.0); }

Result noReadings(std::string note) { return {std::nullopt, std::move(note)}; }

} // namespace

std::vector<double> envelope(const std::vector<float>& samples, int rate)
{
    const int64_t hop = hopOf(rate);
    std::vector<double> result;
    result.reserve(samples.size() / size_t(hop) + 1);
    for (size_t at = 0; at < samples.size(); at += size_t(hop)) {
        const size_t end = std::min(samples.size(), at + size_t(hop));
        double sum = 0;
        for (size_t i = at; i < end; ++i) sum += double(samples[i]) * double(samples[i]);
        // The last block may be shorter and is divided by its own length: 1000 samples with a hop
        // of 441 give blocks of 441, 441 and 118.
        result.push_back(std::sqrt(sum / double(end - at)));
    }
    return result;
}

// Tries every lag in the range and keeps the highest normalized correlation. The envelopes hold no
// polarity, so an inverted print still correlates positively here; `fineLag` finds the inversion.
std::optional<Lag> bestLag(const std::vector<double>& a, const std::vector<double>& b)
{
    const size_t n = std::min(a.size(), b.size());
    if (n < minEnvelope) return std::nullopt;
    // Removing the mean makes the score follow the rises and falls of loudness; two uncentred
    // envelopes would correlate highly at almost any lag.
    const auto centred = [n](const std::vector<double>& x) {
        double mean = 0;
        for (size_t i = 0; i < n; ++i) mean += x[i];
        mean /= double(n);
        std::vector<double> c(n);
        for (size_t i = 0; i < n; ++i) c[i] = x[i] - mean;
        return c;
    };
    const std::vector<double> ca = centred(a), cb = centred(b);
    std::optional<Lag> best;
    const auto count = int64_t(n);
    for (int64_t lag = -maxLagBlocks; lag <= maxLagBlocks; ++lag) {
        // Keeps both j and j + lag inside the values: a lag of −3 starts at 3, a lag of +3 stops
        // three before the end.
        const int64_t from = std::max<int64_t>(0, -lag), to = std::min(count, count - lag);
        double saa = 0, sab = 0, sbb = 0;
        for (int64_t j = from; j < to; ++j) {
            const double x = ca[size_t(j)], y = cb[size_t(j + lag)];
            saa += x * x;
            sab += x * y;
            sbb += y * y;
        }
        // A flat overlap has no variation to correlate and would divide by zero.
        if (!(saa > 0) || !(sbb > 0)) continue;
        const double r = sab / std::sqrt(saa * sbb);
        if (!best || r > best->score) best = Lag{double(lag) * 0.01, r};
    }
    return best;
}

FineLag fineLag(const std::vector<float>& a, const std::vector<float>& b, int rate)
{
    const int64_t m = hopOf(rate) + 8;
    const int64_t window = 4 * int64_t(rate);
    const auto length = int64_t(a.size());
    // The loudest window needs room for the largest lag on both sides. Without it, or with unequal
    // lengths, the answer is no shift and no flip.
    if (window + 2 * m >= length || b.size() != a.size() || rate < 1) return {};
    int64_t start = m;
    double loudest = -1;
    // Candidate windows start one second apart, and their energy is estimated from every sixteenth
    // sample. The margin m at both ends keeps b[j + lag] in range below.
    for (int64_t g = m; g + window + m <= length; g += rate) {
        double energy = 0;
        for (int64_t k = g; k < g + window; k += 16) energy += double(a[size_t(k)]) * double(a[size_t(k)]);
        if (energy > loudest) {
            loudest = energy;
            start = g;
        }
    }
    FineLag best;
    double bestC = 0;
    for (int64_t lag = -m; lag <= m; ++lag) {
        double c = 0;
        for (int64_t j = start; j < start + window; ++j) c += double(a[size_t(j)]) * double(b[size_t(j + lag)]);
        // Compares magnitudes, so a strong negative product wins too and marks the print as
        // inverted. With silence nothing exceeds 0 and the default stays.
        if (std::fabs(c) > std::fabs(bestC)) {
            bestC = c;
            best = {lag, c < 0};
        }
    }
    return best;
}

Result measure(const std::vector<MixSection>& sections, double windowSeconds, int stemsRate,
               const std::map<StemRole, MixReferenceAnalysis::Sum>& groups, const std::vector<float>& mix, int mixRate)
{
    if (stemsRate < 1 || mixRate < 1 || mix.empty()) return noReadings("no audio to fit");

    std::map<StemRole, std::vector<float>> signals;
    for (const auto& [role, sum] : groups) {
        const std::vector<float>& right = sum.rightChannel();
        const size_t n = std::min(sum.left.size(), right.size());
        std::vector<float> mono(n);
        for (size_t i = 0; i < n; ++i) mono[i] = (sum.left[i] + right[i]) * 0.5f;
        // Roles of one family share a signal. The first is moved in; later ones are added sample
        // by sample and any longer tail is appended: 120 samples onto 100 add 100 and append 20.
        auto [it, fresh] = signals.try_emplace(role.family());
        std::vector<float>& signal = it->second;
        if (fresh) {
            signal = std::move(mono);
            continue;
        }
        const size_t common = std::min(signal.size(), mono.size());
        for (size_t i = 0; i < common; ++i) signal[i] += mono[i];
        if (mono.size() > signal.size()) signal.insert(signal.end(), mono.begin() + long(common), mono.end());
    }
    // Vocal and guitar are read against the drums, so nothing can be said without them.
    if (!signals.count(StemRole::drums)) return noReadings("no drums group to fit against");

    size_t longest = 0;
    for (const auto& [role, signal] : signals) longest = std::max(longest, signal.size());
    std::vector<float> stemSum(longest, 0.0f);
    for (const auto& [role, signal] : signals)
        for (size_t i = 0; i < signal.size(); ++i) stemSum[i] += signal[i];

    const auto lag = bestLag(envelope(stemSum, stemsRate), envelope(mix, mixRate));
    if (!lag) return noReadings("the print and the stems do not line up");
    if (lag->score < 0.5)
        return noReadings("the print and the stems line up poorly (correlation " + DecimalText::fixed(lag->score, 2) +
                          " at " + plus(lag->seconds) + " s)");

    std::vector<float> aligned(stemSum.size(), 0.0f);
    const double offset = double(mixRate) * lag->seconds, step = double(mixRate) / double(stemsRate);
    // Resamples the print to the stems' rate by linear interpolation while applying the coarse
    // lag. With a print at 96000, stems at 48000 and a lag of 0.5 s, stem sample 10 reads print
    // position 48000 + 2 × 10 = 48020. Positions outside the print stay silent.
    for (size_t l = 0; l < aligned.size(); ++l) {
        const double w = offset + step * double(l);
        const double i = std::floor(w);
        if (i < 0 || i + 1 >= double(mix.size())) continue;
        const auto at = size_t(i);
        aligned[l] = mix[at] + (mix[at + 1] - mix[at]) * float(w - i);
    }
    // The coarse lag is only as fine as its 10 ms blocks, far too rough for a fit of waveforms.
    const FineLag fine = fineLag(stemSum, aligned, stemsRate);
    if (fine.samples != 0 || fine.flip) {
        std::vector<float> moved(aligned.size(), 0.0f);
        for (size_t l = 0; l < moved.size(); ++l) {
            const int64_t from = int64_t(l) + fine.samples;
            if (from < 0 || from >= int64_t(aligned.size())) continue;
            moved[l] = fine.flip ? -aligned[size_t(from)] : aligned[size_t(from)];
        }
        aligned = std::move(moved);
    }

    std::vector<StemRole> roles;
    std::vector<const std::vector<float>*> fitSignals;
    // A missing role is left out rather than fitted as silence, which would put a zero row in the
    // matrix and make it unsolvable. The pointers refer into `signals`, which must not change from
    // here on.
    for (StemRole::Value role : fitOrder) {
        const auto it = signals.find(role);
        if (it == signals.end()) continue;
        roles.push_back(role);
        fitSignals.push_back(&it->second);
    }
    const Fitter fit(stemSum, aligned, stemsRate, fitSignals, roles);

    const auto whole = fit(0, int64_t(stemSum.size()));
    const auto drumsWhole = whole ? gainDB(*whole, StemRole::drums) : std::nullopt;
    if (!drumsWhole) return noReadings("the whole-song fit found no drums");
    // The gains must explain at least half of the print's energy; below that the print was
    // probably not made from these stems.
    if (whole->fit < 0.5)
        return noReadings("the print is not a gain over these stems (fit " + DecimalText::fixed(whole->fit, 2) +
                          ", lined up at " + plus(lag->seconds) + " s, correlation " + DecimalText::fixed(lag->score, 2) +
                          "): nothing learned");
    // The whole-song levels are the baseline from which each section is measured.
    const double d0 = *drumsWhole;
    const auto v0 = gainDB(*whole, StemRole::vocal);
    const auto g0 = gainDB(*whole, StemRole::guitar);

    std::vector<SectionReading> readings;
    for (const MixSection& section : sections) {
        const double bar = windowSeconds * double(stemsRate);
        // A window that is not a finite length places no section on the stems.
        if (!std::isfinite(bar) || std::fabs(bar * double(section.last)) > 9e18) continue;
        // Bars count from 1 and `last` is included. With 2 s windows at 48000 Hz, bars 5 to 8 run
        // from sample 384000 up to 768000, or 8 s to 16 s.
        const auto start = int64_t(bar * double(section.first - 1));
        const auto end = int64_t(bar * double(section.last));
        const auto r = fit(start, end);
        if (!r || r->fit < 0.4) continue;
        const auto d = gainDB(*r, StemRole::drums);
        if (!d) continue;
        const auto over = [&](StemRole role, const std::optional<double>& whole0) -> std::optional<double> {
            const auto g = gainDB(*r, role);
            if (!g || !whole0) return std::nullopt;
            // The role's lead over the drums here, less its lead in the whole song. Vocal +2 and
            // drums −1 against +1 and 0 overall give 3 − 1 = +2 dB. A change common to both
            // cancels out and shows in drumsDB alone.
            return held(*g - *d - (*whole0 - d0));
        };
        SectionReading reading;
        reading.section = section;
        reading.startSeconds = double(start) / double(stemsRate);
        reading.endSeconds = double(end) / double(stemsRate);
        reading.vocalOverDrumsDB = over(StemRole::vocal, v0);
        reading.guitarOverDrumsDB = over(StemRole::guitar, g0);
        reading.drumsDB = held(*d - d0);
        reading.fit = r->fit;
        readings.push_back(std::move(reading));
    }
    // Returns an empty list together with the note, unlike the earlier exits, which return no
    // list.
    if (readings.empty()) return {std::vector<SectionReading>{}, std::string("no section long enough to fit")};
    return {std::move(readings), std::nullopt};
}

} // namespace RuruvavOzed::SectionFit
