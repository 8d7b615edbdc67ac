// What the X server made of the keys a test presses, for the account of a press that did not do
// what it should: each key going down and up with the modifiers held, every move of the keyboard
// (grabs included), every client's requests for the focus or for the keyboard, and the messages the
// clients sent one another (a window manager's WM_DELETE_WINDOW among them), read off the server's
// record from the watch's start.
#pragma once

#include "ServerRecord.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace OxbaneStudioDesktop {

class KeyTrail {
public:
    KeyTrail();
    ~KeyTrail();
    KeyTrail(const KeyTrail&) = delete;
    KeyTrail& operator=(const KeyTrail&) = delete;

    // One line a step, in the server's order, each with its time (ms); or why there is none.
    std::string account();

private:
    struct Step {
        std::uint32_t time;
        std::uint32_t client; // the resource base of the client that asked, 0 for the server's own
        std::uint8_t kind;    // an event's type, or a request's opcode
        bool request;
        std::uint8_t detail, mode;
        std::uint32_t window, atom, data;
        std::uint16_t state;
    };
    void recorded(const xcb_record_enable_context_reply_t& reply);
    std::string atomName(std::uint32_t atom);
    // The window the window manager holds active (_NET_ACTIVE_WINDOW on the root), 0 for none.
    std::uint32_t activeWindow();
    // " (\"its title\")" of a window, for a line of the account.
    std::string titled(std::uint32_t window);

    ServerRecord::Recording record_;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    bool ended_ = false, recording_ = false;
    std::vector<Step> steps_;
};

} // namespace OxbaneStudioDesktop
