#include "LoopProbe.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace OxbaneStudioDesktop {

namespace {

using Clock = std::chrono::steady_clock;

// The rounds' numbers stand where a window manager's ping has its X timestamp; starting them far
// from the server's clock keeps the window manager's own pings (and their answers) apart from ours.
constexpr std::uint32_t firstRound = 0x5a000000;
constexpr std::uint8_t sendEventOpcode = 25;
// RECORD's categories of what it hands over.
constexpr std::uint8_t fromClient = 1, startOfData = 4, endOfData = 5;

xcb_connection_t* connect()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection))
        return connection;
    xcb_disconnect(connection);
    return nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::uint32_t word(const std::uint8_t* at)
{
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

LoopProbe::LoopProbe(xcb_window_t window) : studio_(window)
{
    control_ = connect();
    data_ = connect();
    if (!control_ || !data_)
        return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(control_)).data->root;
    protocols_ = atom(control_, "WM_PROTOCOLS");
    ping_ = atom(control_, "_NET_WM_PING");
    // A window of the probe's own, never mapped, names its connection to the record.
    own_ = xcb_generate_id(control_);
    xcb_create_window(control_, XCB_COPY_FROM_PARENT, own_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);

    // Every SendEvent of the studio's and the probe's connections, each stamped with the server's time.
    context_ = xcb_generate_id(control_);
    xcb_record_range_t range{};
    range.core_requests = {sendEventOpcode, sendEventOpcode};
    const xcb_record_client_spec_t clients[] = {studio_, own_};
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> refused(
        xcb_request_check(control_, xcb_record_create_context_checked(control_, context_, XCB_RECORD_H_TYPE_FROM_SERVER_TIME,
                                                                      2, 1, clients, &range)),
        &std::free);
    if (refused)
        return;
    recording_ = true;
    reader_ = std::thread([this] { read(); });
    sender_ = std::thread([this] { send(); });
}

LoopProbe::~LoopProbe()
{
    if (recording_) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        answered_.notify_all();
        sender_.join();
        // The record ends with a last element that wakes the reader.
        xcb_record_disable_context(control_, context_);
        xcb_flush(control_);
        reader_.join();
        xcb_record_free_context(control_, context_);
        xcb_flush(control_);
    }
    if (data_)
        xcb_disconnect(data_);
    if (control_)
        xcb_disconnect(control_);
}

LoopProbe::Waits LoopProbe::take()
{
    std::lock_guard lock(mutex_);
    Waits waits = waits_;
    // The round in flight has waited since it went out.
    if (!answerTaken_)
        waits.longest = std::max(waits.longest, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sentAt_));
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
        xcb_send_event(control_, 0, studio_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(control_);
        if (answered_.wait_until(lock, sentAt_ + interval, [this] { return stopping_; }))
            return;
    }
}

void LoopProbe::read()
{
    const xcb_record_enable_context_cookie_t cookie = xcb_record_enable_context(data_, context_);
    for (;;) {
        std::unique_ptr<xcb_record_enable_context_reply_t, decltype(&std::free)> reply(
            xcb_record_enable_context_reply(data_, cookie, nullptr), &std::free);
        if (!reply || reply->category == endOfData)
            return;
        if (reply->category == startOfData) {
            // A ping sent before the record began would have its answer pass unseen.
            std::lock_guard lock(mutex_);
            started_ = true;
            answered_.notify_all();
        }
        if (reply->category == fromClient)
            recorded(reply->server_time, xcb_record_enable_context_data(reply.get()),
                     xcb_record_enable_context_data_length(reply.get()));
    }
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
        } else if (destination == root_ && pingTaken_ && !answerTaken_) {
            answerTaken_ = true;
            waits_.longest = std::max(waits_.longest, std::chrono::milliseconds(serverTime - pingAt_));
            ++waits_.answered;
            answered_.notify_all();
        }
    }
}

} // namespace OxbaneStudioDesktop
