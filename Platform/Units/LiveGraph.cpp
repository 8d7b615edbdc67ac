#include "Platform/Units/LiveGraph.h"

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/CycleCode.h"

#include "Platform/DSP/RateConverter.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace Platform::Units {

struct LiveGraph::Loop {
    explicit Loop(size_t length) : samples(std::make_unique_for_overwrite<float[]>(length)), length(length) {}
    std::unique_ptr<float[]> samples;
    const size_t length;
    std::atomic<size_t> ready{0};       // samples converted, published after they are written
    std::atomic<bool> abandoned{false}; // the graph stopped: the worker ends after its block
};

// Converts the track into the loop a piece at a time, publishing each piece as it lands. A
// piece is well under a millisecond of work, so a stopped graph's worker ends at once.
void LiveGraph::convertAhead(std::shared_ptr<const std::vector<float>> track,
                             std::unique_ptr<DSP::RateConverter> converter, std::shared_ptr<Loop> loop) {
    pthread_setname_np(pthread_self(), "oxb-track-rate"); // the track's rate converter
    constexpr size_t piece = 8192;
    float* out = loop->samples.get();
    size_t used = 0, made = 0;
    try {
        while (!loop->abandoned.load(std::memory_order_relaxed)) {
            size_t step = 0;
            if (used < track->size()) {
                const auto s = converter->convert(track->data() + used, std::min(piece, track->size() - used),
                                                  out + made, loop->length - made);
                used += s.used;
                step = s.used + s.made;
                made += s.made;
            } else {
                step = converter->finish(out + made, std::min(piece, loop->length - made));
                made += step;
            }
            loop->ready.store(made, std::memory_order_release);
            if (step == 0)
                break;
        }
    } catch (const DSP::RateConversionError&) {
    }
    if (made < loop->length && !loop->abandoned.load(std::memory_order_relaxed)) {
        // A conversion that failed half-way plays the rest as silence rather than holding for ever.
        std::fill(out + made, out + loop->length, 0.0f);
        loop->ready.store(loop->length, std::memory_order_release);
    }
}

struct LiveGraph::Ahead {
    // About five seconds at 48 kHz: the worker stays this far ahead of what plays.
    static constexpr size_t capacity = size_t{1} << 18;
    Ahead() : samples(std::make_unique_for_overwrite<float[]>(capacity)) {}
    std::unique_ptr<float[]> samples;
    std::atomic<uint64_t> made{0};      // samples written, in play order, published after they are
    std::atomic<uint64_t> taken{0};     // samples the device's thread has played
    std::atomic<bool> abandoned{false}; // the graph stopped: the worker ends after its block
};

