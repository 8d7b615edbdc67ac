#include "Platform/Audio/AudioSystem.h"

#include "Platform/Audio/AlsaDevice.h"
#include "Platform/Audio/AudioEnvironment.h"
#include "Platform/Audio/HardwareWatch.h"
#include "Platform/Audio/JackDevice.h"
#include "Platform/Audio/JackServerProbe.h"
#include "Platform/Audio/VirtualDevice.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace Platform::Audio {

namespace {

// How long a scan waits for the ends of the JACK devices it let go of.
constexpr auto endsWithin = std::chrono::seconds(1);

bool isJackUID(const std::string& uid) { return uid.rfind("jack:", 0) == 0; }

bool backendWanted(const char* name)
{
    const std::optional<std::string> env = AudioEnvironment::get("OXB_AUDIO_BACKENDS");
    if (!env)
        return true;
    const std::string list = "," + *env + ",";
    return list.find(std::string(",") + name + ",") != std::string::npos;
}

} // namespace

AudioSystem& AudioSystem::shared()
{
    static AudioSystem* system = [] {
        auto* s = new AudioSystem();
        // The JACK probe is never the first caller's (the studio's start, before its window shows): a
        // server that is stopped or hung would hold it until it answers, or for ever, and even where
        // no server's socket is there the probe is a program started and waited for. The listeners
        // hear of a server the first look finds.
        s->scan(false);
        s->watch_ = std::make_unique<HardwareWatch>([s] { s->hardwareChanged(); });
        if (backendWanted("jack"))
            s->lookAtServerLater();
        return s;
    }();
    return *system;
}

