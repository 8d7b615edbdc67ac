#include "RuruvavOzed/Boards/BoardSwap.h"

#include "RuruvavOzed/Boards/BoardRenderError.h"
#include "RuruvavOzed/Boards/RenderCancel.h"
#include "RuruvavOzed/Song/SampleFile.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

namespace RuruvavOzed::BoardSwap {

int fadeFrames(double sampleRate) { return std::max(1, int(std::round(sampleRate * fadeSeconds))); }

std::optional<Window> forwardWindow(int64_t playhead, int64_t total, double sampleRate) {
    if (total < 1 || playhead >= total || !(sampleRate * wholeAtOnceSeconds < double(total))) return std::nullopt;
    Window w;
    w.keepFrom = std::max<int64_t>(playhead, 0);
    w.end = std::min<int64_t>(w.keepFrom + int64_t(sampleRate * forwardSeconds), total);
    if (w.keepFrom >= w.end) return std::nullopt;
    w.renderFrom = std::max<int64_t>(w.keepFrom - int64_t(sampleRate), 0);
    return w;
}

std::optional<Window> bridgeWindow(const Window& after, double elapsed, int64_t total, double sampleRate) {
    if (after.end >= total) return std::nullopt;
    if (after.rendered() < 1 || !(elapsed > 0)) return std::nullopt;
    const double speed = (double(after.rendered()) / sampleRate) / elapsed;
    const double whole = (double(total) / sampleRate) / speed;
    const double remaining = double(after.end - after.keepFrom) / sampleRate - elapsed;
    if (remaining >= whole + 0.5) return std::nullopt;
    const int64_t fade = fadeFrames(sampleRate);
    Window w;
    w.keepFrom = std::max(after.end - 2 * fade, after.keepFrom);
    w.end = std::min<int64_t>(after.end + int64_t(std::round(sampleRate * (2 * whole + 2))), total);
    w.renderFrom = std::max<int64_t>(w.keepFrom - int64_t(sampleRate), 0);
    return w;
}

std::vector<float> patch(const std::vector<float>& base, const std::vector<float>& segment, int64_t at, int64_t total,
                         int fade) {
    std::vector<float> out(base.begin(), base.begin() + std::min<int64_t>(int64_t(base.size()), std::max<int64_t>(total, 0)));
    out.resize(size_t(std::max<int64_t>(total, 0)), 0.0f);
    patchInto(out, 0, segment, at, total, fade);
    return out;
}

namespace {

// A run of the patched track: samples [from, to) read from layer `layer` of the base, or silence
// (`silence`: no stretch of the base holds them), or the new patch (`laid`).
struct Run {
    int64_t from, to;
    int layer;
};
constexpr int silence = -1, laid = -2;

// A file the base reads from: the samples of it the patched track still shows, the bytes it holds
// on the disk, and whether the patch takes it in.
struct Layer {
    const SampleFile* file;
    int64_t shown = 0;
    int64_t held = 0;
    bool taken = false;
};

// The runs of `base` fitted to [0, total), with [from, to) laid over them, in order; `layers` gets
// the files they read from.
std::vector<Run> runsWithPatch(const SampleFile* base, int64_t from, int64_t to, int64_t total,
                               std::vector<Layer>& layers) {
    std::unordered_map<const SampleFile*, int> index;
    std::vector<Run> runs;
    const auto keep = [&runs](int64_t a, int64_t b, int layer) {
        if (a < b) runs.push_back({a, b, layer});
    };
    // Each run of the base, cut around the patch; the patch goes in where the first run past its
    // start would.
    bool placed = false;
    const auto cut = [&](int64_t a, int64_t b, int layer) {
        if (!placed && b > from) {
            keep(a, std::min(b, from), layer);
            keep(from, to, laid);
            placed = true;
        } else if (b <= from) {
            keep(a, b, layer);
            return;
        }
        keep(std::max(a, to), b, layer);
    };
    int64_t at = 0;
    for (const SampleFile::Span& s : base ? base->spans() : std::vector<SampleFile::Span>{}) {
        const int64_t a = std::max<int64_t>(s.from, 0), b = std::min(s.to, total);
        if (a >= b) continue;
        cut(at, a, silence);
        auto found = index.find(s.file);
        if (found == index.end()) {
            found = index.emplace(s.file, int(layers.size())).first;
            layers.push_back({s.file});
        }
        cut(a, b, found->second);
        at = b;
    }
    cut(at, total, silence);
    if (!placed) keep(from, to, laid);
    for (const Run& r : runs)
        if (r.layer >= 0) layers[size_t(r.layer)].shown += r.to - r.from;
    return runs;
}

// The stretches a patch [from, to) writes, in order and apart: its own, widened over the layers it
// takes in beside it (and the short gaps between them), then the rest of what those layers show
// elsewhere. What it takes in:
// - every file of the base but the one that holds the most of which less than half would still
//   show, whole: so that the files a track reads from hold at most three times the track (the one
//   that holds the most, the track's last print as a rule, and files that show at least half of
//   what they hold) however many patches hid parts of them. What shows of such a file is less than
//   what patches hid of it since it was written.
// - beside it, on either side, each file whose runs come next (whole, wherever else it shows), and
//   runs of silence or of a file that keeps showing half of it between it and such a file, each
//   taken in for no more than the patch's reach and all of them for twice it: so that patches
//   landing close together read from few stretches, a patch costs its own stretch and at most two
//   reaches more wherever the patches are, and what lies between patches far apart is never
//   rewritten.
std::vector<std::pair<int64_t, int64_t>> patchStretches(const SampleFile* base, int64_t from, int64_t to,
                                                        int64_t total) {
    std::vector<Layer> layers;
    const std::vector<Run> runs = runsWithPatch(base, from, to, total, layers);
    int most = -1;
    for (size_t k = 0; k < layers.size(); ++k) {
        layers[k].held = layers[k].file->allocatedBytes();
        if (most < 0 || layers[k].held > layers[size_t(most)].held) most = int(k);
    }
    // Whether `layer` shows at least half of what it holds with `shown` of it showing.
    const auto halfShown = [&](int layer, int64_t shown) {
        return layer == most || 2 * shown * int64_t(sizeof(float)) >= layers[size_t(layer)].held;
    };
    for (size_t k = 0; k < layers.size(); ++k)
        if (layers[k].shown > 0 && !halfShown(int(k), layers[k].shown)) layers[k].taken = true;

    const int64_t reach = std::max(to - from, total / reachShare);
    int64_t spent = 0;
    const auto takeable = [&](int layer) { return layer >= 0 && layer != most; };
    // What taking `layer` in costs: what of it shows, or nothing once it is taken in.
    const auto cost = [&](int layer) { return layers[size_t(layer)].taken ? 0 : layers[size_t(layer)].shown; };
    const auto affordable = [&](int64_t c) { return c <= reach && spent + c <= 2 * reach; };
    const auto p = size_t(std::find_if(runs.begin(), runs.end(), [](const Run& r) { return r.layer == laid; }) -
                          runs.begin());
    // From the patch outward, a run at a time: `step` -1 to the left, +1 to the right.
    const auto widen = [&](int step) {
        int64_t edge = step < 0 ? runs[p].from : runs[p].to;
        for (std::ptrdiff_t i = std::ptrdiff_t(p) + step; i >= 0 && i < std::ptrdiff_t(runs.size()); i += step) {
            const Run& r = runs[size_t(i)];
            if (takeable(r.layer) && affordable(cost(r.layer))) {
                spent += cost(r.layer);
                layers[size_t(r.layer)].taken = true;
                edge = step < 0 ? r.from : r.to;
                continue;
            }
            // A gap to the next file beside it, copied: silence, or a run of a file that still
            // shows half of what it holds without it (the track's print, as a rule).
            const std::ptrdiff_t next = i + step;
            if (next < 0 || next >= std::ptrdiff_t(runs.size())) break;
            const Run& q = runs[size_t(next)];
            const int64_t gap = r.to - r.from;
            if (r.layer >= 0 && !halfShown(r.layer, layers[size_t(r.layer)].shown - gap)) break;
            const int64_t c = gap + (takeable(q.layer) ? cost(q.layer) : reach + 1);
            if (!affordable(c)) break;
            spent += c;
            if (r.layer >= 0) layers[size_t(r.layer)].shown -= gap;
            layers[size_t(q.layer)].taken = true;
            edge = step < 0 ? q.from : q.to;
            i = next;
        }
        return edge;
    };
    const int64_t lo = widen(-1), hi = widen(+1);

    // Stretches begin and end on pages (the last may end at the track's end).
    const int64_t page = SampleFile::pageSamples();
    std::vector<std::pair<int64_t, int64_t>> stretches{{lo, hi}};
    for (const Run& r : runs)
        if (r.layer >= 0 && layers[size_t(r.layer)].taken && (r.to <= lo || r.from >= hi)) stretches.push_back({r.from, r.to});
    for (auto& [a, b] : stretches) {
        a = a / page * page;
        b = std::min((b + page - 1) / page * page, total);
    }
    std::sort(stretches.begin(), stretches.end());
    std::vector<std::pair<int64_t, int64_t>> apart;
    for (const auto& s : stretches) {
        if (!apart.empty() && s.first <= apart.back().second) apart.back().second = std::max(apart.back().second, s.second);
        else apart.push_back(s);
    }
    return apart;
}

// `stretches` of `base` (null: silence) with `segment` patched in from `at`, written to a file of
// `folder` at the same positions a block at a time; its silence stays holes. Stops with the render's
// cancellation between blocks.
std::shared_ptr<const SampleFile> writePatched(const std::shared_ptr<const SampleFile>& base,
                                               const std::vector<float>& segment, int64_t at, int64_t total,
                                               int fade, const std::vector<std::pair<int64_t, int64_t>>& stretches,
                                               const std::filesystem::path& folder, const RenderCancel* cancel) {
    SampleFile::Writer writer(folder, stretches.back().second);
    constexpr int64_t blockSize = int64_t{1} << 16;
    std::vector<float> part(static_cast<size_t>(blockSize));
    for (const auto& [from, to] : stretches)
        for (int64_t block = from; block < to; block += blockSize) {
            if (cancel && cancel->isCancelled()) throw BoardRenderError::cancelled();
            const size_t n = size_t(std::min(blockSize, to - block));
            std::fill(part.begin(), part.begin() + std::ptrdiff_t(n), 0.0f);
            if (base) base->read(block, n, part.data());
            patchInto(std::span<float>(part.data(), n), block, segment, at, total, fade);
            if (std::any_of(part.begin(), part.begin() + std::ptrdiff_t(n), [](float s) { return s != 0.0f; }))
                writer.write(block, part.data(), n);
        }
    return writer.finish();
}

} // namespace

std::shared_ptr<const SampleFile> patch(const std::shared_ptr<const SampleFile>& base, const std::vector<float>& segment,
                                        int64_t at, int64_t total, int fade, const std::filesystem::path& folder,
                                        const RenderCancel* cancel) {
    total = std::max<int64_t>(total, 0);
    const int64_t start = std::clamp<int64_t>(at, 0, total);
    const int64_t stop = std::clamp<int64_t>(at + int64_t(segment.size()), start, total);
    if (start >= stop) return SampleFile::layered(base, nullptr, 0, 0, total);
    // The patched stretch cut outward to whole pages, the base's own samples around the patch.
    const int64_t page = SampleFile::pageSamples();
    const int64_t from = start / page * page, to = std::min((stop + page - 1) / page * page, total);
    const auto stretches = patchStretches(base.get(), from, to, total);
    const auto over = writePatched(base, segment, at, total, fade, stretches, folder, cancel);
    std::shared_ptr<const SampleFile> patched = base;
    for (const auto& [a, b] : stretches) patched = SampleFile::layered(patched, over, a, b, total);
    return patched;
}

void patchInto(std::span<float> out, int64_t outAt, const std::vector<float>& segment, int64_t at, int64_t total,
               int fade) {
    const int64_t length = int64_t(segment.size());
    const int64_t start = std::max<int64_t>(at, 0);
    const int64_t stop = std::min(at + length, total);
    const int64_t n = stop - start;
    if (n <= 0) return;
    const int64_t m = fade < 0 ? 0 : std::min<int64_t>(n / 2, fade);
    const int64_t fadeIn = at > 0 ? m : 0;
    const int64_t fadeOut = at + length < total ? m : 0;
    const int64_t first = std::max(start, outAt);
    const int64_t last = std::min(stop, outAt + int64_t(out.size()));
    for (int64_t p = first; p < last; ++p) {
        const int64_t i = p - start;
        const float s = segment[size_t(p - at)];
        const float b = out[size_t(p - outAt)];
        double g = 1;
        if (i < fadeIn) g = double(i + 1) / double(fadeIn + 1);
        if (i >= n - fadeOut) g = std::min(g, double(n - i) / double(fadeOut + 1));
        out[size_t(p - outAt)] = g == 1 ? s : float(g) * s + (1 - float(g)) * b;
    }
}

float crossfade(float old, float new_, int sample, int fade) {
    if (fade < 1 || sample >= fade) return new_;
    const float g = float(sample + 1) / float(fade);
    return new_ * g + old * (1 - g);
}

} // namespace RuruvavOzed::BoardSwap
