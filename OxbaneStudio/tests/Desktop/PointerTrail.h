// What the X server made of the pointer a test clicks with, for the account of a click that did not do
// what it should: each button going down and up and where, every client's maps and unmaps of its
// windows, and every grab and release of the pointer (the core requests and XInput 2's), read off the
// server's record from the trail's start; and who holds the pointer now.
#pragma once

#include "ServerRecord.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace OxbaneStudioDesktop {

class PointerTrail {
public:
    PointerTrail();
    ~PointerTrail();
    PointerTrail(const PointerTrail&) = delete;
    PointerTrail& operator=(const PointerTrail&) = delete;

    // One line a step, in the server's order, each with its time (ms); or why there is none.
    std::string account();

private:
    struct Step {
        std::uint32_t time;
        std::uint32_t client; // the resource base of the client that asked, 0 for the server's own
        std::uint8_t kind;    // an event's type, or a request's opcode (XInput's minor one for its own)
        bool request, input;
        std::uint8_t detail;
        std::uint32_t window;
        std::int16_t x, y;
    };
    void recorded(const xcb_record_enable_context_reply_t& reply);

    ServerRecord::Recording record_;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    bool ended_ = false, recording_ = false;
    std::uint8_t input_ = 0; // XInputExtension's major opcode, 0 when the server has none
    std::vector<Step> steps_;
};

} // namespace OxbaneStudioDesktop
