#include "Platform/Audio/AlsaDevice.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <pthread.h>

namespace Platform::Audio {

namespace {

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Float interleaved stereo at the wanted rate and period; returns the period ALSA settled on.
int configure(snd_pcm_t* pcm, unsigned rate, snd_pcm_uframes_t& period)
{
    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    int err;
    if ((err = snd_pcm_hw_params_any(pcm, hw)) < 0)
        return err;
    if ((err = snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0)
        return err;
    if ((err = snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_FLOAT_LE)) < 0)
        return err;
    if ((err = snd_pcm_hw_params_set_channels(pcm, hw, 2)) < 0)
        return err;
    if ((err = snd_pcm_hw_params_set_rate(pcm, hw, rate, 0)) < 0)
        return err;
    int dir = 0;
    if ((err = snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, &dir)) < 0)
        return err;
    unsigned periods = 3;
    snd_pcm_hw_params_set_periods_near(pcm, hw, &periods, &dir);
    if ((err = snd_pcm_hw_params(pcm, hw)) < 0)
        return err;
    snd_pcm_hw_params_get_period_size(hw, &period, &dir);
    return 0;
}

} // namespace

std::shared_ptr<AlsaDevice> AlsaDevice::probe(const std::string& pcm)
{
    snd_lib_error_set_handler(quietAlsa);
    snd_pcm_t* handle = nullptr;
    if (snd_pcm_open(&handle, pcm.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return nullptr;
    snd_pcm_close(handle);
    bool capture = false;
    if (snd_pcm_open(&handle, pcm.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) >= 0) {
        capture = true;
        snd_pcm_close(handle);
    }
    return std::shared_ptr<AlsaDevice>(new AlsaDevice(pcm, capture));
}

AlsaDevice::AlsaDevice(std::string pcm, bool capture) : pcm_(std::move(pcm)), hasCapture_(capture) {}

AlsaDevice::~AlsaDevice()
{
    shutDown();
}

Status AlsaDevice::uid(std::string& out) const
{
    out = "alsa:" + pcm_;
    return kNoError;
}

Status AlsaDevice::name(std::string& out) const
{
    out = pcm_ == "default" ? "System audio (ALSA)" : "ALSA " + pcm_;
    return kNoError;
}

Status AlsaDevice::manufacturer(std::string& out) const
{
    out = "ALSA";
    return kNoError;
}

Status AlsaDevice::modelUID(std::string& out) const
{
    out = pcm_;
    return kNoError;
}

Status AlsaDevice::transportType(uint32_t& out) const
{
    out = kTransportBuiltIn;
    return kNoError;
}

Status AlsaDevice::streamConfiguration(Scope scope, std::vector<uint32_t>& out) const
{
    if (scope == Scope::global)
        return kUnknownProperty;
    out.clear();
    if (scope == Scope::output || hasCapture_)
        out.push_back(kChannels);
    return kNoError;
}

Status AlsaDevice::latency(Scope scope, uint32_t& frames) const
{
    frames = 0;
    snd_pcm_t* pcm = scope == Scope::input ? capture_ : playback_;
    if (scope == Scope::global)
        return kUnknownProperty;
    snd_pcm_sframes_t delay = 0;
    if (pcm && snd_pcm_delay(pcm, &delay) == 0 && delay > 0)
        frames = uint32_t(delay);
    return kNoError;
}

Status AlsaDevice::bufferFrameSize(uint32_t& frames) const
{
    frames = frames_.load();
    return kNoError;
}

Status AlsaDevice::setBufferFrameSize(uint32_t frames)
{
    if (isRunning())
        return kIllegalOperation;
    // Ask ALSA now what period it would settle on, so the answer read back is the real one.
    snd_pcm_t* pcm = nullptr;
    snd_pcm_uframes_t period = std::clamp<uint32_t>(frames, 16, kMaxFrames);
    if (snd_pcm_open(&pcm, pcm_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0) {
        if (configure(pcm, unsigned(rate_), period) != 0)
            period = std::clamp<uint32_t>(frames, 16, kMaxFrames);
        snd_pcm_close(pcm);
    }
    frames_.store(uint32_t(std::clamp<snd_pcm_uframes_t>(period, 16, kMaxFrames)));
    return kNoError;
}

Status AlsaDevice::bufferFrameSizeRange(double& minimum, double& maximum) const
{
    minimum = 16;
    maximum = kMaxFrames;
    return kNoError;
}

Status AlsaDevice::nominalSampleRate(double& rate) const
{
    rate = rate_;
    return kNoError;
}

Status AlsaDevice::setNominalSampleRate(double rate)
{
    if (isRunning())
        return kIllegalOperation;
    if (rate < 8000 || rate > 384000)
        return kUnsupportedOperation;
    rate_ = rate;
    return kNoError;
}

Status AlsaDevice::availableNominalSampleRates(std::vector<RateRange>& out) const
{
    out.clear();
    for (double r : {44100.0, 48000.0, 88200.0, 96000.0})
        out.push_back({r, r});
    return kNoError;
}

Status AlsaDevice::startHardware()
{
    snd_pcm_uframes_t period = frames_.load();
    if (int err = snd_pcm_open(&playback_, pcm_.c_str(), SND_PCM_STREAM_PLAYBACK, 0); err < 0)
        return kHardwareError;
    if (configure(playback_, unsigned(rate_), period) != 0) {
        snd_pcm_close(playback_);
        playback_ = nullptr;
        return kHardwareError;
    }
    frames_.store(uint32_t(std::min<snd_pcm_uframes_t>(period, kMaxFrames)));
    if (hasCapture_) {
        snd_pcm_uframes_t capturePeriod = period;
        if (snd_pcm_open(&capture_, pcm_.c_str(), SND_PCM_STREAM_CAPTURE, 0) < 0
            || configure(capture_, unsigned(rate_), capturePeriod) != 0) {
            // Playback alone is still useful; the inputs then read silence.
            if (capture_)
                snd_pcm_close(capture_);
            capture_ = nullptr;
        } else {
            snd_pcm_link(capture_, playback_);
        }
    }
    inMemory_.assign(size_t(kMaxFrames) * kChannels, 0.0f);
    outMemory_.assign(size_t(kMaxFrames) * kChannels, 0.0f);
    quit_.store(false);
    io_ = std::thread([this] { ioLoop(); });
    return kNoError;
}

void AlsaDevice::stopHardware()
{
    quit_.store(true);
    if (io_.joinable())
        io_.join();
    if (capture_) {
        snd_pcm_drop(capture_);
        snd_pcm_close(capture_);
        capture_ = nullptr;
    }
    if (playback_) {
        snd_pcm_drop(playback_);
        snd_pcm_close(playback_);
        playback_ = nullptr;
    }
}

void AlsaDevice::ioLoop() noexcept
{
    pthread_setname_np(pthread_self(), "oxb-alsa-io");
    sched_param param{};
    param.sched_priority = 70;
    // Real-time scheduling when the user may have it; ordinary scheduling otherwise.
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);

    const uint32_t frames = frames_.load();
    double sampleTime = 0;
    oxb_audio_buffer_list in{}, out{};
    in.count = capture_ ? 1 : 0;
    in.buffers[0] = {kChannels, uint32_t(frames * kChannels * sizeof(float)), inMemory_.data()};
    out.count = 1;
    out.buffers[0] = {kChannels, uint32_t(frames * kChannels * sizeof(float)), outMemory_.data()};
    // Two periods of silence first, so the first cycle's output does not under-run at once.
    std::fill(outMemory_.begin(), outMemory_.end(), 0.0f);
    snd_pcm_writei(playback_, outMemory_.data(), frames);
    snd_pcm_writei(playback_, outMemory_.data(), frames);

    while (!quit_.load()) {
        bool lost = false;
        if (capture_) {
            snd_pcm_sframes_t got = snd_pcm_readi(capture_, inMemory_.data(), frames);
            if (got < 0) {
                snd_pcm_recover(capture_, int(got), 1);
                lost = true;
            }
        }
        oxb_audio_time t{sampleTime, 0, OXB_AUDIO_TIME_SAMPLE_VALID};
        runCycle(in.count ? &in : nullptr, &t, &out, &t);
        snd_pcm_sframes_t put = snd_pcm_writei(playback_, outMemory_.data(), frames);
        if (put < 0) {
            snd_pcm_recover(playback_, int(put), 1);
            lost = true;
        }
        sampleTime += frames;
        if (lost) {
            // The hardware ran on while we were late: the clock jumps a period, which the
            // engine counts as an xrun, and the listeners hear of the overload.
            sampleTime += frames;
            lostLateCycle();
        }
        cycles_.fetch_add(1);
    }
}

} // namespace Platform::Audio
