/*
 * Runs a pair of channels through the mk_ processor in blocks and collects, streams or measures
 * what comes out. Rendering goes through streamThrough, which owns the block loop and the delay
 * compensation; the callers differ only in where they put the samples they are handed. process
 * bypasses it and leaves the delay in. measure puts the render on a second thread and passes its
 * output to a loudness meter through a small ring of chunks, and match repeats measure while it
 * corrects the gain.
 */
#include "RuruvavOzed/Mastering/MasterModel.h"

#include "LoudnessKit/LoudnessMeter.h"
#include "TrackerEngine/master_kernel/mk_kernel.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <cmath>
#include <new>

namespace RuruvavOzed {

// The processor is made first, so a failure throws before anything needs releasing; the destructor
// does not run for an object whose constructor threw.
MasterModel::MasterModel(const Master& master, int sampleRate)
    : kernel_(mk_create(double(sampleRate))), sampleRate_(sampleRate)
{
    if (!kernel_)
        throw std::bad_alloc();
    // The position in this array is the parameter index handed to mk_set, so the order has to
    // follow the kernel's own numbering. Swapping two entries still compiles and sets the wrong
    // parameters.
    const double values[MK_PARAM_COUNT] = {master.glue, master.attack, master.release, master.low,
                                           master.mid,  master.high,   master.gain,    master.ceiling};
    for (uint32_t i = 0; i < MK_PARAM_COUNT; ++i)
        mk_set(kernel_, i, float(values[i]));
    // Reset comes after the settings, so that processing starts from a cleared state with them
    // already in place.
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

namespace {

constexpr size_t blockFrames = 4096;

// Runs the pair through the processor a block at a time and hands `emit` the output aligned with
// the input: the processor's delay dropped from the front, zeros after the input flushing the tail
// the limiter's look-ahead holds back. As many frames come out as the shorter input holds. The
// processor gives the same samples however the frames are split once its settings are taken up.
template <class Emit>
void streamThrough(mk_kernel* kernel, const MasterModel::Input& input, const Emit& emit)
{
    // A negative length counts as empty; cast straight to size_t it would become an enormous frame
    // count.
    const size_t n = size_t(std::max<std::int64_t>(input.frames(), 0));
    const size_t delay = size_t(mk_latency(kernel));
    // With 5000 input frames and a delay of 78, total is 5078. The first block takes 4096 frames
    // and emits 4018 after skipping 78; the second takes 982, of which 904 are input and 78 zeros,
    // and emits 982. That makes 5000 again.
    const size_t total = n + delay;
    float l[blockFrames], r[blockFrames];
    for (size_t at = 0; at < total; at += blockFrames) {
        const size_t count = std::min(blockFrames, total - at);
        // A block lying wholly past the input reads nothing and is fed as zeros; the test also
        // keeps n - at from wrapping below zero.
        const size_t fromInput = at < n ? std::min(count, n - at) : 0;
        if (fromInput > 0)
            input.read(std::int64_t(at), fromInput, l, r);
        std::fill(l + fromInput, l + count, 0.0f);
        std::fill(r + fromInput, r + count, 0.0f);
        mk_process(kernel, l, r, int32_t(count));
        // A delay longer than a block swallows whole blocks, for which emit is not called at all.
        const size_t skip = at < delay ? std::min(count, delay - at) : 0;
        if (count > skip)
            emit(l + skip, r + skip, count - skip);
    }
}

// A pair of buffers held whole, as long as the shorter one.
class HeldPair : public MasterModel::Input {
public:
    // Only references are kept, so both vectors must outlive the pair. Here it is a temporary that
    // lasts for the one call it is passed to.
    HeldPair(const std::vector<float>& left, const std::vector<float>& right) : left_(left), right_(right) {}
    std::int64_t frames() const override { return std::int64_t(std::min(left_.size(), right_.size())); }
    void read(std::int64_t at, std::size_t n, float* left, float* right) const override
    {
        // No range check: streamThrough asks only for frames below frames(), which exist in both
        // vectors.
        std::copy_n(left_.data() + at, n, left);
        std::copy_n(right_.data() + at, n, right);
    }

private:
    const std::vector<float>& left_;
    const std::vector<float>& right_;
};

} // namespace

std::pair<std::vector<float>, std::vector<float>> MasterModel::render(const std::vector<float>& left,
                                                                      const std::vector<float>& right)
{
    const size_t n = std::min(left.size(), right.size());
    std::vector<float> l(n), r(n);
    size_t at = 0;
    // The counts handed over add up to n, so the copies end exactly at the end of the two buffers
    // sized above.
    streamThrough(kernel_, HeldPair(left, right), [&](const float* bl, const float* br, size_t count) {
        std::copy_n(bl, count, l.data() + at);
        std::copy_n(br, count, r.data() + at);
        at += count;
    });
    // The moves matter: named vectors inside a braced return would otherwise be copied into the
    // pair.
    return {std::move(l), std::move(r)};
}

void MasterModel::renderInPlace(std::vector<float>& left, std::vector<float>& right)
{
    // A block is copied out before it is processed, and the output for it lands behind it (by the
    // processor's delay), so no sample is written before it was read.
    const size_t n = std::min(left.size(), right.size());
    size_t at = 0;
    // The pair reads the very vectors being written. With a delay of 78 the first block reads
    // frames 0 to 4095 and writes 0 to 4017, and the second reads from 4096 and writes from 4018.
    streamThrough(kernel_, HeldPair(left, right), [&](const float* bl, const float* br, size_t count) {
        std::copy_n(bl, count, left.data() + at);
        std::copy_n(br, count, right.data() + at);
        at += count;
    });
    left.resize(n);
    right.resize(n);
}

void MasterModel::renderEach(const Input& input,
                             const std::function<void(const float*, const float*, std::size_t)>& emit)
{
    // The pointers emit receives point into block buffers that the next block overwrites, so it
    // has to copy whatever it wants to keep.
    streamThrough(kernel_, input, emit);
}

void MasterModel::process(float* left, float* right, std::size_t frames)
{
    for (size_t at = 0; at < frames; at += blockFrames) {
        // Cutting into blocks also keeps the count within the int32_t the kernel takes, however
        // long the buffers are.
        const size_t count = std::min(blockFrames, frames - at);
        mk_process(kernel_, left + at, right + at, int32_t(count));
    }
}

namespace {

// Blocks of the render on their way to the meter, a few blocks to a chunk.
struct MeterChunk {
    std::vector<double> left, right;
    std::vector<std::size_t> blocks; // frames of each rendered block, in order
    std::size_t frames = 0;
};

} // namespace

LoudnessReading MasterModel::measure(const Master& master, const std::vector<float>& left,
                                     const std::vector<float>& right, int sampleRate)
{
    return measure(master, HeldPair(left, right), sampleRate);
}

LoudnessReading MasterModel::measure(const Master& master, const Input& input, int sampleRate)
{
    // The render runs on its own thread a few chunks ahead of the meter, which takes the blocks in
    // the order and sizes they came out; the processed mix is never held whole.
    MasterModel model(master, sampleRate);
    LoudnessKit::LoudnessMeter::Running meter(double(sampleRate), 2);
    // A rendered block has at most blockFrames frames, so 16 of them fit the 65536 frames reserved
    // per channel in a chunk, and copying into it needs no bounds check.
    constexpr std::size_t slots = 3, chunkBlocks = 16;
    std::array<MeterChunk, slots> chunks;
    for (MeterChunk& c : chunks) {
        c.left.resize(chunkBlocks * blockFrames);
        c.right.resize(chunkBlocks * blockFrames);
        c.blocks.reserve(chunkBlocks);
    }
    std::mutex mutex;
    std::condition_variable changed;
    // The counters and flags are touched only under the mutex. Chunk contents are not: a chunk
    // belongs to the render until produced passes it, then to the meter until consumed does.
    std::size_t produced = 0, consumed = 0;
    bool finished = false, abandoned = false;
    std::exception_ptr failure;

    std::thread render([&] {
        try {
            MeterChunk* chunk = nullptr;
            const auto publish = [&] {
                const std::lock_guard lock(mutex);
                ++produced;
                chunk = nullptr;
                changed.notify_all();
            };
            streamThrough(model.kernel_, input, [&](const float* bl, const float* br, std::size_t count) {
                if (!chunk) {
                    std::unique_lock lock(mutex);
                    // With 3 produced and none consumed the render waits; once consumed is 1, slot
                    // 3 % 3 = 0 is free to be refilled.
                    changed.wait(lock, [&] { return produced - consumed < slots || abandoned; });
                    // When the meter has failed, the output is dropped here. Without this flag the
                    // render would wait for a slot nobody frees, and the join would never return.
                    if (abandoned)
                        return;
                    chunk = &chunks[produced % slots];
                    chunk->blocks.clear();
                    chunk->frames = 0;
                }
                std::copy_n(bl, count, chunk->left.data() + chunk->frames);
                std::copy_n(br, count, chunk->right.data() + chunk->frames);
                chunk->blocks.push_back(count);
                chunk->frames += count;
                if (chunk->blocks.size() == chunkBlocks)
                    publish();
            });
            // The last chunk is usually not full. The 5000-frame input above gives one chunk of
            // two blocks, 4018 and 982 frames.
            if (chunk)
                publish();
        } catch (...) {
            // An exception leaving a thread's function ends the program, so it is carried over and
            // rethrown by the calling thread. It is read only after the join, which is why it
            // needs no lock.
            failure = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        finished = true;
        changed.notify_all();
    });

    std::vector<const double*> channels(2);
    try {
        for (;;) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return consumed < produced || finished; });
            // Waking with nothing left to consume means the render has finished; chunks published
            // before that are still metered first.
            if (consumed == produced)
                break;
            const MeterChunk& chunk = chunks[consumed % slots];
            // Metering happens unlocked, so the render can publish and claim other slots
            // meanwhile. This slot stays reserved because consumed has not moved yet.
            lock.unlock();
            std::size_t at = 0;
            for (const std::size_t count : chunk.blocks) {
                channels = {chunk.left.data() + at, chunk.right.data() + at};
                meter.add(channels, count);
                at += count;
            }
            lock.lock();
            ++consumed;
            changed.notify_all();
        }
    } catch (...) {
        {
            const std::lock_guard lock(mutex);
            abandoned = true;
            changed.notify_all();
        }
        // Destroying a thread that is still joinable terminates the program, so the join must come
        // before the rethrow.
        render.join();
        throw;
    }
    render.join();
    if (failure)
        std::rethrow_exception(failure);
    const LoudnessKit::LoudnessMeasurement m = meter.finish();
    return {m.integratedLUFS, m.truePeakDBTP};
}

