#include "Platform/Audio/AlsaDevice.h"

#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/CycleCode.h"
#include "Platform/Audio/OpenedThreads.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <map>
#include <mutex>
#include <pthread.h>

namespace Platform::Audio {

namespace {

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

std::atomic<AlsaDevice::CodeKeeper> codeKeeper{nullptr};

// The files each open of a PCM loaded together, by each of them: a sound server's client loads
// support plug-ins of its own once (PipeWire's, as its library starts) and keeps them loaded, so an
// open after the first loads its modules anew but not those. Known by every open, a probe's too.
struct LoadedTogether {
    std::mutex lock;
    std::map<std::string, std::vector<std::string>> with;
};
LoadedTogether& loadedTogether()
{
    // Never destroyed: a device's thread may still start as the process ends.
    static auto* shared = new LoadedTogether();
    return *shared;
}

// What `since` lists, with what an earlier open loaded together with any of them; and it noted.
std::vector<std::string> withLoadedTogether(std::vector<std::string> since)
{
    LoadedTogether& together = loadedTogether();
    const std::lock_guard hold(together.lock);
    std::vector<std::string> all = since;
    for (const std::string& file : since) {
        std::vector<std::string>& with = together.with[file];
        for (const std::string& other : since)
            if (std::find(with.begin(), with.end(), other) == with.end())
                with.push_back(other);
        for (const std::string& other : with)
            if (std::find(all.begin(), all.end(), other) == all.end())
                all.push_back(other);
    }
    return all;
}

// ALSA's configuration read, and the hooks it runs as a PCM is first looked up in it (PulseAudio's
// loads libpulse and what that links, whatever PCM opens): what loads after is the PCM's own. The
// tree is read under a reference of its own, which a free of ALSA's global tree elsewhere leaves
// whole until it is given back.
void readConfigurationFor(const char* name)
{
    snd_config_t* top = nullptr;
    if (snd_config_update_ref(&top) < 0 || !top)
        return;
    snd_config_t* definition = nullptr;
    if (snd_config_search_definition(top, "pcm", name, &definition) >= 0 && definition)
        snd_config_delete(definition);
    snd_config_unref(top);
}

// snd_pcm_open, what it loaded noted (withLoadedTogether), the configuration read first. In the
// caller's LoadingTurn, with the close that follows.
int openNoted(snd_pcm_t** pcm, const char* name, snd_pcm_stream_t stream, int mode)
{
    readConfigurationFor(name);
    const LoadedObjects before = LoadedObjects::now();
    const int opened = snd_pcm_open(pcm, name, stream, mode);
    withLoadedTogether(LoadedObjects::now().since(before));
    return opened;
}

// A PCM that takes whatever it is given at once (ALSA's "null", a plain file) keeps no clock: its
// buffer is empty again the moment it was written. The loop then keeps the device's rate by the
// monotonic clock, a period at a time, as a card's buffer would make it wait. A card holds what it
// was given until it plays it, so its own clock paces the loop and this never waits.
class Pace {
public:
    Pace(double rate, uint32_t frames) : period_(int64_t(double(frames) * 1e9 / rate)) {}