AudioSystem::AudioSystem()
{
    // Without a sound card the studio still runs: this device keeps time on its own thread.
    VirtualDeviceConfig config;
    config.name = "Virtual Device";
    config.uid = "oxbane.virtual.default";
    config.clock = VirtualDeviceConfig::Clock::realTime;
    auto device = std::make_shared<VirtualDevice>(config);
    Entry entry{device, false};
    device->id_ = nextID_++;
    entries_.push_back(entry);
    builtIn_ = device->id();
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::deviceLost() { rescanLater(); }

void AudioSystem::rescanLater()
{
    if (watch_)
        watch_->poke();
}

bool AudioSystem::jackServerThere() const
{
    std::error_code ec;
    return backendWanted("jack")
           && std::filesystem::exists(std::filesystem::path("/dev/shm") / HardwareWatch::joinedServerSocket(), ec);
}

bool AudioSystem::lookForSoundServer()
{
    std::error_code ec;
    const auto there = [&ec](const std::filesystem::path& socket) { return std::filesystem::exists(socket, ec); };
    const auto named = [](const char* variable) {
        std::optional<std::string> value = AudioEnvironment::get(variable);
        return value && !value->empty() ? value : std::nullopt;
    };
    // Where ALSA's pulse pcm finds PulseAudio's server, as libpulse looks: the servers PULSE_SERVER
    // lists (a socket's path, "unix:" and a path, else a host, which may answer late too), else the
    // runtime folder's socket.
    if (const std::optional<std::string> servers = named("PULSE_SERVER")) {
        std::istringstream words(*servers);
        for (std::string server; words >> server;) {
            if (server.front() == '{')
                server.erase(0, server.find('}') == std::string::npos ? server.size() : server.find('}') + 1);
            if (server.rfind("unix:", 0) == 0)
                server.erase(0, 5);
            if (server.empty())
                continue;
            if (server.front() != '/' || there(server))
                return true;
        }
    } else if (const std::optional<std::string> pulse = named("PULSE_RUNTIME_PATH")) {
        if (there(std::filesystem::path(*pulse) / "native"))
            return true;
    } else if (const std::optional<std::string> runtime = named("XDG_RUNTIME_DIR")) {
        if (there(std::filesystem::path(*runtime) / "pulse" / "native"))
            return true;
    }
    // And PipeWire's: PIPEWIRE_REMOTE (else pipewire-0) in PIPEWIRE_RUNTIME_DIR, else in the runtime
    // folder.
    const std::optional<std::string> remote = named("PIPEWIRE_REMOTE");
    const std::filesystem::path socket = remote ? *remote : "pipewire-0";
    if (socket.is_absolute())
        return there(socket);
    const std::optional<std::string> folder = named("PIPEWIRE_RUNTIME_DIR") ? named("PIPEWIRE_RUNTIME_DIR") : named("XDG_RUNTIME_DIR");
    return folder && there(std::filesystem::path(*folder) / socket);
}

bool AudioSystem::mayWaitForAServer() const { return jackServerThere() || (backendWanted("alsa") && soundServer_.load()); }

void AudioSystem::hardwareChanged()
{
    // On the watch's one thread: the cards now, the server beside. A probe of a server that is
    // stopped waits until the server goes on; here it would keep every card plugged in meanwhile
    // out of the list, and every poke after it unanswered.
    scan(false);
    if (backendWanted("jack"))
        lookAtServerLater();
}

void AudioSystem::lookAtServerLater()
{
    {
        std::lock_guard guard(lock_);
        if (looking_) {
            lookAgain_ = true;
            return;
        }
        looking_ = true;
    }
    // Never joined: the list lives as long as the process, and a look that waits for a server that
    // never answers ends with it (its probe with this thread, see JackServerProbe).
    std::thread([this] {
        pthread_setname_np(pthread_self(), "oxb-jack-look"); // the JACK server's look for the device list
        for (;;) {
            lookAtServer();
            std::lock_guard guard(lock_);
            if (!std::exchange(lookAgain_, false)) {
                looking_ = false;
                return;
            }
        }
    }).detach();
}

void AudioSystem::lookAtServer()
{
    // A server's socket is there before the server takes its first client: when the server the probe
    // joins has its socket but did not answer yet, it is asked again until it answers or goes. One
    // whose probe was silent (stopped or hung, the probe killed at its bound) is asked again at once
    // for as long as its socket is there, as a probe that waited for it would have been answered
    // once it went on; and the looks asked for meanwhile are not held behind a probe that never ends.
    for (int early = 0;;) {
        const bool heard = scan(true);
        if (heard) {
            std::lock_guard guard(lock_);
            const bool listed = std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) {
                std::string uid;
                return e.hardware && e.device->uid(uid) == kNoError && isJackUID(uid);
            });
            if (listed || ++early > 50)
                return;
        }
        if (!jackServerThere()) {
            // Its socket went: a server that was silent is gone, not still not answering.
            std::lock_guard guard(lock_);
            silentSince_.reset();
            return;
        }
        if (heard)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::vector<DeviceID> AudioSystem::devices() const
{
    std::lock_guard guard(lock_);
    std::vector<DeviceID> ids;
    for (const Entry& e : entries_)
        ids.push_back(e.device->id());
    return ids;
}

std::shared_ptr<AudioDevice> AudioSystem::device(DeviceID id) const
{
    std::lock_guard guard(lock_);
    for (const Entry& e : entries_)
        if (e.device->id() == id)
            return e.device;
    return nullptr;
}

DeviceID AudioSystem::defaultOutputDevice() const
{
    std::lock_guard guard(lock_);
    if (chosenDefault_ && device(chosenDefault_))
        return chosenDefault_;
    for (const Entry& e : entries_) {
        if (!e.hardware)
            continue;
        std::vector<uint32_t> outputs;
        if (e.device->streamConfiguration(Scope::output, outputs) == kNoError && !outputs.empty())
            return e.device->id();
    }
    return builtIn_;
}

void AudioSystem::setDefaultOutputDevice(DeviceID id)
{
    std::lock_guard guard(lock_);
    chosenDefault_ = id;
}

DeviceID AudioSystem::add(std::shared_ptr<AudioDevice> device)
{
    DeviceID id;
    {
        std::lock_guard guard(lock_);
        device->id_ = id = nextID_++;
        entries_.push_back(Entry{std::move(device), false});
    }
    notifyDeviceList();
    return id;
}

void AudioSystem::remove(DeviceID id)
{
    std::shared_ptr<AudioDevice> gone;
    {
        std::lock_guard guard(lock_);
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.device->id() == id; });
        if (it == entries_.end())
            return;
        gone = it->device;
        entries_.erase(it);
    }
    gone->shutDown();
    notifyDeviceList();
}

