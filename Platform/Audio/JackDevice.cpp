#include "Platform/Audio/JackDevice.h"

#include "Platform/Audio/AudioEnvironment.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/CycleCode.h"
#include "Platform/Audio/OpenedThreads.h"

#include <jack/jack.h>
#include <pthread.h>

#include <mutex>
#include <vector>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

namespace Platform::Audio {

namespace {

std::atomic<JackDevice::CodeKeeper> jackCodeKeeper{nullptr};

// The loader's list as the program's own start begins, after every library's: a sound server's JACK
// library loads plug-ins of its own as it is loaded (PipeWire's, its support plug-in, whose loop its
// client's threads run), which no open of a client loads again.
const LoadedObjects listedAtStart = LoadedObjects::now();

void quiet(const char*) {}

std::string nameOfServer(const std::string& server)
{
    return server == "default" ? "JACK" : "JACK (" + server + ")";
}

// libjack makes each thread of its own cancellable at any instruction (asynchronous cancel) and
// cancels a client's process thread when the client is deactivated or closed, wherever it stands: a
// cancel that lands inside the studio's cycle unwinds through code that must not throw and ends the
// program. Inside the studio's callbacks the cancel waits until the callback is about to return, and
// is taken there. It is held off both ways:
// - deferred, first: glibc's pthread_cancel looks whether its target lets cancels in, then signals
//   it, and the signal's handler ends the thread by the type it finds as it lands, whatever the
//   state. A cancel sent as the callback begins (a busy machine may stop the caller between its look
//   and its signal) would otherwise end the thread inside (seen with glibc 2.36).
// - disabled: the shutdown callback's poke of the watch is a write, where a deferred cancel would
//   still be taken.
// The calls touch only the thread's own descriptor (no allocation, no lock). The cancel is let in by
// plain calls, never from a destructor, which must not be unwound through: the state first, then
// the type, where a cancel that waited is taken.
struct CancelHold {
    int state = PTHREAD_CANCEL_ENABLE;
    int type = PTHREAD_CANCEL_ASYNCHRONOUS;
};

OXB_CYCLE_CODE CancelHold holdCancel()
{
    CancelHold was;
    pthread_setcanceltype(PTHREAD_CANCEL_DEFERRED, &was.type);
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &was.state);
    return was;
}

OXB_CYCLE_CODE void letCancelIn(CancelHold was)
{
    pthread_setcancelstate(was.state, nullptr);
    pthread_setcanceltype(was.type, nullptr);
}

// A stop within this of the last cycle finds the server answering.
constexpr auto answersWithin = std::chrono::milliseconds(250);
// How long a client's end waits for its notification thread to end by itself (it may be telling the
// client of a notice, late on a busy machine).
constexpr auto notificationsEndWithin = std::chrono::milliseconds(2000);

// The one thread every JACK call that waits for a server runs on, for every device of the process;
// never ended (its last calls may wait for a server that never answers).
ServerCalls& jackCalls()
{
    static ServerCalls* calls = new ServerCalls();
    return *calls;
}

// What the links below hold is read and written under this one lock, the process's for every link.
// libjack hands a link to the shutdown callback on its notification thread under locks of its own,
// which that thread cannot count on for the link's making: a lock that was there before the link
// (rather than one made with it, whose first use would be the hand-over itself) hands it over. A
// server's end and a device's are rare: the links never wait on each other.
std::mutex& linksLock()
{
    static std::mutex* lock = new std::mutex(); // never destroyed: a notification thread may run at the exit
    return *lock;
}

} // namespace

struct JackDevice::Link {
    JackDevice* device = nullptr; // none once the device went
    bool serverWent = false;      // the server went away: the client is never closed
    bool leaving = false;         // its notification thread is being ended (it calls this then too)
};

struct JackDevice::Leaving {
    jack_client_t* client = nullptr;
    Link* link = nullptr;
    JackClientThreads made;
};

namespace {

// The server calls' thread's own: the devices whose client is open, and the clients kept open
// (deactivated) after their device went, until the process's last client leaves.
std::vector<JackDevice*>& joinedDevices()
{
    static auto* joined = new std::vector<JackDevice*>();
    return *joined;
}

} // namespace

std::string JackDevice::joinedServer()
{
    const std::optional<std::string> env = AudioEnvironment::get("JACK_DEFAULT_SERVER");
    return env && !env->empty() ? *env : "default";
}

void JackDevice::callsGivenEnd(std::chrono::milliseconds limit)
{
    const auto given = std::chrono::steady_clock::now();
    jackCalls().run([] { return kNoError; }, [&] { return std::chrono::steady_clock::now() - given < limit; });
}

