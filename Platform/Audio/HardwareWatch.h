#pragma once
// Tells when the audio hardware may have changed while the process runs: a sound card added or
// removed (udev creates and deletes its nodes in /dev/snd) or the JACK server this process joins
// started or stopped (the server makes its socket "jack_<server>_<uid>_0" in /dev/shm when it starts
// listening and removes it when it quits; other servers' sockets are not ours to look at). One thread of its own waits on inotify for those events, and for a device that
// found itself gone, and calls `changed` on that thread; nothing is polled.

#include <functional>
#include <string>
#include <thread>

namespace Platform::Audio {

class HardwareWatch {
public:
    // `changed` runs on the watch's thread, one call at a time.
    explicit HardwareWatch(std::function<void()> changed);
    ~HardwareWatch();
    HardwareWatch(const HardwareWatch&) = delete;
    HardwareWatch& operator=(const HardwareWatch&) = delete;

    // Asks for a call of `changed` soon, from any thread (a device that found itself gone calls it
    // from its own I/O or notification thread). Never blocks.
    void poke();

    // The name in /dev/shm of the socket of the JACK server a client of this process joins (the
    // one JACK_DEFAULT_SERVER names, else "default").
    static std::string joinedServerSocket();

private:
    void run();
    void watchSoundNodes();

    std::function<void()> changed_;
    int inotify_ = -1;
    int stop_ = -1; // an eventfd the destructor writes to end the thread
    int poke_ = -1; // an eventfd `poke` writes
    int soundNodes_ = -1; // the watch on /dev/snd while it exists
    std::thread thread_;
};

} // namespace Platform::Audio
