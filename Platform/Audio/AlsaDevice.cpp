#include "Platform/Audio/AlsaDevice.h"

#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/CycleCode.h"
#include "Platform/Audio/OpenedThreads.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <map>
#include <mutex>
#include <pthread.h>
#include <thread>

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

// The name the list shows of a PCM.
std::string shownName(const std::string& pcm, const std::string& shown)
{
    if (pcm == "default")
        return "System audio (ALSA)";
    return shown.empty() ? "ALSA " + pcm : shown;
}

// The opens and probes of PCMs under way, each by the name the list shows and since when: a sound
// server that does not answer keeps a client's open (its connection's handshake) until it goes on.
struct OpensUnderWay {
    std::mutex lock;
    std::vector<std::pair<std::string, std::chrono::steady_clock::time_point>> opens;
};
OpensUnderWay& opensUnderWay()
{
    // Never destroyed: an open a server keeps may end as the process ends.
    static auto* shared = new OpensUnderWay();
    return *shared;
}

// One open under way for as long as it lives.
class OpenUnderWay {
public:
    explicit OpenUnderWay(std::string shown)
    {
        OpensUnderWay& all = opensUnderWay();
        const std::lock_guard hold(all.lock);
        all.opens.emplace_back(std::move(shown), std::chrono::steady_clock::now());
        mine_ = all.opens.back();
    }
    ~OpenUnderWay()
    {
        OpensUnderWay& all = opensUnderWay();
        const std::lock_guard hold(all.lock);
        if (const auto at = std::find(all.opens.begin(), all.opens.end(), mine_); at != all.opens.end())
            all.opens.erase(at);
    }
    OpenUnderWay(const OpenUnderWay&) = delete;
    OpenUnderWay& operator=(const OpenUnderWay&) = delete;

private:
    std::pair<std::string, std::chrono::steady_clock::time_point> mine_;
};