std::string JackDevice::joinedName() { return nameOfServer(joinedServer()); }

bool JackDevice::callWaitingLongerThan(std::chrono::milliseconds after) { return jackCalls().callWaitingLongerThan(after); }

std::optional<std::string> JackDevice::nameFor(const std::string& uid)
{
    if (uid.rfind("jack:", 0) != 0 || uid.size() == 5)
        return std::nullopt;
    return nameOfServer(uid.substr(5));
}

std::shared_ptr<JackDevice> JackDevice::join(JackServerInfo server)
{
    std::shared_ptr<JackDevice> device(new JackDevice(std::move(server)), &JackDevice::end);
    device->self_ = device;
    device->calls_.give([device] {
        device->open();
        return kNoError;
    });
    return device;
}

JackDevice::JackDevice(JackServerInfo server) : found_(std::move(server)), calls_(jackCalls())
{
    inList_.count = uint32_t(capture_.size());
    outList_.count = uint32_t(playback_.size());
    inCopy_.assign(2 * capture_.size() * maxCycleFrames(), 0.0f);
}

void JackDevice::end(JackDevice* device)
{
    // Its deactivation and close wait for the server: behind every call given before, on their
    // thread, whoever let the device go last (the window's thread, a scan). A server that is stopped
    // closes the client once it goes on.
    device->calls_.give([device] {
        delete device;
        return kNoError;
    });
}

void JackDevice::open()
{
    // A missing server is the normal case on most machines: keep libjack from printing about it.
    jack_set_error_function(quiet);
    jack_set_info_function(quiet);
    jack_status_t status;
    const JackClientThreads::Before before = JackClientThreads::before();
    jack_client_t* client = nullptr;
    {
        // What the open loads is its own (an ALSA probe of the device list's loads nothing beside
        // it), but for a server that keeps it past the turn's bound.
        const LoadingTurn turn(true);
        const LoadedObjects listed = LoadedObjects::now();
        OpenedThreads::mark();
        client = jack_client_open("Oxbane Studio", JackOptions(JackNoStartServer | JackServerName), &status, found_.server.c_str());
        if (client)
            libjackLoaded_ = LoadedObjects::now().since(listed);
    }
    if (client) {
        libjackMade_ = JackClientThreads::madeSince(before);
        for (const std::string& file : listedAtStart.since(LoadedObjects()))
            libjackLoaded_.push_back(file);
    }
    // The server the probe found went, or took no second client: the device lists as lost, and the
    // next scan (the watch's, when the server went) drops it.
    if (!client) {
        lost_.store(true);
        return;
    }
    for (size_t i = 0; i < capture_.size(); ++i)
        inPorts_.push_back(jack_port_register(client, ("in_" + std::to_string(i + 1)).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                              JackPortIsInput, 0));
    for (size_t i = 0; i < playback_.size(); ++i)
        outPorts_.push_back(jack_port_register(client, ("out_" + std::to_string(i + 1)).c_str(),
                                               JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));
    // No xrun callback: the server sends it to every client whenever any one of them was late, or
    // its driver woke late, which loses nothing of what it hands out. A driver that did lose time
    // moves the server's frame clock over it, and the cycles this client lost show there (see
    // JackCycles): counted from the callback too, each would count twice.
    jack_set_process_callback(client, &JackDevice::process, this);
    link_ = new Link();
    {
        std::lock_guard lock(linksLock()); // the link's making, handed over with it (see linksLock)
        link_->device = this;
    }
    jack_on_shutdown(client, &JackDevice::shutdown, link_);
    joinedDevices().push_back(this);
    client_.store(client);
}

JackDevice::~JackDevice()
{
    shutDown();
    wanted_.store(false);
    deactivate();
    putBackServerFrames();
    jack_client_t* client = client_.load();
    if (!client)
        return;
    auto& joined = joinedDevices();
    joined.erase(std::find(joined.begin(), joined.end(), this));
    {
        std::lock_guard lock(linksLock());
        link_->device = nullptr;
    }
    leave({client, link_, libjackMade_});
}