MasterModel::Match MasterModel::match(const Master& master, const LoudnessTarget& target,
                                      const std::vector<float>& left, const std::vector<float>& right,
                                      int sampleRate)
{
    return match(master, target, HeldPair(left, right), sampleRate);
}

MasterModel::Match MasterModel::match(const Master& master, const LoudnessTarget& target, const Input& input,
                                      int sampleRate)
{
    Master settings = master;
    settings.on = true;
    LoudnessReading reading = measure(settings, input, sampleRate);
    // Without a measured loudness there is nothing to correct, so the master's own gain goes back
    // unrounded.
    if (!reading.integratedLUFS)
        return {master.gain, std::nullopt, reading.truePeakDBTP};

    const double tolerance = 0.25 * target.toleranceLU;
    double miss = target.integratedLUFS - *reading.integratedLUFS;
    for (int pass = 1; pass < maxPasses && std::fabs(miss) > tolerance; ++pass) {
        // Target -14 and reading -18.5 miss by 4.5, so a gain of 0 becomes 4.5. If the limiter
        // holds the next reading to -14.6, another 0.6 is added. That is why the mix is measured
        // again instead of trusting one step.
        settings.gain = std::clamp(settings.gain + miss, -24.0, 24.0);
        reading = measure(settings, input, sampleRate);
        if (!reading.integratedLUFS)
            break;
        miss = target.integratedLUFS - *reading.integratedLUFS;
    }
    // The loudness and peak returned belong to the last render, made at the gain before this
    // rounding: 4.26 is reported as 4.3 with the readings taken at 4.26.
    const double quantised = std::round(settings.gain * 10.0) / 10.0; // halves away from zero
    return {quantised, reading.integratedLUFS, reading.truePeakDBTP};
}

} // namespace RuruvavOzed