// A scan whose probe was silent leaves the server to the look, which asks it again until it answers.
void AudioSystem::rescanHardware()
{
    if (!scan(true))
        lookAtServerLater();
}

void AudioSystem::rescanHardwareFor(const std::string& uid)
{
    if (!scan(isJackUID(uid)))
        lookAtServerLater();
}

std::optional<std::string> AudioSystem::unansweredServer(std::chrono::milliseconds after) const
{
    // A server that was silent stays so, between one probe killed at its bound and the next, while
    // its socket is there: the look, which asks it again meanwhile, forgets the silence once the
    // socket goes. Asked on the window's thread, which looks at no file.
    std::lock_guard guard(lock_);
    const auto now = std::chrono::steady_clock::now();
    const bool late = std::any_of(probing_.begin(), probing_.end(), [&](const auto& probe) { return now - probe.second >= after; })
                      || (silentSince_ && now - *silentSince_ >= after) || JackDevice::callWaitingLongerThan(after);
    if (late)
        return JackDevice::joinedName();
    // A sound server's pcm whose open or probe it keeps (ALSA's pulse or pipewire pcm).
    return AlsaDevice::unansweredOpen(after);
}

bool AudioSystem::looksAtServer() const
{
    std::lock_guard guard(lock_);
    return looking_;
}

std::optional<std::string> AudioSystem::pendingServer() const
{
    if (!jackServerThere())
        return std::nullopt;
    std::lock_guard guard(lock_);
    const bool listed = std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) {
        std::string uid;
        return e.hardware && e.device->uid(uid) == kNoError && isJackUID(uid) && e.device->isAlive();
    });
    if (listed || (probeApplied_ > 0 && probing_.empty() && !looking_))
        return std::nullopt;
    return JackDevice::joinedName();
}

bool AudioSystem::lists(const std::string& uid) const
{
    std::lock_guard guard(lock_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        std::string listed;
        return e.device->uid(listed) == kNoError && listed == uid && e.device->isAlive();
    });
}

std::optional<std::string> AudioSystem::nameOf(const std::string& uid) const
{
    {
        std::lock_guard guard(lock_);
        for (const Entry& e : entries_) {
            std::string listed, name;
            if (e.device->uid(listed) == kNoError && listed == uid && e.device->name(name) == kNoError)
                return name;
        }
    }
    return JackDevice::nameFor(uid);
}