void JackDevice::leave(Leaving client)
{
    static auto* kept = new std::vector<Leaving>();
    kept->push_back(std::move(client));
    // Ending a notification thread by itself makes libjack take the server for gone for every
    // client of the process (see JackClientThreads): it waits until none is open any more. One
    // whose server went away made libjack take it so already.
    const auto& joined = joinedDevices();
    if (std::any_of(joined.begin(), joined.end(), [](const JackDevice* d) { return !d->lost_.load(); }))
        return;
    std::vector<Leaving> staying;
    for (Leaving& each : *kept) {
        bool serverWent = false;
        {
            std::lock_guard lock(linksLock());
            serverWent = each.link->serverWent;
            each.link->leaving = !serverWent;
        }
        if (serverWent) {
            // libjack crashes closing a client whose server is gone; the few bytes it holds are let
            // go. Its link goes once the threads its open made are gone: they ended with the server,
            // the notification thread after it told this link (its last look at it, under the lock).
            if (each.made.anyAlive()) {
                staying.push_back(std::move(each));
                continue;
            }
            std::lock_guard lock(linksLock());
            delete each.link;
            continue;
        }
        // A thread that did not end by itself is never cancelled: its client is let go as it is,
        // and its link with it (the thread may still tell it).
        if (each.made.endNotifications(notificationsEndWithin)) {
            jack_client_close(each.client);
            // After the notification thread's last look at it, which was under the lock.
            std::lock_guard lock(linksLock());
            delete each.link;
        }
    }
    *kept = std::move(staying);
}

Status JackDevice::uid(std::string& out) const
{
    out = "jack:" + found_.server;
    return kNoError;
}

Status JackDevice::name(std::string& out) const
{
    out = nameOfServer(found_.server);
    return kNoError;
}

Status JackDevice::manufacturer(std::string& out) const
{
    out = "JACK";
    return kNoError;
}

Status JackDevice::modelUID(std::string& out) const
{
    out = "JACK";
    return kNoError;
}

Status JackDevice::transportType(uint32_t& out) const
{
    out = kTransportVirtual;
    return kNoError;
}

Status JackDevice::streamConfiguration(Scope scope, std::vector<uint32_t>& out) const
{
    if (scope == Scope::global)
        return kUnknownProperty;
    out.assign(scope == Scope::input ? capture_.size() : playback_.size(), 1u);
    return kNoError;
}

Status JackDevice::channelName(Scope scope, uint32_t element, std::string& out) const
{
    const auto& ports = scope == Scope::input ? capture_ : playback_;
    if (scope == Scope::global || element < 1 || element > ports.size())
        return kUnknownProperty;
    out = ports[element - 1];
    return kNoError;
}

Status JackDevice::latency(Scope scope, uint32_t& frames) const
{
    frames = 0;
    const auto& ports = scope == Scope::input ? capture_ : playback_;
    if (scope == Scope::global || ports.empty() || lost_.load())
        return kUnknownProperty;
    jack_client_t* client = client_.load();
    // Until the client has joined, the probe's look at the same port.
    if (!client) {
        frames = scope == Scope::input ? found_.captureLatency : found_.playbackLatency;
        return kNoError;
    }
    jack_port_t* port = jack_port_by_name(client, ports.front().c_str());
    if (!port)
        return kHardwareError;
    jack_latency_range_t range{};
    jack_port_get_latency_range(port, scope == Scope::input ? JackCaptureLatency : JackPlaybackLatency, &range);
    frames = range.max;
    return kNoError;
}

Status JackDevice::bufferFrameSize(uint32_t& frames) const
{
    if (lost_.load())
        return kBadDevice;
    // The server's size changes for every client when one of them asks: the probe's until the
    // client has joined, the server's own after.
    jack_client_t* client = client_.load();
    frames = client ? jack_get_buffer_size(client) : found_.bufferFrames;
    return kNoError;
}

Status JackDevice::setBufferFrameSize(uint32_t frames)
{
    if (lost_.load())
        return kBadDevice;
    // The server answers a new size late, or never: a caller that stops waiting leaves the size the
    // server has, and the size it asked for comes when the server goes on.
    return onServer([this, frames] { return askBufferFrames(frames); }, {}).value_or(kNotAnswered);
}

Status JackDevice::askBufferFrames(uint32_t frames)
{
    jack_client_t* client = client_.load();
    if (lost_.load() || !client)
        return kBadDevice;
    uint32_t current = jack_get_buffer_size(client);
    if (frames == current)
        return kNoError;
    // The server changes its period for every client, and only to powers of two.
    uint32_t pow2 = 16;
    while (pow2 < frames && pow2 < 8192)
        pow2 <<= 1;
    if (pow2 == current)
        return kNoError;
    if (jack_set_buffer_size(client, pow2) != 0)
        return kUnsupportedOperation;
    if (serverFrames_ == 0)
        serverFrames_ = current;
    else if (pow2 == serverFrames_)
        serverFrames_ = 0;
    return kNoError;
}

void JackDevice::putBackServerFrames()
{
    jack_client_t* client = client_.load();
    if (serverFrames_ == 0 || lost_.load() || active_ || !client)
        return;
    if (jack_get_buffer_size(client) != serverFrames_)
        jack_set_buffer_size(client, serverFrames_);
    serverFrames_ = 0;
}

