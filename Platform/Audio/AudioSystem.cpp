#include "Platform/Audio/AudioSystem.h"

#include "Platform/Audio/AlsaDevice.h"
#include "Platform/Audio/HardwareWatch.h"
#include "Platform/Audio/JackDevice.h"
#include "Platform/Audio/VirtualDevice.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace Platform::Audio {

namespace {

bool backendWanted(const char* name)
{
    const char* env = std::getenv("OXB_AUDIO_BACKENDS");
    if (!env)
        return true;
    std::string list = std::string(",") + env + ",";
    return list.find(std::string(",") + name + ",") != std::string::npos;
}

} // namespace

AudioSystem& AudioSystem::shared()
{
    static AudioSystem* system = [] {
        auto* s = new AudioSystem();
        // A server that is stopped or hung would hold the first caller (the studio's start, before
        // its window shows) until it answers, or for ever: its probe is the watch's first scan.
        const bool jackLater = s->mayWaitForAServer();
        s->scan(!jackLater);
        s->watch_ = std::make_unique<HardwareWatch>([s] { s->hardwareChanged(); });
        if (jackLater)
            s->watch_->poke();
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

bool AudioSystem::mayWaitForAServer() const
{
    std::error_code ec;
    return backendWanted("jack")
           && std::filesystem::exists(std::filesystem::path("/dev/shm") / HardwareWatch::joinedServerSocket(), ec);
}

void AudioSystem::hardwareChanged()
{
    rescanHardware();
    // A server's socket is there before the server takes its first client: when the server the probe
    // joins has its socket but did not answer yet, it is asked again until it answers or goes.
    if (!backendWanted("jack"))
        return;
    for (int attempt = 0; attempt < 50; ++attempt) {
        {
            std::lock_guard guard(lock_);
            const bool listed = std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) {
                std::string uid;
                return e.hardware && e.device->uid(uid) == kNoError && uid.rfind("jack:", 0) == 0;
            });
            if (listed)
                return;
        }
        if (!mayWaitForAServer())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        rescanHardware();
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

void AudioSystem::rescanHardware() { scan(true); }

std::optional<std::string> AudioSystem::unansweredServer(std::chrono::milliseconds after) const
{
    const int64_t since = probing_.load();
    if (since == 0)
        return std::nullopt;
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
    if (now - std::chrono::nanoseconds(since) < after)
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

void AudioSystem::scan(bool jack)
{
    std::lock_guard scan(scanning_);
    std::vector<std::shared_ptr<AudioDevice>> found;
    if (jack && backendWanted("jack")) {
        probing_.store(std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch()).count());
        std::shared_ptr<JackDevice> server = JackDevice::probe();
        probing_.store(0);
        if (server)
            found.push_back(std::move(server));
    }
    if (backendWanted("alsa"))
        for (auto& alsa : AlsaDevice::probeAll())
            found.push_back(std::move(alsa));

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
        for (auto& d : found) {
            d->id_ = nextID_++;
            kept.push_back(Entry{d, true});
            changed = true;
        }
        entries_ = std::move(kept);
    }
    for (auto& d : dropped)
        d->shutDown();
    if (changed)
        notifyDeviceList();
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
