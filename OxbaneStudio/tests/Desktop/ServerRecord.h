// What the watches that read the X server's record of what it took in (the RECORD extension) stand
// on: two connections of their own and a record context, and the words of the record's data.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <thread>

#include <xcb/record.h>
#include <xcb/xcb.h>

namespace OxbaneStudioDesktop::ServerRecord {

// RECORD's categories of what it hands over.
inline constexpr std::uint8_t fromServer = 0, fromClient = 1, startOfData = 4, endOfData = 5;
// With the server's time asked for, each element comes after it (4 bytes); a core event takes 32.
inline constexpr int stampBytes = 4, eventBytes = 32;

// A watch's requests go out on `control`; the record comes back on `data`, which the server keeps
// busy with it. A window of the watch's own (`own`), never mapped, names the control connection to
// the record.
class Recording {
public:
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    bool connected() const { return control && data; }
    // Asks the server to record `range` of `clients`, each element with the `headers` asked for
    // (XCB_RECORD_H_TYPE_*); false when it refused.
    bool create(const xcb_record_range_t& range, std::initializer_list<xcb_record_client_spec_t> clients,
                std::uint8_t headers);
    // Hands each reply of the record to `take` on the calling thread (the watch's reader) until the
    // record ends.
    void play(const std::function<void(const xcb_record_enable_context_reply_t& reply)>& take);
    // Plays the record on `reader`, a thread of its own: `take` has each reply with `mutex` held, and
    // `arrived` is woken after it and once more when the record ends (`ended` set). True once the
    // record has begun, within 30 s: what came before it is not in it.
    bool playAside(std::thread& reader, std::mutex& mutex, std::condition_variable& arrived, bool& ended,
                   std::function<void(const xcb_record_enable_context_reply_t& reply)> take);
    // Ends the record, which wakes `reader` (the thread in play) with a last element, and joins it.
    void end(std::thread& reader);

    xcb_connection_t* control = nullptr;
    xcb_connection_t* data = nullptr;
    xcb_window_t root = 0, own = 0;

private:
    xcb_record_context_t context_ = 0;
};

// A word of the record's data in the server's byte order (the test's own: it runs beside it).
template <typename Word = std::uint32_t>
Word word(const std::uint8_t* at)
{
    Word value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Walks one reply of a record made with the server's time asked for, in the server's order: each event
// it holds (from the server) to `event`, each request as its client sent it to `request`, each with the
// server's time; a reply of anything else holds neither.
void eachElement(const xcb_record_enable_context_reply_t& reply,
                 const std::function<void(std::uint32_t time, const std::uint8_t* event)>& event,
                 const std::function<void(std::uint32_t time, const std::uint8_t* request)>& request);

} // namespace OxbaneStudioDesktop::ServerRecord
