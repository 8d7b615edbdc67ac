#include "LoopProbe.h"
#include "ServerRecord.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <fstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/socket.h>

namespace OxbaneStudioDesktop {

using namespace ServerRecord;

namespace {

using Clock = std::chrono::steady_clock;

// The rounds' numbers stand where a window manager's ping has its X timestamp; starting them far
// from the server's clock keeps the window manager's own pings (and their answers) apart from ours.
constexpr std::uint32_t firstRound = 0x5a000000;
constexpr std::uint8_t sendEventOpcode = 25;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The server stamps what it records with its clock in milliseconds, which an X server on Linux reads
// off the same monotonic clock as the steady clock here, cut to 32 bits: a stamp is the moment
// `now` less how long ago that was. Nothing when the stamp does not read as a moment of the last
// minute, as for a server that keeps another clock.
std::optional<Clock::time_point> steadyTime(std::uint32_t serverTime, Clock::time_point now)
{
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const auto ago = std::int32_t(std::uint32_t(nowMs) - serverTime);
    if (ago < 0 || ago > 60'000)
        return std::nullopt;
    return now - std::chrono::milliseconds(ago);
}

// The threads the studio's window waits on over the X connection: the X server's main thread (the
// peer of the connection's socket, as the kernel tells it; none over a connection that is not a local
// socket) and the studio's thread that reads the connection (Qt names it "QXcbEventQueue").
std::vector<ReadyTime::Thread> xThreadsOf(xcb_connection_t* connection, pid_t studio)
{
    std::vector<ReadyTime::Thread> threads;
    ucred peer{};
    socklen_t length = sizeof peer;
    if (connection && ::getsockopt(xcb_get_file_descriptor(connection), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0)
        threads.push_back({peer.pid, peer.pid});
    const std::string tasks = "/proc/" + std::to_string(studio) + "/task";
    if (DIR* folder = ::opendir(tasks.c_str())) {
        while (const dirent* entry = ::readdir(folder)) {
            std::ifstream comm(tasks + "/" + entry->d_name + "/comm");
            std::string name;
            if (entry->d_name[0] != '.' && std::getline(comm, name) && name == "QXcbEventQueue")
                threads.push_back({studio, pid_t(std::atoi(entry->d_name))});
        }
        ::closedir(folder);
    }
    return threads;
}

} // namespace

LoopProbe::LoopProbe(xcb_window_t window, pid_t studio)
    : studio_(window), ready_(studio, studio, xThreadsOf(record_.control, studio))
{
    if (!record_.connected())
        return;
    protocols_ = atom(record_.control, "WM_PROTOCOLS");
    ping_ = atom(record_.control, "_NET_WM_PING");
    // Every SendEvent of the studio's and the probe's connections, each stamped with the server's time.
    xcb_record_range_t range{};
    range.core_requests = {sendEventOpcode, sendEventOpcode};
    if (!record_.create(range, {studio_, record_.own}, XCB_RECORD_H_TYPE_FROM_SERVER_TIME))
        return;
    recording_ = true;
    reader_ = std::thread([this] { read(); });
    sender_ = std::thread([this] { send(); });
}

LoopProbe::~LoopProbe()
{
    if (!recording_)
        return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    answered_.notify_all();
    sender_.join();
    record_.end(reader_);
}

LoopProbe::Waits LoopProbe::take()
{
    std::lock_guard lock(mutex_);
    Waits waits = waits_;
    // The round in flight has waited since it went out.
    if (!answerTaken_) {
        const Clock::time_point now = Clock::now();
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - sentAt_);
        keep(waits, waited, own(waited, sentAt_, now), std::pair{sentAt_, now});
    }
    waits_ = {};
    return waits;
}

void LoopProbe::send()
{
    std::unique_lock lock(mutex_);
    std::uint32_t round = firstRound;
    for (;;) {
        // One round in flight at a time: a studio that does not answer keeps its round waiting, and
        // that round's wait is the stall.
        answered_.wait(lock, [this] { return stopping_ || (started_ && answerTaken_); });
        if (stopping_)
            return;
        round_ = ++round;
        pingTaken_ = answerTaken_ = false;
        sentAt_ = Clock::now();
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = studio_;
        message.type = protocols_;
        message.data.data32[0] = ping_;
        message.data.data32[1] = round_;
        message.data.data32[2] = studio_;
        xcb_send_event(record_.control, 0, studio_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(record_.control);
        if (answered_.wait_until(lock, sentAt_ + interval, [this] { return stopping_; }))
            return;
    }
}

void LoopProbe::read()
{
    record_.play([this](const xcb_record_enable_context_reply_t& reply) {
        if (reply.category == startOfData) {
            // A ping sent before the record began would have its answer pass unseen.
            std::lock_guard lock(mutex_);
            started_ = true;
            answered_.notify_all();
        }
        if (reply.category == fromClient)
            recorded(reply.server_time, xcb_record_enable_context_data(&reply), xcb_record_enable_context_data_length(&reply));
    });
}

void LoopProbe::recorded(std::uint32_t replyTime, const std::uint8_t* data, int length)
{
    // The request as the client sent it, a SendEvent of 44 bytes: opcode, propagate, length,
    // destination, mask, then the event's 32 bytes. The server's time comes with the reply when it
    // hands over one request, before each request when it hands over several.
    constexpr int request = 44;
    const bool stamped = length != request;
    const int element = stamped ? 4 + request : request;
    for (int at = 0; at + element <= length; at += element) {
        const std::uint32_t serverTime = stamped ? word(data + at) : replyTime;
        const std::uint8_t* sent = data + at + (stamped ? 4 : 0);
        if (sent[0] != sendEventOpcode)
            return;
        const std::uint8_t* event = sent + 12;
        if ((event[0] & ~0x80) != XCB_CLIENT_MESSAGE || word(event + 8) != protocols_ || word(event + 12) != ping_)
            continue;
        const std::uint32_t round = word(event + 16), about = word(event + 20);
        const xcb_window_t destination = word(sent + 4);
        std::lock_guard lock(mutex_);
        if (round != round_ || about != studio_)
            continue;
        if (destination == studio_) {
            pingTaken_ = true;
            pingAt_ = serverTime;
        } else if (destination == record_.root && pingTaken_ && !answerTaken_) {
            answerTaken_ = true;
            counted(pingAt_, serverTime);
            ++waits_.answered;
            answered_.notify_all();
        }
    }
}

void LoopProbe::counted(std::uint32_t from, std::uint32_t to)
{
    const std::chrono::milliseconds wait(to - from);
    const Clock::time_point now = Clock::now();
    const auto start = steadyTime(from, now), end = steadyTime(to, now);
    if (start && end)
        keep(waits_, wait, own(wait, *start, *end), std::pair{*start, *end});
    else
        keep(waits_, wait, wait, std::nullopt);
}

void LoopProbe::keep(Waits& waits, std::chrono::milliseconds wait, std::chrono::milliseconds own,
                     std::optional<std::pair<Clock::time_point, Clock::time_point>> span) const
{
    waits.longest = std::max(waits.longest, wait);
    if (own < waits.longestOwn || (own == waits.longestOwn && own.count() == 0))
        return;
    waits.longestOwn = own;
    waits.longestOwnOnCore =
        span ? std::chrono::duration_cast<std::chrono::milliseconds>(ready_.runningBetween(span->first, span->second))
             : std::chrono::milliseconds(0);
    waits.longestOwnXReady = span ? xReady(span->first, span->second) : std::chrono::milliseconds(0);
}

std::chrono::milliseconds LoopProbe::own(std::chrono::milliseconds wait, Clock::time_point from, Clock::time_point to) const
{
    const auto ready = std::chrono::duration_cast<std::chrono::milliseconds>(ready_.readyBetween(from, to));
    return std::max(wait - ready - xReady(from, to), std::chrono::milliseconds(0));
}

std::chrono::milliseconds LoopProbe::xReady(Clock::time_point from, Clock::time_point to) const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(ready_.sleptWhileXReadyBetween(from, to));
}

} // namespace OxbaneStudioDesktop