// Reads the track and converts it a piece at a time into the stretch ahead, each pass from the
// track's start with a fresh converter, so that every pass gives the samples a conversion of the
// whole track gives (silence where the conversion fails or falls short), and waits while the
// stretch is full.
void LiveGraph::readAhead(TrackReader track, double trackRate, double rate, std::unique_ptr<DSP::RateConverter> converter,
                          std::shared_ptr<Ahead> ahead) {
    pthread_setname_np(pthread_self(), "oxb-track-read");
    constexpr size_t piece = 8192;
    const bool convert = converter != nullptr;
    const int64_t passLength =
        convert ? DSP::RateConverter::convertedLength(track.length, trackRate, rate) : track.length;
    std::vector<float> in(piece), out(piece);
    int64_t read = 0, passMade = 0; // of this pass: track samples read, samples made
    size_t inAt = 0, inHeld = 0;    // what of `in` the converter has not taken yet
    bool failed = false;
    uint64_t made = 0;
    while (!ahead->abandoned.load(std::memory_order_relaxed)) {
        const uint64_t room = Ahead::capacity - (made - ahead->taken.load(std::memory_order_acquire));
        if (room < piece) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (passMade == passLength) { // the next pass
            read = passMade = 0;
            inAt = inHeld = 0;
            converter.reset();
            failed = false;
        }
        const size_t want = size_t(std::min<int64_t>(int64_t(piece), passLength - passMade));
        size_t n = 0;
        try {
            if (failed) {
                // Silence to the pass's end, below.
            } else if (!convert) {
                track.read(read, want, out.data());
                read += int64_t(want);
                n = want;
            } else {
                if (!converter) converter = std::make_unique<DSP::RateConverter>(trackRate, rate, 1);
                if (inAt == inHeld && read < track.length) {
                    inHeld = size_t(std::min<int64_t>(int64_t(piece), track.length - read));
                    track.read(read, inHeld, in.data());
                    read += int64_t(inHeld);
                    inAt = 0;
                }
                if (inAt < inHeld) {
                    const auto step = converter->convert(in.data() + inAt, inHeld - inAt, out.data(), want);
                    inAt += step.used;
                    n = step.made;
                } else {
                    n = converter->finish(out.data(), want);
                    failed = n == 0; // the conversion gave less than its length: silence after it
                }
            }
        } catch (const std::exception&) {
            // A conversion or a read that failed: silence to the pass's end, the next pass tries again.
            failed = true;
            n = 0;
        }
        if (failed && n == 0) {
            std::fill(out.begin(), out.begin() + ptrdiff_t(want), 0.0f);
            n = want;
        }
        for (size_t k = 0; k < n; ++k) ahead->samples[(made + k) & (Ahead::capacity - 1)] = out[k];
        made += n;
        passMade += int64_t(n);
        ahead->made.store(made, std::memory_order_release);
    }
}

LiveGraph::LiveGraph() = default;

LiveGraph::~LiveGraph() { stop(); }

void LiveGraph::listen(uint32_t inputChannel) {
    inputChannel_ = inputChannel;
    track_.reset();
    reader_ = {};
    trackRate_ = 0;
}

void LiveGraph::play(std::vector<float> samples, double rate) {
    track_ = std::make_shared<const std::vector<float>>(std::move(samples));
    reader_ = {};
    trackRate_ = rate;
}

void LiveGraph::play(TrackReader track, double rate) {
    track_.reset();
    reader_ = std::move(track);
    trackRate_ = rate;
}

int64_t LiveGraph::samplesAhead() const {
    if (!ahead_) return 0;
    return int64_t(ahead_->made.load(std::memory_order_acquire) - ahead_->taken.load(std::memory_order_acquire));
}

bool LiveGraph::isTrackConverted() const {
    return !loop_ || loop_->ready.load(std::memory_order_acquire) == loop_->length;
}

void LiveGraph::prepareLoop(double rate) {
    loop_.reset();
    loopAt_ = 0;
    ahead_.reset();
    aheadAt_ = 0;
    if (!isPlayingTrack()) return;
    if (!track_) {
        std::unique_ptr<DSP::RateConverter> converter;
        if (trackRate_ > 0 && trackRate_ != rate) try {
                converter = std::make_unique<DSP::RateConverter>(trackRate_, rate, 1);
            } catch (const DSP::RateConversionError&) {
                throw LiveGraphError("the track could not be loaded");
            }
        ahead_ = std::make_shared<Ahead>();
        std::thread(&LiveGraph::readAhead, reader_, trackRate_, rate, std::move(converter), ahead_).detach();
        return;
    }
    if (!(trackRate_ > 0) || trackRate_ == rate) {
        loop_ = std::make_shared<Loop>(track_->size());
        std::copy(track_->begin(), track_->end(), loop_->samples.get());
        loop_->ready.store(loop_->length, std::memory_order_release);
        return;
    }
    std::unique_ptr<DSP::RateConverter> converter;
    try {
        converter = std::make_unique<DSP::RateConverter>(trackRate_, rate, 1);
    } catch (const DSP::RateConversionError&) {
        throw LiveGraphError("the track could not be loaded");
    }
    loop_ = std::make_shared<Loop>(size_t(DSP::RateConverter::convertedLength(int64_t(track_->size()), trackRate_, rate)));
    std::thread(&LiveGraph::convertAhead, track_, std::move(converter), loop_).detach();
}

