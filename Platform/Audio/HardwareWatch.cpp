#include "Platform/Audio/HardwareWatch.h"

#include "Platform/Audio/AudioEnvironment.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Platform::Audio {

namespace {

constexpr const char* devFolder = "/dev";
constexpr const char* soundFolder = "/dev/snd";
constexpr const char* jackFolder = "/dev/shm";
constexpr uint32_t appearsOrGoes = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

} // namespace

std::string HardwareWatch::joinedServerSocket()
{
    const std::optional<std::string> env = AudioEnvironment::get("JACK_DEFAULT_SERVER");
    const std::string server = env && !env->empty() ? *env : "default";
    return "jack_" + server + "_" + std::to_string(::getuid()) + "_0";
}

HardwareWatch::HardwareWatch(std::function<void()> changed) : changed_(std::move(changed))
{
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    stop_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    poke_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (inotify_ < 0 || stop_ < 0 || poke_ < 0)
        return; // no watch: the list is what the last scan found, as before
    // /dev for /dev/snd itself (a machine's first card creates it), /dev/snd for the cards' nodes.
    inotify_add_watch(inotify_, devFolder, appearsOrGoes | IN_ONLYDIR);
    inotify_add_watch(inotify_, jackFolder, appearsOrGoes | IN_ONLYDIR);
    watchSoundNodes();
    thread_ = std::thread([this] { run(); });
}

HardwareWatch::~HardwareWatch()
{
    if (thread_.joinable()) {
        const uint64_t one = 1;
        if (::write(stop_, &one, sizeof one) < 0) {
            // An eventfd write fails only when its counter is full, which one write never makes it.
        }
        thread_.join();
    }
    if (inotify_ >= 0)
        ::close(inotify_);
    if (stop_ >= 0)
        ::close(stop_);
    if (poke_ >= 0)
        ::close(poke_);
}

void HardwareWatch::poke()
{
    if (poke_ < 0)
        return;
    const uint64_t one = 1;
    if (::write(poke_, &one, sizeof one) < 0) {
        // Full only after 2^64 - 1 pokes nobody read: a call is due anyway.
    }
}

void HardwareWatch::watchSoundNodes()
{
    const int watch = inotify_add_watch(inotify_, soundFolder, appearsOrGoes | IN_ONLYDIR);
    soundNodes_ = watch >= 0 ? watch : -1;
}

void HardwareWatch::run()
{
    pthread_setname_np(pthread_self(), "oxb-hotplug"); // the hardware watch
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        pollfd fds[3] = {{inotify_, POLLIN, 0}, {stop_, POLLIN, 0}, {poke_, POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0)
            continue; // a signal
        if (fds[1].revents & POLLIN)
            return;
        bool relevant = false;
        if (fds[2].revents & POLLIN) {
            uint64_t count = 0;
            if (::read(poke_, &count, sizeof count) == sizeof count)
                relevant = true;
        }
        for (;;) {
            const ssize_t got = ::read(inotify_, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                const std::string name = event->len ? event->name : "";
                if (event->wd == soundNodes_) {
                    relevant = true; // a card's node came or went
                    if (event->mask & IN_IGNORED)
                        soundNodes_ = -1; // /dev/snd went with the last card
                } else if (name == "snd") {
                    relevant = true;
                    if (event->mask & (IN_CREATE | IN_MOVED_TO))
                        watchSoundNodes();
                } else if (name == joinedServerSocket()) {
                    // Only our own server: a probe joins no other, and every probe of a server is a
                    // client the server takes in and lets go while other servers come and go.
                    relevant = true;
                }
            }
        }
        if (relevant && changed_)
            changed_();
    }
}

} // namespace Platform::Audio