// snd_pcm_open, bounded and what it loaded noted (withLoadedTogether), the configuration read
// first. Opened without blocking, so that a card another program holds answers at once that it is
// busy instead of keeping the open until it is let go; the PCM blocks in its reads and writes after,
// as the device's loop wants. In the caller's LoadingTurn, with the close that follows.
int openNoted(snd_pcm_t** pcm, const char* name, snd_pcm_stream_t stream, bool blocking)
{
    readConfigurationFor(name);
    const LoadedObjects before = LoadedObjects::now();
    int opened = snd_pcm_open(pcm, name, stream, SND_PCM_NONBLOCK);
    withLoadedTogether(LoadedObjects::now().since(before));
    if (opened == 0 && blocking && (opened = snd_pcm_nonblock(*pcm, 0)) < 0) {
        snd_pcm_close(*pcm);
        *pcm = nullptr;
    }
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

Side sideOf(const std::string& name, const std::string& shown, snd_pcm_stream_t stream)
{
    Side side;
    // A probe of a sound server's PCM waits for the server: one that does not answer keeps it,
    // and the turn goes on without it past the bound.
    const LoadingTurn turn(true);
    const OpenUnderWay underWay(shownName(name, shown));
    snd_pcm_t* pcm = nullptr;
    if (openNoted(&pcm, name.c_str(), stream, false) < 0)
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
    const Side playback = sideOf(pcm, shown, SND_PCM_STREAM_PLAYBACK);
    if (playback.channels == 0)
        return nullptr;
    const Side capture = sideOf(pcm, shown, SND_PCM_STREAM_CAPTURE);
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
    // A run a sound server still keeps ends on its own thread, which reaches nothing of this.
    shutDown();
}

Status AlsaDevice::uid(std::string& out) const
{
    out = "alsa:" + pcm_;
    return kNoError;
}

Status AlsaDevice::name(std::string& out) const
{
    out = shownName(pcm_, shown_);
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
    if (scope == Scope::global)
        return kUnknownProperty;
    const std::lock_guard hold(viewed_);
    snd_pcm_t* pcm = scope == Scope::input ? capture_ : playback_;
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
    const LoadingTurn turn(true);
    const OpenUnderWay underWay(shownName(pcm_, shown_));
    if (openNoted(&pcm, pcm_.c_str(), SND_PCM_STREAM_PLAYBACK, false) == 0) {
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

struct AlsaDevice::Run {
    snd_pcm_t* playback = nullptr;
    snd_pcm_t* capture = nullptr;
    uint32_t inputs = 0, outputs = 0, frames = 0;
    double rate = 0;
    std::vector<float> inMemory, outMemory;
    std::atomic<bool> quit{false};
    // The thread is inside the device (its cycle, its counts): a stop waits this out, and from then
    // on the thread never reaches the device again.
    std::atomic<bool> inDevice{false};
    std::mutex lock;
    std::condition_variable ended;
    bool over = false; // the PCMs are closed: the thread is through
};

namespace {

// How long a stop waits for the I/O thread's end: a card's write returns within a period, and its
// close follows. A thread a sound server keeps in its call (a stopped server keeps it until it goes
// on) is not waited for past it: it ends by itself once its call returns.
constexpr auto runEndsWithin = std::chrono::milliseconds(50);
// How long a start waits for the run before it to end: its card is busy until its PCMs are closed.
constexpr auto lastRunEndsWithin = std::chrono::milliseconds(1000);

// Whether the thread may reach the device: it says it is inside, then looks whether a stop came.
// Both sides' stores come before their loads (sequentially consistent), so either the stop sees
// the thread inside and waits, or the thread sees the stop.
OXB_CYCLE_CODE bool enterDevice(std::atomic<bool>& inDevice, const std::atomic<bool>& quit)
{
    inDevice.store(true);
    if (!quit.load())
        return true;
    inDevice.store(false);
    return false;
}

} // namespace

Status AlsaDevice::startHardware()
{
    if (run_) {
        std::unique_lock lock(run_->lock);
        run_->ended.wait_for(lock, lastRunEndsWithin, [&] { return run_->over; });
    }
    auto run = std::make_shared<Run>();
    snd_pcm_uframes_t period = frames_.load();
    // The modules earlier opens left loaded (a probe's of another PCM among them) are let go first,
    // and the configuration read anew with the hooks it runs: what the loader lists after the opens
    // and not before is then this PCM's alone, in one turn that no probe of the device list's (on
    // the hardware watch's thread) and no other device's open or close shares, but past the turn's
    // bound, when a sound server keeps the opens.
    const LoadingTurn turn(true);
    const OpenUnderWay underWay(shownName(pcm_, shown_));
    snd_config_update_free_global();
    readConfigurationFor(pcm_.c_str());
    const LoadedObjects beforeOpen = LoadedObjects::now();
    OpenedThreads::mark();
    if (snd_pcm_open(&run->playback, pcm_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return kHardwareError;
    if (snd_pcm_nonblock(run->playback, 0) < 0 || configure(run->playback, outputs_, unsigned(rate_), period) != 0) {
        snd_pcm_close(run->playback);
        return kHardwareError;
    }
    frames_.store(uint32_t(std::min<snd_pcm_uframes_t>(period, kMaxFrames)));
    if (inputs_ > 0) {
        snd_pcm_uframes_t capturePeriod = period;
        if (snd_pcm_open(&run->capture, pcm_.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0
            || snd_pcm_nonblock(run->capture, 0) < 0 || configure(run->capture, inputs_, unsigned(rate_), capturePeriod) != 0) {
            // Playback alone is still useful; the inputs then read silence.
            if (run->capture)
                snd_pcm_close(run->capture);
            run->capture = nullptr;
        } else {
            snd_pcm_link(run->capture, run->playback);
        }
    }
    std::vector<std::string> loaded = withLoadedTogether(LoadedObjects::now().since(beforeOpen));
    run->inputs = inputs_;
    run->outputs = outputs_;
    run->frames = frames_.load();
    run->rate = rate_;
    run->inMemory.assign(size_t(kMaxFrames) * std::max(inputs_, 1u), 0.0f);
    run->outMemory.assign(size_t(kMaxFrames) * outputs_, 0.0f);
    {
        const std::lock_guard hold(viewed_);
        playback_ = run->playback;
        capture_ = run->capture;
    }
    run_ = run;
    // Never joined: the thread holds its run and ends it (see endRun); a stop waits for that only
    // within a bound.
    std::thread([this, run = std::move(run), loaded = std::move(loaded)] {
        // Before the first cycle, on the thread whose cycles run it: the PCMs stay open until this
        // thread has ended, and what they loaded with them.
        if (const CodeKeeper keep = codeKeeper.load())
            keep(reinterpret_cast<const void*>(&snd_pcm_writei), loaded);
        const bool lost = ioLoop(*run);
        endRun(*run);
        // The studio hears of a lost card once its cycles have ended, outside the cycle's code.
        if (lost)
            AudioSystem::shared().deviceLost();
    }).detach();
    return kNoError;
}

void AlsaDevice::stopHardware()
{
    if (!run_)
        return;
    {
        // Before the thread may close them.
        const std::lock_guard hold(viewed_);
        playback_ = nullptr;
        capture_ = nullptr;
    }
    Run& run = *run_;
    run.quit.store(true);
    // A cycle's own work, never a server's call: from here on the thread leaves the device alone.
    while (run.inDevice.load())
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::unique_lock lock(run.lock);
    run.ended.wait_for(lock, runEndsWithin, [&] { return run.over; });
}

void AlsaDevice::endRun(Run& run)
{
    {
        const LoadingTurn turn(true);
        if (run.capture) {
            snd_pcm_drop(run.capture);
            snd_pcm_close(run.capture);
            run.capture = nullptr;
        }
        if (run.playback) {
            snd_pcm_drop(run.playback);
            snd_pcm_close(run.playback);
            run.playback = nullptr;
        }
    }
    {
        const std::lock_guard lock(run.lock);
        run.over = true;
    }
    run.ended.notify_all();
}

bool AlsaDevice::stoppedAnswering(std::chrono::milliseconds quiet) const { return quietFor(quiet); }

std::optional<std::string> AlsaDevice::unansweredOpen(std::chrono::milliseconds after)
{
    OpensUnderWay& all = opensUnderWay();
    const std::lock_guard hold(all.lock);
    const auto now = std::chrono::steady_clock::now();
    for (const auto& [shown, since] : all.opens)
        if (now - since >= after)
            return shown;
    return std::nullopt;
}

OXB_CYCLE_CODE bool AlsaDevice::ioLoop(Run& run) noexcept
{
    pthread_setname_np(pthread_self(), "oxb-alsa-io");
    sched_param param{};
    param.sched_priority = 70;
    // Real-time scheduling when the user may have it; ordinary scheduling otherwise.
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);

    const uint32_t frames = run.frames;
    double sampleTime = 0;
    oxb_audio_buffer_list in{}, out{};
    in.count = run.capture ? 1 : 0;
    in.buffers[0] = {run.inputs, uint32_t(frames * run.inputs * sizeof(float)), run.inMemory.data()};
    out.count = 1;
    out.buffers[0] = {run.outputs, uint32_t(frames * run.outputs * sizeof(float)), run.outMemory.data()};
    // Two periods of silence first, so the first cycle's output does not under-run at once.
    std::fill(run.outMemory.begin(), run.outMemory.end(), 0.0f);
    snd_pcm_writei(run.playback, run.outMemory.data(), frames);
    snd_pcm_writei(run.playback, run.outMemory.data(), frames);
    snd_pcm_uframes_t bufferFrames = 0, periodFrames = 0;
    snd_pcm_get_params(run.playback, &bufferFrames, &periodFrames);
    Pace pace(run.rate, frames);

    // A card that went away answers -ENODEV to every call: the loop ends and the device says it is
    // gone, so the next scan of the hardware takes it out of the list.
    const auto gone = [this, &run](snd_pcm_sframes_t status) {
        if (status != -ENODEV)
            return false;
        if (enterDevice(run.inDevice, run.quit)) {
            lost_.store(true);
            run.inDevice.store(false);
        }
        return true;
    };
    while (!run.quit.load()) {
        bool lost = false;
        if (run.capture) {
            snd_pcm_sframes_t got = snd_pcm_readi(run.capture, run.inMemory.data(), frames);
            if (gone(got))
                return true;
            if (got < 0) {
                snd_pcm_recover(run.capture, int(got), 1);
                lost = true;
            }
        }
        if (!enterDevice(run.inDevice, run.quit))
            break;
        oxb_audio_time t{sampleTime, 0, OXB_AUDIO_TIME_SAMPLE_VALID};
        runCycle(in.count ? &in : nullptr, &t, &out, &t);
        run.inDevice.store(false);
        snd_pcm_sframes_t put = snd_pcm_writei(run.playback, run.outMemory.data(), frames);
        if (gone(put))
            return true;
        if (put < 0) {
            snd_pcm_recover(run.playback, int(put), 1);
            lost = true;
        } else {
            pace.afterWrite(run.playback, bufferFrames);
        }
        sampleTime += frames;
        if (!enterDevice(run.inDevice, run.quit))
            break;
        if (lost) {
            // The hardware ran on while we were late: the clock jumps a period, which the
            // engine counts as an xrun, and the listeners hear of the overload.
            sampleTime += frames;
            lostLateCycle();
        }
        cycles_.fetch_add(1);
        run.inDevice.store(false);
    }
    return false;
}

} // namespace Platform::Audio