void LiveGraph::setChain(std::vector<EffectUnit*> chain) { units_ = std::move(chain); }

void LiveGraph::start(std::shared_ptr<Platform::Audio::AudioDevice> device) {
    stop();
    if (!device || !device->isAlive()) throw LiveGraphError("the interface is gone");
    double rate = 0;
    if (device->nominalSampleRate(rate) != Platform::Audio::kNoError || !(rate > 0))
        throw LiveGraphError("the interface reports no input format");
    prepareLoop(rate);
    const StreamFormat stereo{rate, 2};
    std::vector<EffectUnit*> allocated;
    try {
        for (EffectUnit* unit : units_) {
            unit->setFormats(stereo, stereo);
            unit->setMaximumFramesToRender(maximumFrames);
            unit->allocateRenderResources();
            allocated.push_back(unit);
        }
    } catch (...) {
        for (EffectUnit* unit : allocated) unit->deallocateRenderResources();
        abandonLoop();
        throw;
    }
    source_.assign(2 * size_t(maximumFrames), 0.0f);
    out_.assign(2 * size_t(maximumFrames), 0.0f);
    chain_.link(units_, [this](uint32_t frames, BufferList& into) -> UnitStatus {
        for (uint32_t c = 0; c < into.count; ++c)
            std::memcpy(into.buffers[c].data, source_.data() + size_t(std::min(c, 1u)) * maximumFrames,
                        sizeof(float) * frames);
        return Status::noError;
    });
    rate_ = rate;
    device_ = std::move(device);
    peak_.store(0.0f);
    cycles_.store(0);
    auto fail = [&](const char* what, Platform::Audio::Status status) {
        for (EffectUnit* unit : units_) unit->deallocateRenderResources();
        chain_.clear();
        device_.reset();
        abandonLoop();
        throw LiveGraphError(std::string(what) + " (error " + std::to_string(status) + ")");
    };
    if (auto status = device_->createIOProcID(&LiveGraph::render, this, ioProc_); status != Platform::Audio::kNoError)
        fail("the interface refused the graph", status);
    if (auto status = device_->start(ioProc_); status != Platform::Audio::kNoError) {
        device_->destroyIOProcID(ioProc_);
        fail("the interface did not start", status);
    }
    running_ = true;
}

void LiveGraph::stop() {
    if (device_) {
        device_->stop(ioProc_);
        device_->destroyIOProcID(ioProc_);
        device_.reset();
    }
    if (running_)
        for (EffectUnit* unit : units_) unit->deallocateRenderResources();
    chain_.clear();
    running_ = false;
    abandonLoop();
}

void LiveGraph::abandonLoop() {
    // The worker converting the track is not waited for: it sees the flag after its piece and
    // lets go of the loop, which goes with whichever lets go last.
    if (loop_) loop_->abandoned.store(true, std::memory_order_relaxed);
    loop_.reset();
    if (ahead_) ahead_->abandoned.store(true, std::memory_order_relaxed);
    ahead_.reset();
}

bool LiveGraph::configurationChanged() const {
    if (!running_) return false;
    if (!device_->isAlive() || !Platform::Audio::AudioSystem::shared().device(device_->id())) return true;
    double rate = 0;
    return device_->nominalSampleRate(rate) != Platform::Audio::kNoError || rate != rate_;
}

OXB_CYCLE_CODE int32_t LiveGraph::render(const oxb_audio_buffer_list* input, const oxb_audio_time*, oxb_audio_buffer_list* output,
                          const oxb_audio_time*, void* self) {
    static_cast<LiveGraph*>(self)->renderCycle(input, output);
    return 0;
}