Status JackDevice::bufferFrameSizeRange(double& minimum, double& maximum) const
{
    minimum = 16;
    maximum = 8192;
    return kNoError;
}

Status JackDevice::nominalSampleRate(double& rate) const
{
    if (lost_.load())
        return kBadDevice;
    // Fixed while the server runs: the probe's until the client has joined.
    jack_client_t* client = client_.load();
    rate = client ? jack_get_sample_rate(client) : found_.rate;
    return kNoError;
}

Status JackDevice::setNominalSampleRate(double rate)
{
    double current = 0;
    if (Status s = nominalSampleRate(current); s != kNoError)
        return s;
    // The server's rate is fixed while it runs.
    return current == rate ? kNoError : kUnsupportedOperation;
}

bool JackDevice::stoppedAnswering(std::chrono::milliseconds quiet) const { return quietFor(quiet); }

std::optional<Status> JackDevice::onServer(std::function<Status()> call, const std::function<bool()>& waitOn)
{
    // The device stays while a call for it is on its way, however long its server keeps it. At the
    // device's own end no call is left: the calls of that end run here.
    std::shared_ptr<JackDevice> self = self_.lock();
    if (!self)
        return call();
    return calls_.run([self, call = std::move(call)] { return call(); }, waitOn);
}

Status JackDevice::startHardware()
{
    if (lost_.load())
        return kBadDevice;
    wanted_.store(true);
    // A server stopped while its client joins keeps the activation until it goes on: the caller waits
    // for it as long as it wants the device (a device job overtaken by a newer one does not).
    if (const std::optional<Status> answer = onServer([this] { return activate(); }, {}))
        return *answer;
    wanted_.store(false);
    return kNotAnswered;
}

void JackDevice::setCodeKeeper(CodeKeeper keeper) { jackCodeKeeper.store(keeper); }

Status JackDevice::activate()
{
    jack_client_t* client = client_.load();
    if (lost_.load() || !client)
        return kBadDevice;
    // A client still active (its deactivation let go of or not asked yet) kept its cycles running,
    // with no client to call, and their account of the server's clock with them.
    if (!active_) {
        if (const CodeKeeper keep = jackCodeKeeper.load())
            keep(reinterpret_cast<const void*>(&jack_cycle_wait), libjackLoaded_);
        if (jack_activate(client) != 0)
            return kHardwareError;
        active_ = true;
    }
    for (size_t i = 0; i < inPorts_.size(); ++i)
        jack_connect(client, capture_[i].c_str(), jack_port_name(inPorts_[i]));
    for (size_t i = 0; i < outPorts_.size(); ++i)
        jack_connect(client, jack_port_name(outPorts_[i]), playback_[i].c_str());
    // Stopped, or given up on, while the server kept the activation: the late answer is let go.
    if (!wanted_.load())
        deactivate();
    return kNoError;
}

void JackDevice::stopHardware()
{
    wanted_.store(false);
    // No client is called once this returns, whatever the server does (the base stops calling them):
    // the deactivation waits only for a server that answers. One that stopped answering is not
    // waited for at all, so that the studio's quit ends on it; it deactivates once it goes on, and
    // the server's buffer size is put back then.
    if (stoppedAnswering(answersWithin)) {
        if (std::shared_ptr<JackDevice> self = self_.lock()) {
            calls_.give([self] {
                self->deactivate();
                return kNoError;
            });
            return;
        }
    }
    onServer([this] {
        deactivate();
        return kNoError;
    }, [this] { return !stoppedAnswering(answersWithin); });
}

void JackDevice::deactivate()
{
    // A start given after this stop wants the client active again.
    if (wanted_.load())
        return;
    // A client whose server went is deactivated too: libjack's call to a server it takes for gone
    // returns at once, and it ends the client's cycle thread. Left waiting on the server's futex file, that
    // thread would be woken by a server started again under the same name, for the studio's next
    // client there (the files are named by server and client), and run this callback on a device
    // that is gone.
    if (active_)
        jack_deactivate(client_.load());
    active_ = false;
    putBackServerFrames();
}