    OXB_CYCLE_CODE void afterWrite(snd_pcm_t* playback, snd_pcm_uframes_t bufferFrames)
    {
        if (snd_pcm_avail_update(playback) < snd_pcm_sframes_t(bufferFrames)) {
            keeping_ = false;
            return;
        }
        const int64_t now = clockNow();
        // Far behind (the first cycle, or a machine that kept the loop off its core): start over
        // from now instead of hurrying to catch up.
        if (!keeping_ || now > due_ + 4 * period_)
            due_ = now;
        keeping_ = true;
        due_ += period_;
        const timespec until{time_t(due_ / 1000000000), long(due_ % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }

private:
    OXB_CYCLE_CODE static int64_t clockNow()
    {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
    }

    int64_t period_;
    int64_t due_ = 0;
    bool keeping_ = false;
};

// Float interleaved, `channels` wide, at the wanted rate and period; returns the period ALSA
// settled on.
int configure(snd_pcm_t* pcm, unsigned channels, unsigned rate, snd_pcm_uframes_t& period)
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
    if ((err = snd_pcm_hw_params_set_channels(pcm, hw, channels)) < 0)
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

// What one direction of a PCM offers: its channels (0 when it does not open) and the usual rates
// it takes in float.
struct Side {
    uint32_t channels = 0;
    std::vector<double> rates;
};

// A PCM's channel count: its largest, unless it takes any count at all (a plug, "null"): then two,
// as a stereo device. More than the engine's buffers can carry is cut to that.
constexpr unsigned kMostChannels = 64;

Side sideOf(const std::string& name, snd_pcm_stream_t stream)
{
    Side side;
    const LoadingTurn turn;
    snd_pcm_t* pcm = nullptr;
    if (openNoted(&pcm, name.c_str(), stream, SND_PCM_NONBLOCK) < 0)
        return side;
    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    unsigned least = 0, most = 0;
    if (snd_pcm_hw_params_any(pcm, hw) >= 0 && snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0
        && snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_FLOAT_LE) >= 0
        && snd_pcm_hw_params_get_channels_min(hw, &least) >= 0 && snd_pcm_hw_params_get_channels_max(hw, &most) >= 0
        && most >= 1) {
        side.channels = most > kMostChannels ? (least <= 2 ? 2 : std::min(least, kMostChannels)) : most;
        for (const unsigned rate : {44100u, 48000u, 88200u, 96000u, 176400u, 192000u})
            if (snd_pcm_hw_params_test_rate(pcm, hw, rate, 0) == 0)
                side.rates.push_back(rate);
    }
    snd_pcm_close(pcm);
    return side;
}

// The PCMs of the configuration that are only ways to other PCMs (rate converters, mixers, sound
// servers) or that the list has already: never offered on their own.
bool passedOver(const std::string& name)
{
    static const char* const others[] = {"null",    "default", "sysdefault", "lavrate",  "samplerate", "speexrate",
                                         "speex",   "upmix",   "vdownmix",   "pulse",    "pipewire",   "jack",
                                         "oss",     "dmix",    "dsnoop",     "plug",     "plughw",     "front",
                                         "rear",    "center_lfe", "side",    "surround21", "surround40",
                                         "surround41", "surround50", "surround51", "surround71", "iec958",
                                         "spdif",   "hdmi",    "modem",      "phoneline", "usbstream"};
    const std::string head = name.substr(0, name.find(':'));
    return std::find(std::begin(others), std::end(others), head) != std::end(others);
}

std::string firstLine(const char* text)
{
    if (!text)
        return {};
    const std::string all(text);
    return all.substr(0, all.find('\n'));
}

} // namespace

std::shared_ptr<AlsaDevice> AlsaDevice::probe(const std::string& pcm, const std::string& shown)
{
    snd_lib_error_set_handler(quietAlsa);
    const Side playback = sideOf(pcm, SND_PCM_STREAM_PLAYBACK);
    if (playback.channels == 0)
        return nullptr;
    const Side capture = sideOf(pcm, SND_PCM_STREAM_CAPTURE);
    std::vector<double> rates = playback.rates;
    if (capture.channels > 0)
        std::erase_if(rates, [&](double rate) {
            return std::find(capture.rates.begin(), capture.rates.end(), rate) == capture.rates.end();
        });
    return std::shared_ptr<AlsaDevice>(new AlsaDevice(pcm, shown, capture.channels, playback.channels, std::move(rates)));
}

std::vector<std::shared_ptr<AlsaDevice>> AlsaDevice::probeAll()
{
    snd_lib_error_set_handler(quietAlsa);
    // alsa-lib keeps the configuration it read first and reads it again only when a file it was
    // started from changed, never for the files those load (~/.asoundrc, /etc/asound.conf): a PCM
    // taken out of them would stay listed and then fail to open. Every scan reads it anew; a PCM
    // open meanwhile keeps the tree it was opened with. A turn at a time (each PCM's probe its own):
    // a device that starts meanwhile waits at most for one probe, and its lists hold none of them.
    {
        const LoadingTurn turn;
        snd_config_update_free_global();
    }
    std::vector<std::shared_ptr<AlsaDevice>> found;
    if (auto system = probe("default"))
        found.push_back(std::move(system));
    void** hints = nullptr;
    {
        const LoadingTurn turn;
        if (snd_device_name_hint(-1, "pcm", &hints) < 0 || !hints)
            return found;
    }
    std::vector<std::string> seen;
    for (void** hint = hints; *hint; ++hint) {
        char* name = snd_device_name_get_hint(*hint, "NAME");
        char* description = snd_device_name_get_hint(*hint, "DESC");
        const std::string pcm = name ? name : "";
        const std::string shown = firstLine(description);
        std::free(name);
        std::free(description);
        // A card's own devices come as "hw:CARD=…,DEV=…": offered through the plug layer, which
        // converts to float, with the channels the card has.
        std::string opened = pcm;
        if (pcm.rfind("hw:", 0) == 0)
            opened = "plug" + pcm;
        else if (pcm.empty() || passedOver(pcm))
            continue;
        if (std::find(seen.begin(), seen.end(), opened) != seen.end())
            continue;
        seen.push_back(opened);
        if (auto device = probe(opened, shown))
            found.push_back(std::move(device));
    }
    snd_device_name_free_hint(hints);
    return found;
}

AlsaDevice::AlsaDevice(std::string pcm, std::string shown, uint32_t inputs, uint32_t outputs, std::vector<double> rates)
    : pcm_(std::move(pcm)), shown_(std::move(shown)), inputs_(inputs), outputs_(outputs), rates_(std::move(rates))
{
}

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
    if (pcm_ == "default")
        out = "System audio (ALSA)";
    else
        out = shown_.empty() ? "ALSA " + pcm_ : shown_;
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
    const uint32_t channels = scope == Scope::output ? outputs_ : inputs_;
    if (channels > 0)
        out.push_back(channels);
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
    const LoadingTurn turn;
    if (openNoted(&pcm, pcm_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0) {
        if (configure(pcm, outputs_, unsigned(rate_), period) != 0)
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
    for (const double r : rates_)
        out.push_back({r, r});
    return kNoError;
}

void AlsaDevice::setCodeKeeper(CodeKeeper keeper) { codeKeeper.store(keeper); }

Status AlsaDevice::startHardware()
{
    snd_pcm_uframes_t period = frames_.load();
    // The modules earlier opens left loaded (a probe's of another PCM among them) are let go first,
    // and the configuration read anew with the hooks it runs: what the loader lists after the opens
    // and not before is then this PCM's alone, in one turn that no probe of the device list's (on
    // the hardware watch's thread) and no other device's open or close shares.
    const LoadingTurn turn;
    snd_config_update_free_global();
    readConfigurationFor(pcm_.c_str());
    const LoadedObjects beforeOpen = LoadedObjects::now();
    OpenedThreads::mark();
    if (int err = snd_pcm_open(&playback_, pcm_.c_str(), SND_PCM_STREAM_PLAYBACK, 0); err < 0)
        return kHardwareError;
    if (configure(playback_, outputs_, unsigned(rate_), period) != 0) {
        snd_pcm_close(playback_);
        playback_ = nullptr;
        return kHardwareError;
    }
    frames_.store(uint32_t(std::min<snd_pcm_uframes_t>(period, kMaxFrames)));
    if (inputs_ > 0) {
        snd_pcm_uframes_t capturePeriod = period;
        if (snd_pcm_open(&capture_, pcm_.c_str(), SND_PCM_STREAM_CAPTURE, 0) < 0
            || configure(capture_, inputs_, unsigned(rate_), capturePeriod) != 0) {
            // Playback alone is still useful; the inputs then read silence.
            if (capture_)
                snd_pcm_close(capture_);
            capture_ = nullptr;
        } else {
            snd_pcm_link(capture_, playback_);
        }
    }
    std::vector<std::string> loaded = withLoadedTogether(LoadedObjects::now().since(beforeOpen));
    inMemory_.assign(size_t(kMaxFrames) * std::max(inputs_, 1u), 0.0f);
    outMemory_.assign(size_t(kMaxFrames) * outputs_, 0.0f);
    quit_.store(false);
    io_ = std::thread([this, loaded = std::move(loaded)] {
        // Before the first cycle, on the thread whose cycles run it: the PCMs stay open until this
        // thread has ended, and what they loaded with them.
        if (const CodeKeeper keep = codeKeeper.load())
            keep(reinterpret_cast<const void*>(&snd_pcm_writei), loaded);
        // The studio hears of a lost card once its cycles have ended, outside the cycle's code.
        if (ioLoop())
            AudioSystem::shared().deviceLost();
    });
    return kNoError;
}

void AlsaDevice::stopHardware()
{
    quit_.store(true);
    if (io_.joinable())
        io_.join();
    const LoadingTurn turn;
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

OXB_CYCLE_CODE bool AlsaDevice::ioLoop() noexcept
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
    in.buffers[0] = {inputs_, uint32_t(frames * inputs_ * sizeof(float)), inMemory_.data()};
    out.count = 1;
    out.buffers[0] = {outputs_, uint32_t(frames * outputs_ * sizeof(float)), outMemory_.data()};
    // Two periods of silence first, so the first cycle's output does not under-run at once.
    std::fill(outMemory_.begin(), outMemory_.end(), 0.0f);
    snd_pcm_writei(playback_, outMemory_.data(), frames);
    snd_pcm_writei(playback_, outMemory_.data(), frames);
    snd_pcm_uframes_t bufferFrames = 0, periodFrames = 0;
    snd_pcm_get_params(playback_, &bufferFrames, &periodFrames);
    Pace pace(rate_, frames);

    // A card that went away answers -ENODEV to every call: the loop ends and the device says it is
    // gone, so the next scan of the hardware takes it out of the list.
    const auto gone = [this](snd_pcm_sframes_t status) {
        if (status != -ENODEV)
            return false;
        lost_.store(true);
        return true;
    };
    while (!quit_.load()) {
        bool lost = false;
        if (capture_) {
            snd_pcm_sframes_t got = snd_pcm_readi(capture_, inMemory_.data(), frames);
            if (gone(got))
                return true;
            if (got < 0) {
                snd_pcm_recover(capture_, int(got), 1);
                lost = true;
            }
        }
        oxb_audio_time t{sampleTime, 0, OXB_AUDIO_TIME_SAMPLE_VALID};
        runCycle(in.count ? &in : nullptr, &t, &out, &t);
        snd_pcm_sframes_t put = snd_pcm_writei(playback_, outMemory_.data(), frames);
        if (gone(put))
            return true;
        if (put < 0) {
            snd_pcm_recover(playback_, int(put), 1);
            lost = true;
        } else {
            pace.afterWrite(playback_, bufferFrames);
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
    return false;
}

} // namespace Platform::Audio