OXB_CYCLE_CODE void LiveGraph::fillSource(const oxb_audio_buffer_list* input, uint32_t offset, uint32_t frames) noexcept {
    float* mono = source_.data();
    if (Ahead* ahead = ahead_.get()) {
        const uint64_t made = ahead->made.load(std::memory_order_acquire);
        for (uint32_t f = 0; f < frames; ++f)
            mono[f] = aheadAt_ < made ? ahead->samples[aheadAt_++ & (Ahead::capacity - 1)] : 0.0f; // else wait here
        ahead->taken.store(aheadAt_, std::memory_order_release);
    } else if (const Loop* loop = loop_.get(); loop && loop->length > 0) {
        const uint64_t ready = loop->ready.load(std::memory_order_acquire);
        const float* samples = loop->samples.get();
        for (uint32_t f = 0; f < frames; ++f) {
            if (loopAt_ >= ready) {
                mono[f] = 0.0f; // not converted yet: wait here
                continue;
            }
            mono[f] = samples[loopAt_];
            if (++loopAt_ == loop->length) loopAt_ = 0;
        }
    } else {
        std::fill(mono, mono + frames, 0.0f);
        // Channels are counted across the input buffers; each buffer is interleaved.
        uint32_t first = 0;
        for (uint32_t b = 0; input != nullptr && b < input->count; ++b) {
            const oxb_audio_buffer& buffer = input->buffers[b];
            if (inputChannel_ < first + buffer.channels) {
                const uint32_t stride = buffer.channels, c = inputChannel_ - first;
                const uint32_t available = buffer.bytes / (sizeof(float) * std::max(stride, 1u));
                for (uint32_t f = 0; f < frames && offset + f < available; ++f)
                    mono[f] = buffer.data[size_t(offset + f) * stride + c];
                break;
            }
            first += buffer.channels;
        }
    }
    std::memcpy(source_.data() + maximumFrames, mono, sizeof(float) * frames);
}

OXB_CYCLE_CODE void LiveGraph::renderCycle(const oxb_audio_buffer_list* input, oxb_audio_buffer_list* output) noexcept {
    if (output == nullptr || output->count == 0) return;
    const oxb_audio_buffer& first = output->buffers[0];
    const uint32_t total = first.bytes / (sizeof(float) * std::max(first.channels, 1u));
    const float volume = volume_.load(std::memory_order_relaxed);
    float peak = 0;
    for (uint32_t offset = 0; offset < total;) {
        const uint32_t frames = std::min(total - offset, maximumFrames);
        fillSource(input, offset, frames);
        BufferList out;
        out.count = 2;
        out.buffers[0] = {out_.data(), uint32_t(sizeof(float) * frames)};
        out.buffers[1] = {out_.data() + maximumFrames, uint32_t(sizeof(float) * frames)};
        const float* left = source_.data();
        const float* right = source_.data() + maximumFrames;
        if (!units_.empty() && chain_.render(frames, out) == Status::noError) {
            left = out.buffers[0].data;
            right = out.buffers[1].data;
        } else if (!units_.empty()) {
            left = right = nullptr;   // a failing unit plays silence, never the dry signal
        }
        for (uint32_t f = 0; f < frames; ++f) {
            const float l = left ? left[f] : 0.0f, r = right ? right[f] : 0.0f;
            peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
            // Every output buffer gets the pair: channel 0 left, 1 right, further channels silent.
            uint32_t channel = 0;
            for (uint32_t b = 0; b < output->count; ++b) {
                oxb_audio_buffer& buffer = output->buffers[b];
                const uint32_t frameCount = buffer.bytes / (sizeof(float) * std::max(buffer.channels, 1u));
                if (offset + f >= frameCount) { channel += buffer.channels; continue; }
                for (uint32_t c = 0; c < buffer.channels; ++c, ++channel)
                    if (channel < 2) buffer.data[size_t(offset + f) * buffer.channels + c] += (channel == 0 ? l : r) * volume;
            }
        }
        offset += frames;
    }
    float seen = peak_.load(std::memory_order_relaxed);
    while (peak > seen && !peak_.compare_exchange_weak(seen, peak, std::memory_order_acq_rel)) {}
    cycles_.fetch_add(1, std::memory_order_relaxed);
}

} // namespace Platform::Units