bool AudioSystem::scan(bool jack)
{
    // Each scan looks at the disk anyway (ALSA's configuration, the cards' nodes): the sound servers'
    // sockets are looked at here too, never on the window's question.
    if (!soundServer_.load() && lookForSoundServer())
        soundServer_ = true;
    // The JACK server's answer, when this scan asked for one and the list is to take it: none where
    // the server's device stays as listed.
    std::optional<std::optional<JackServerInfo>> server;
    if (jack && backendWanted("jack")) {
        uint64_t probe = 0;
        {
            std::lock_guard guard(lock_);
            probe = ++probesBegun_;
            probing_.emplace_back(probe, std::chrono::steady_clock::now());
        }
        JackProbeAnswer answer = probeJackServer(JackDevice::joinedServer());
        std::lock_guard guard(lock_);
        const auto mine = std::find_if(probing_.begin(), probing_.end(), [&](const auto& p) { return p.first == probe; });
        const auto began = mine->second;
        probing_.erase(mine);
        // No answer to take, and nothing to tell: the server's device stays as listed. A silent server
        // is not answering from its first silent probe on, until one answers.
        if (answer.silent) {
            if (!silentSince_)
                silentSince_ = began;
            return false;
        }
        // Its caller went on without it.
        if (!answer.answered)
            return true;
        silentSince_.reset();
        if (probe > probeApplied_) {
            probeApplied_ = probe;
            server = std::move(answer.server);
        }
    }
    // One scan's list at a time, up to its change; the ends of what it let go of are waited for
    // outside, so that the watch's scan of the cards never waits behind a server's client closing.
    std::unique_lock scan(scanning_);
    std::vector<std::shared_ptr<AudioDevice>> found;
    if (backendWanted("alsa"))
        for (auto& alsa : AlsaDevice::probeAll())
            found.push_back(std::move(alsa));
    const std::string serverUID = server && *server ? "jack:" + (*server)->server : std::string();
    bool serverListed = false;

    std::vector<std::shared_ptr<AudioDevice>> dropped;
    bool changed = false;
    {
        std::lock_guard guard(lock_);
        // A device that is still there keeps its id (and any client using it); new ones are added.
        std::vector<Entry> kept;
        for (Entry& e : entries_) {
            if (!e.hardware) {
                kept.push_back(e);
                continue;
            }
            std::string uid;
            e.device->uid(uid);
            if (isJackUID(uid)) {
                // The server's device while no answer of its server came (or only an older one), as
                // it was; a server that answers keeps its device, and its clients.
                const bool stays = (!server && backendWanted("jack"))
                                   || ((uid == serverUID || e.device->isRunning()) && e.device->isAlive());
                if (stays)
                    kept.push_back(e);
                else
                    dropped.push_back(e.device);
                changed = changed || !stays;
                serverListed = serverListed || (stays && uid == serverUID);
                continue;
            }
            auto match = std::find_if(found.begin(), found.end(), [&](const auto& d) {
                std::string other;
                d->uid(other);
                return other == uid;
            });
            // A device the studio runs stays while it is alive even when the probe missed it: a
            // card's PCM opened by us is busy for every other open.
            if ((match != found.end() || e.device->isRunning()) && e.device->isAlive()) {
                kept.push_back(e);
                if (match != found.end())
                    found.erase(match);
            } else {
                dropped.push_back(e.device);
                changed = true;
            }
        }
        // A server no listed device is of: its device, whose client joins the server behind the scan.
        if (server && *server && !serverListed)
            found.push_back(JackDevice::join(std::move(**server)));
        for (auto& d : found) {
            d->id_ = nextID_++;
            kept.push_back(Entry{d, true});
            changed = true;
        }
        entries_ = std::move(kept);
    }
    scan.unlock();
    const bool jackDropped = std::any_of(dropped.begin(), dropped.end(), [](const auto& d) {
        std::string uid;
        return d->uid(uid) == kNoError && isJackUID(uid);
    });
    for (auto& d : dropped)
        d->shutDown();
    // A JACK device let go of here ends on the JACK calls' thread: the scan gives a server that answers
    // the moment its client's close takes, as when the close ran here, so that a server asked to quit
    // next (a user's jackd stopped after the studio let its device go) does not wait for a client
    // closing. One that does not answer is not waited for past the bound.
    dropped.clear();
    if (jackDropped)
        JackDevice::callsGivenEnd(endsWithin);
    if (changed)
        notifyDeviceList();
    return true;
}

Status AudioSystem::addDeviceListListener(oxb_audio_listener listener, void* client)
{
    if (!listener)
        return kIllegalOperation;
    std::lock_guard guard(lock_);
    listeners_.emplace_back(listener, client);
    return kNoError;
}

Status AudioSystem::removeDeviceListListener(oxb_audio_listener listener, void* client)
{
    std::lock_guard calls(calling_);
    std::lock_guard guard(lock_);
    auto it = std::find(listeners_.begin(), listeners_.end(), std::make_pair(listener, client));
    if (it == listeners_.end())
        return kIllegalOperation;
    listeners_.erase(it);
    return kNoError;
}

void AudioSystem::notifyDeviceList()
{
    std::lock_guard calls(calling_);
    std::vector<std::pair<oxb_audio_listener, void*>> copy;
    {
        std::lock_guard guard(lock_);
        copy = listeners_;
    }
    for (auto& [listener, client] : copy) {
        // A listener called earlier in this round may have removed this one.
        bool stillListening;
        {
            std::lock_guard guard(lock_);
            stillListening = std::find(listeners_.begin(), listeners_.end(), std::make_pair(listener, client))
                             != listeners_.end();
        }
        if (stillListening)
            listener(client);
    }
}

} // namespace Platform::Audio
