#pragma once
// Calls that wait for a server's answer (a JACK client's open, its activation, its port connections,
// its deactivation, a new buffer size, its close), run in the order given on a thread of their own.
// A server that is stopped or hung (SIGSTOP) answers such a call once it goes on, or never: its caller
// waits for the answer only while it still wants it, and a call it gave up on goes on to its end on
// that thread, its answer let go. The thread is never joined: it ends once its last call is done and
// its owner has gone, however long the server keeps that call.

#include "Platform/Audio/AudioStatus.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace Platform::Audio {

class ServerCalls {
public:
    // Why the calling thread still wants a server's answer, for as long as it is in scope: a device
    // job that a newer one may overtake says so around its open, so that an overtaken job stops
    // waiting for a server that does not answer. Asked on this thread now and then while it waits.
    class WaitWhile {
    public:
        explicit WaitWhile(std::function<bool()> wanted);
        ~WaitWhile();
        WaitWhile(const WaitWhile&) = delete;
        WaitWhile& operator=(const WaitWhile&) = delete;
        // Whether the calling thread still wants the answer: every scope of it says so (true without one).
        static bool wanted();

    private:
        std::function<bool()> wanted_;
        WaitWhile* outer_;
    };

    ServerCalls();
    // Lets the thread end once the calls given are done; never waits for them.
    ~ServerCalls();
    ServerCalls(const ServerCalls&) = delete;
    ServerCalls& operator=(const ServerCalls&) = delete;

    // Runs `call` behind the calls given before it and waits for its answer while `waitOn` says so
    // (asked every few milliseconds on the calling thread) and the thread's WaitWhile scopes want it:
    // the call's status, or none when the caller stopped waiting first.
    std::optional<Status> run(std::function<Status()> call, const std::function<bool()>& waitOn);
    // Runs `call` behind the calls given before it, waiting for nothing.
    void give(std::function<Status()> call);
    // Whether the call under way on the thread has waited longer than `after` for its server (a
    // server that is stopped keeps it until it goes on). Any thread; never waits for a call.
    bool callWaitingLongerThan(std::chrono::milliseconds after) const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace Platform::Audio
