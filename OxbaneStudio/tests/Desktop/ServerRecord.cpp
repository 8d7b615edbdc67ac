#include "ServerRecord.h"

#include <chrono>
#include <cstdlib>
#include <memory>

namespace OxbaneStudioDesktop::ServerRecord {

namespace {

xcb_connection_t* connect()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection))
        return connection;
    xcb_disconnect(connection);
    return nullptr;
}

} // namespace

Recording::Recording()
{
    control = connect();
    data = connect();
    if (!connected())
        return;
    root = xcb_setup_roots_iterator(xcb_get_setup(control)).data->root;
    own = xcb_generate_id(control);
    xcb_create_window(control, XCB_COPY_FROM_PARENT, own, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
}

Recording::~Recording()
{
    if (data)
        xcb_disconnect(data);
    if (control)
        xcb_disconnect(control);
}

bool Recording::create(const xcb_record_range_t& range, std::initializer_list<xcb_record_client_spec_t> clients,
                       std::uint8_t headers)
{
    if (!connected())
        return false;
    context_ = xcb_generate_id(control);
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> refused(
        xcb_request_check(control, xcb_record_create_context_checked(control, context_, headers, uint32_t(clients.size()),
                                                                     1, clients.begin(), &range)),
        &std::free);
    return !refused;
}

void Recording::play(const std::function<void(const xcb_record_enable_context_reply_t& reply)>& take)
{
    const xcb_record_enable_context_cookie_t cookie = xcb_record_enable_context(data, context_);
    for (;;) {
        std::unique_ptr<xcb_record_enable_context_reply_t, decltype(&std::free)> reply(
            xcb_record_enable_context_reply(data, cookie, nullptr), &std::free);
        if (!reply || reply->category == endOfData)
            return;
        take(*reply);
    }
}

bool Recording::playAside(std::thread& reader, std::mutex& mutex, std::condition_variable& arrived, bool& ended,
                          std::function<void(const xcb_record_enable_context_reply_t& reply)> take)
{
    auto started = std::make_shared<bool>(false);
    reader = std::thread([this, &mutex, &arrived, &ended, started, take = std::move(take)] {
        play([&](const xcb_record_enable_context_reply_t& reply) {
            std::lock_guard lock(mutex);
            *started = *started || reply.category == startOfData;
            take(reply);
            arrived.notify_all();
        });
        std::lock_guard lock(mutex);
        ended = true;
        arrived.notify_all();
    });
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, std::chrono::seconds(30), [&] { return *started || ended; }) && *started;
}

void Recording::end(std::thread& reader)
{
    xcb_record_disable_context(control, context_);
    xcb_flush(control);
    reader.join();
    xcb_record_free_context(control, context_);
    xcb_flush(control);
}

void eachElement(const xcb_record_enable_context_reply_t& reply,
                 const std::function<void(std::uint32_t time, const std::uint8_t* event)>& event,
                 const std::function<void(std::uint32_t time, const std::uint8_t* request)>& request)
{
    // Each element comes after the server's time: an event of 32 bytes, or a request as the client
    // sent it, its length (in words) in its third and fourth bytes.
    const std::uint8_t* data = xcb_record_enable_context_data(&reply);
    const int length = xcb_record_enable_context_data_length(&reply);
    for (int at = 0; at + stampBytes < length;) {
        const std::uint8_t* element = data + at + stampBytes;
        if (reply.category == fromServer) {
            event(word(data + at), element);
            at += stampBytes + eventBytes;
        } else if (reply.category == fromClient) {
            const int bytes = 4 * word<std::uint16_t>(element + 2);
            if (bytes <= 0)
                return;
            request(word(data + at), element);
            at += stampBytes + bytes;
        } else {
            return;
        }
    }
}

} // namespace OxbaneStudioDesktop::ServerRecord
