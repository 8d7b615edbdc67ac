#include "RuruvavOzed/Boards/BoardSwap.h"

#include "RuruvavOzed/Song/SampleFile.h"

#include <algorithm>
#include <cmath>
#include <tuple>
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

// The stretch [from, to) of `base` (null: silence) with `segment` patched in from `at`, written to
// a file of `folder` at the same positions a block at a time; its silence stays holes.
std::shared_ptr<const SampleFile> writePatched(const std::shared_ptr<const SampleFile>& base,
                                               const std::vector<float>& segment, int64_t at, int64_t total,
                                               int fade, int64_t from, int64_t to,
                                               const std::filesystem::path& folder) {
    SampleFile::Writer writer(folder, to);
    constexpr int64_t blockSize = int64_t{1} << 16;
    std::vector<float> part(size_t(std::min(blockSize, to - from)));
    for (int64_t block = from; block < to; block += blockSize) {
        const size_t n = size_t(std::min(blockSize, to - block));
        std::fill(part.begin(), part.begin() + std::ptrdiff_t(n), 0.0f);
        if (base) base->read(block, n, part.data());
        patchInto(std::span<float>(part.data(), n), block, segment, at, total, fade);
        if (std::any_of(part.begin(), part.begin() + std::ptrdiff_t(n), [](float s) { return s != 0.0f; }))
            writer.write(block, part.data(), n);
    }
    return writer.finish();
}

// The stretch a merge rewrites, [from, to) being the new patch's: it takes in the layers of `base`
// from the smallest up (the share of the track each is read for), as long as each is no larger than
// everything taken in before it, and never the largest (the track's last whole print). So layers
// merge as a binary counter carries: a merged layer is taken in again only once as much has piled
// up beside it, each sample is rewritten a few times however many patches come, and a patch costs
// the same after 4,000 patches as after 100 (a merge of everything since the print made that cost
// grow with the stretch the knob's patches cover). At least half of the layers are taken in, so that
// the track reads from few stretches again whatever lies where.
std::pair<int64_t, int64_t> mergedSpan(const SampleFile& base, int64_t from, int64_t to) {
    struct Layer {
        const SampleFile* file;
        int64_t share, lo, hi;
    };
    std::vector<Layer> layers;
    for (const SampleFile::Span& s : base.spans()) {
        auto found = std::find_if(layers.begin(), layers.end(), [&](const Layer& l) { return l.file == s.file; });
        if (found == layers.end()) layers.push_back({s.file, s.to - s.from, s.from, s.to});
        else {
            found->share += s.to - s.from;
            found->lo = std::min(found->lo, s.from);
            found->hi = std::max(found->hi, s.to);
        }
    }
    std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.share < b.share; });
    if (!layers.empty()) layers.pop_back();
    const std::size_t least = (layers.size() + 1) / 2;
    int64_t taken = to - from;
    for (std::size_t k = 0; k < layers.size(); ++k) {
        if (k >= least && layers[k].share > taken) break;
        taken += layers[k].share;
        from = std::min(from, layers[k].lo);
        to = std::max(to, layers[k].hi);
    }
    return {from, to};
}

} // namespace

std::shared_ptr<const SampleFile> patch(const std::shared_ptr<const SampleFile>& base, const std::vector<float>& segment,
                                        int64_t at, int64_t total, int fade, const std::filesystem::path& folder) {
    total = std::max<int64_t>(total, 0);
    const int64_t start = std::clamp<int64_t>(at, 0, total);
    const int64_t stop = std::clamp<int64_t>(at + int64_t(segment.size()), start, total);
    if (start >= stop) return SampleFile::layered(base, nullptr, 0, 0, total);
    // The patched stretch cut outward to whole pages, the base's own samples around the patch.
    int64_t from = start, to = stop;
    // A file past mostPatchLayers takes layers before in with this patch (see mergedSpan): the track
    // reads from few stretches again, and what a patch costs stays what the patched seconds cost,
    // however many patches came before.
    if (base && base->layers() >= mostPatchLayers) std::tie(from, to) = mergedSpan(*base, from, std::min(to, total));
    to = std::min(to, total);
    const int64_t page = SampleFile::pageSamples();
    from = from / page * page;
    to = std::min((to + page - 1) / page * page, total);
    return SampleFile::layered(base, writePatched(base, segment, at, total, fade, from, to, folder), from, to, total);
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