OXB_CYCLE_CODE int JackDevice::process(uint32_t frames, void* self)
{
    const CancelHold cancel = holdCancel();
    auto* d = static_cast<JackDevice*>(self);
    jack_client_t* client = d->client_.load(std::memory_order_relaxed);
    // The cycle the server is in as the call begins, by its own clock; when it began, moved onto
    // this process's clock, for the cycle times.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t nanos = uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
    // The frame time is read the same way both times, which a server keeps for the whole cycle.
    const jack_nframes_t frame = jack_last_frame_time(client);
    jack_nframes_t cycleFrames = 0;
    jack_time_t began = 0, next = 0;
    float period = 0;
    uint64_t beganNanos = 0;
    if (jack_get_cycle_times(client, &cycleFrames, &began, &next, &period) == 0)
        beganNanos = uint64_t(int64_t(nanos) - (int64_t(jack_get_time()) - int64_t(began)) * 1000);
    // The inputs are copied before the clock is read again: a server that began its next cycle
    // meanwhile may have written over them half way.
    // Into the half the last call handed out did not use, so that the two can be compared.
    const bool copies = frames <= kMaxCycleFrames;
    const size_t half = d->capture_.size() * kMaxCycleFrames;
    float* const into = d->inCopy_.data() + (1 - d->handed_) * half;
    const float* const handed = d->inCopy_.data() + d->handed_ * half;
    bool same = copies;
    for (size_t i = 0; i < d->inPorts_.size(); ++i) {
        auto* port = static_cast<float*>(jack_port_get_buffer(d->inPorts_[i], frames));
        float* data = port;
        if (copies && port) {
            data = into + i * kMaxCycleFrames;
            std::memcpy(data, port, frames * sizeof(float));
            same = same && std::memcmp(data, handed + i * kMaxCycleFrames, frames * sizeof(float)) == 0;
        }
        d->inList_.buffers[i] = {1, uint32_t(frames * sizeof(float)), data};
    }
    // The copy's reads come before the second look's. Both read memory another program writes,
    // with no atomic word of ours between them to carry the order, so a fence is what orders them.
    // ThreadSanitizer models fences not at all (GCC says so at every one), but it sees nothing here
    // to check either: the other side is another process's writes into shared memory.
#if defined(__SANITIZE_THREAD__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wtsan"
#endif
    std::atomic_thread_fence(std::memory_order_acquire);
#if defined(__SANITIZE_THREAD__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    // Another program's client that runs late can still be writing its outputs into these inputs
    // while this call copies them, within one cycle of the server's clock (its late call ended and
    // its next began): inputs that changed under the copy hold parts of two of its cycles, and the
    // call is left out as one torn by the next cycle is.
    bool whole = true;
    for (size_t i = 0; copies && whole && i < d->inPorts_.size(); ++i)
        if (const auto* port = static_cast<const float*>(jack_port_get_buffer(d->inPorts_[i], frames)))
            whole = std::memcmp(into + i * kMaxCycleFrames, port, frames * sizeof(float)) == 0;
    const jack_nframes_t settled = !copies ? frame : whole ? jack_last_frame_time(client) : frame + frames;
    for (size_t i = 0; i < d->outPorts_.size(); ++i)
        d->outList_.buffers[i] = {1, uint32_t(frames * sizeof(float)),
                                  static_cast<float*>(jack_port_get_buffer(d->outPorts_[i], frames))};
    const JackCycles::Verdict verdict = d->cycles_.take(frame, settled, frames, same);
    if (verdict.run) {
        if (copies)
            d->handed_ = 1 - d->handed_;
        const oxb_audio_time t = verdict.stamp(nanos, OXB_AUDIO_TIME_HOST_VALID);
        d->runCycle(d->inList_.count ? &d->inList_ : nullptr, &t, d->outList_.count ? &d->outList_ : nullptr, &t,
                    beganNanos);
        // Moved already: the next cycle began before this one ended, too late for its outputs.
        // Its inputs were taken; whether the server calls this client for the next one its clock
        // tells then.
        if (jack_last_frame_time(client) != frame)
            d->cycleEndedLate();
    } else if (!verdict.repeat) {
        // Not run: its outputs are silence, not the last cycle's again. A second call in a cycle
        // leaves what the first one played.
        for (size_t i = 0; i < d->outPorts_.size(); ++i)
            if (float* out = d->outList_.buffers[i].data)
                std::memset(out, 0, frames * sizeof(float));
    }
    letCancelIn(cancel);
    return 0;
}

void JackDevice::shutdown(void* link)
{
    // The server went away: the watch scans again, which drops this device. A notification thread
    // the device's end is ending says so too: nothing went then.
    const CancelHold cancel = holdCancel();
    auto* l = static_cast<Link*>(link);
    bool lost = false;
    {
        std::lock_guard lock(linksLock());
        if (!l->leaving) {
            l->serverWent = true;
            if (l->device) {
                l->device->lost_.store(true);
                lost = true;
            }
        }
    }
    if (lost)
        AudioSystem::shared().deviceLost();
    letCancelIn(cancel);
}

} // namespace Platform::Audio
