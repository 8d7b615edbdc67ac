#include "PointerTrail.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace OxbaneStudioDesktop {

using namespace ServerRecord;

namespace {

constexpr std::uint8_t mapWindow = 8, unmapWindow = 10, grabPointer = 26, ungrabPointer = 27;
// XInput 2's own requests: a client takes the pointer with XIGrabDevice, as Qt does for a popup.
constexpr std::uint8_t xiGrabDevice = 51, xiUngrabDevice = 52;

} // namespace

PointerTrail::PointerTrail()
{
    if (!record_.connected())
        return;
    const char name[] = "XInputExtension";
    std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> extension(
        xcb_query_extension_reply(record_.control, xcb_query_extension(record_.control, sizeof name - 1, name), nullptr),
        &std::free);
    if (extension && extension->present)
        input_ = extension->major_opcode;
    // The buttons as the server takes them in, and the requests that map a window or move the
    // pointer's holder, of every client: the test's input, the window manager, the studio.
    xcb_record_range_t range{};
    range.core_requests = {mapWindow, ungrabPointer};
    range.device_events = {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE};
    if (input_) {
        range.ext_requests.major = {input_, input_};
        range.ext_requests.minor = {xiGrabDevice, xiUngrabDevice};
    }
    if (!record_.create(range, {XCB_RECORD_CS_ALL_CLIENTS}, XCB_RECORD_H_TYPE_FROM_SERVER_TIME | XCB_RECORD_H_TYPE_FROM_CLIENT_TIME))
        return;
    // A click before the record began would not be in it.
    recording_ = record_.playAside(reader_, mutex_, arrived_, ended_,
                                   [this](const xcb_record_enable_context_reply_t& reply) { recorded(reply); });
}

PointerTrail::~PointerTrail()
{
    if (reader_.joinable())
        record_.end(reader_);
}

void PointerTrail::recorded(const xcb_record_enable_context_reply_t& reply)
{
    const std::uint32_t client = reply.category == fromClient ? reply.xid_base : 0;
    eachElement(
        reply,
        [&](std::uint32_t time, const std::uint8_t* element) {
            // A device event: the button, then where on the root it went down or up.
            steps_.push_back({time, client, std::uint8_t(element[0] & ~0x80), false, false, element[1], 0,
                              word<std::int16_t>(element + 20), word<std::int16_t>(element + 22)});
        },
        [&](std::uint32_t time, const std::uint8_t* element) {
            const bool input = input_ && element[0] == input_;
            const std::uint8_t kind = input ? element[1] : element[0];
            // A map, an unmap or a grab names its window next; a release names none.
            if (input || kind == mapWindow || kind == unmapWindow || kind == grabPointer || kind == ungrabPointer)
                steps_.push_back({time, client, kind, true, input, 0, word(element + 4), 0, 0});
        });
}

std::string PointerTrail::account()
{
    if (!recording_)
        return "the X server recorded nothing of the pointer\n";
    std::vector<Step> steps;
    {
        std::lock_guard lock(mutex_);
        steps = steps_;
    }
    std::string said = "what the X server made of the pointer since the trail began (ms, the server's clock):\n";
    char line[256];
    for (const Step& step : steps) {
        if (!step.request)
            std::snprintf(line, sizeof line, "%u button %u %s at %d,%d\n", step.time, step.detail,
                          step.kind == XCB_BUTTON_PRESS ? "down" : "up", step.x, step.y);
        else if (step.input && step.kind == xiGrabDevice)
            std::snprintf(line, sizeof line, "%u client 0x%x grabbed the pointer on 0x%x (XInput)\n", step.time, step.client,
                          step.window);
        else if (step.input || step.kind == ungrabPointer)
            std::snprintf(line, sizeof line, "%u client 0x%x let go of the pointer%s\n", step.time, step.client,
                          step.input ? " (XInput)" : "");
        else
            std::snprintf(line, sizeof line, "%u client 0x%x %s 0x%x\n", step.time, step.client,
                          step.kind == mapWindow     ? "mapped"
                          : step.kind == unmapWindow ? "unmapped"
                                                     : "grabbed the pointer on",
                          step.window);
        said += line;
    }
    // Whether a client holds the pointer now (the trail's own grab is refused then), and what stands
    // under it.
    std::unique_ptr<xcb_grab_pointer_reply_t, decltype(&std::free)> grab(
        xcb_grab_pointer_reply(record_.control,
                               xcb_grab_pointer(record_.control, 0, record_.root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
                               nullptr),
        &std::free);
    if (grab && grab->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_pointer(record_.control, XCB_CURRENT_TIME);
        xcb_flush(record_.control);
    }
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> pointer(
        xcb_query_pointer_reply(record_.control, xcb_query_pointer(record_.control, record_.root), nullptr), &std::free);
    std::snprintf(line, sizeof line, "now: %s; the pointer at %d,%d over 0x%x\n",
                  !grab ? "the pointer's holder unknown"
                  : grab->status == XCB_GRAB_STATUS_ALREADY_GRABBED ? "another client holds the pointer"
                                                                    : "no client holds the pointer",
                  pointer ? pointer->root_x : 0, pointer ? pointer->root_y : 0, pointer ? pointer->child : 0u);
    said += line;
    return said;
}

} // namespace OxbaneStudioDesktop
