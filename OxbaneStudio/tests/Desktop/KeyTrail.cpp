/*
 * Keeps a running record of the X server's key and focus traffic and turns it into text on demand.
 * The constructor starts the record, whose replies reach recorded(), which picks out the protocol
 * elements worth telling and appends them to steps_. account() copies those steps under mutex_,
 * words them one by one, then asks the server over the control connection how the keyboard and the
 * focus stand at that moment. If the record cannot be set up, recording_ stays false and account()
 * says only that.
 */
#include "KeyTrail.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace OxbaneStudioDesktop {

using namespace ServerRecord;

namespace {

constexpr std::uint8_t sendEvent = 25, grabKeyboard = 31, ungrabKeyboard = 32, ungrabKey = 34, setInputFocus = 42;

// Each text but the empty one starts with a space, since account() appends it straight after "the
// focus". The default case takes in XCB_NOTIFY_MODE_WHILE_GRABBED.
const char* focusMode(std::uint8_t mode)
{
    switch (mode) {
    case XCB_NOTIFY_MODE_NORMAL: return "";
    case XCB_NOTIFY_MODE_GRAB: return " (the keyboard grabbed)";
    case XCB_NOTIFY_MODE_UNGRAB: return " (the keyboard let go)";
    default: return " (while grabbed)";
    }
}

} // namespace

KeyTrail::KeyTrail()
{
    // Keys and the focus as the server hands them out, and the requests that move them, of every
    // client: the test's input, the window manager, the studio.
    xcb_record_range_t range{};
    // A range runs from its first opcode to its last, so the lower number must come first.
    // Everything from 25 to 42 is recorded, pointer grabs among it; recorded() drops what it has
    // no use for.
    range.core_requests = {sendEvent, setInputFocus};
    range.device_events = {XCB_KEY_PRESS, XCB_KEY_RELEASE};
    range.delivered_events = {XCB_FOCUS_IN, XCB_FOCUS_OUT};
    if (!record_.create(range, {XCB_RECORD_CS_ALL_CLIENTS}, XCB_RECORD_H_TYPE_FROM_SERVER_TIME | XCB_RECORD_H_TYPE_FROM_CLIENT_TIME))
        return;
    // A key pressed before the record began would not be in it.
    recording_ = record_.playAside(reader_, mutex_, arrived_, ended_,
                                   [this](const xcb_record_enable_context_reply_t& reply) { recorded(reply); });
}

KeyTrail::~KeyTrail()
{
    // The thread is joinable only if the record got as far as playing. It has to end here, while
    // the members its callback uses still exist; a std::thread destroyed while joinable terminates
    // the process.
    if (reader_.joinable())
        record_.end(reader_);
}

// Offsets here are those of the X11 wire format. It takes no lock itself, and steps_ is shared
// with account(), so whoever calls it must hold mutex_.
void KeyTrail::recorded(const xcb_record_enable_context_reply_t& reply)
{
    const std::uint32_t client = reply.category == fromClient ? reply.xid_base : 0;
    eachElement(
        reply,
        [&](std::uint32_t time, const std::uint8_t* element) {
            // The top bit of an event's code marks one made by SendEvent: 0x89 and 0x09 are both a
            // FocusIn. Without the mask a synthetic event would match no type. For a key event,
            // byte 1 is the keycode.
            Step step{time, client, std::uint8_t(element[0] & ~0x80), false, element[1], 0, 0, 0, 0, 0};
            if (step.kind == XCB_KEY_PRESS || step.kind == XCB_KEY_RELEASE) {
                step.state = word<std::uint16_t>(element + 28);
            } else {
                step.window = word(element + 4);
                step.mode = element[8];
            }
            steps_.push_back(step);
        },
        [&](std::uint32_t time, const std::uint8_t* element) {
            Step step{time, client, element[0], true, 0, 0, 0, 0, 0, 0};
            // The request's own header takes 12 bytes, so the event it carries starts at byte 12,
            // its window at 16, its type at 20 and its data at 24. Sent events other than client
            // messages are dropped.
            if (step.kind == sendEvent && (element[12] & ~0x80) == XCB_CLIENT_MESSAGE) {
                // SendEvent: the destination, then the event: its window, its type, its first word.
                step.window = word(element + 16);
                step.atom = word(element + 20);
                step.data = word(element + 24);
                steps_.push_back(step);
            } else if (step.kind == setInputFocus || step.kind == grabKeyboard || step.kind == ungrabKeyboard) {
                step.window = word(element + 4);
                steps_.push_back(step);
            } else if (step.kind == ungrabKey && element[1] == XCB_GRAB_ANY) {
                // A window manager letting go of every key it bound, to bind them again.
                step.window = word(element + 4);
                steps_.push_back(step);
            }
        });
}

std::string KeyTrail::atomName(std::uint32_t atom)
{
    // A round trip to the server. An atom it does not know gives no reply, and the number then
    // stands in for the name.
    std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> name(
        xcb_get_atom_name_reply(record_.control, xcb_get_atom_name(record_.control, atom), nullptr), &std::free);
    if (!name)
        return std::to_string(atom);
    // The name comes without a terminating null, so its length has to be passed.
    return std::string(xcb_get_atom_name_name(name.get()), size_t(xcb_get_atom_name_name_length(name.get())));
}

std::string KeyTrail::account()
{
    if (!recording_)
        return "the X server recorded nothing of the keys\n";
    std::vector<Step> steps;
    {
        // The lock covers the copy alone: atomName() waits on the server below, and new steps can
        // still be added meanwhile.
        std::lock_guard lock(mutex_);
        steps = steps_;
    }
    std::string said = "what the X server made of the keys since the press (ms, the server's clock):\n";
    char line[256];
    for (const Step& step : steps) {
        // Event types and request opcodes are separate numberings that overlap, so `kind` means
        // nothing until `request` has been looked at.
        if (!step.request && (step.kind == XCB_KEY_PRESS || step.kind == XCB_KEY_RELEASE))
            std::snprintf(line, sizeof line, "%u key %u %s, modifiers 0x%x\n", step.time, step.detail,
                          step.kind == XCB_KEY_PRESS ? "down" : "up", step.state);
        else if (!step.request)
            std::snprintf(line, sizeof line, "%u window 0x%x %s the focus%s\n", step.time, step.window,
                          step.kind == XCB_FOCUS_IN ? "took" : "lost", focusMode(step.mode));
        else if (step.kind == sendEvent) {
            // A protocol message names its protocol in its first word; the window's answers to the
            // watch's pings say nothing of the keys.
            const std::string type = atomName(step.atom);
            // The first word is an atom only in a WM_PROTOCOLS message; for other types it is
            // printed as a plain number.
            const std::string first = type == "WM_PROTOCOLS" ? atomName(step.data) : std::to_string(step.data);
            if (first == "_NET_WM_PING")
                continue;
            std::snprintf(line, sizeof line, "%u client 0x%x sent 0x%x %s %s\n", step.time, step.client, step.window,
                          type.c_str(), first.c_str());
        } else if (step.kind == ungrabKey)
            std::snprintf(line, sizeof line, "%u client 0x%x let go of every key it bound on 0x%x\n", step.time,
                          step.client, step.window);
        else
            std::snprintf(line, sizeof line, "%u client 0x%x %s 0x%x\n", step.time, step.client,
                          step.kind == setInputFocus ? "set the focus to"
                          : step.kind == grabKeyboard ? "grabbed the keyboard on"
                                                      : "let go of the keyboard from",
                          step.window);
        said += line;
    }
    // Whether a client holds the keyboard now (the watch's own grab is refused then), and where the
    // focus stands.
    std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> grab(
        xcb_grab_keyboard_reply(record_.control,
                                xcb_grab_keyboard(record_.control, 0, record_.root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                                  XCB_GRAB_MODE_ASYNC),
                                nullptr),
        &std::free);
    // A grab that succeeded was only a question and must be given back, or the keys would keep
    // coming to this connection. The steps were copied earlier, so this grab is not in the present
    // account.
    if (grab && grab->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_keyboard(record_.control, XCB_CURRENT_TIME);
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(record_.control, xcb_get_input_focus(record_.control), nullptr), &std::free);
    std::snprintf(line, sizeof line, "now: %s, the focus on 0x%x%s\n",
                  !grab ? "the keyboard's holder unknown"
                  : grab->status == XCB_GRAB_STATUS_ALREADY_GRABBED ? "another client holds the keyboard"
                                                                    : "no client holds the keyboard",
                  focus ? focus->focus : 0u, focus ? titled(focus->focus).c_str() : "");
    said += line;
    // A window manager acts on the window it holds active (its close on Alt+F4 among them), which
    // need not be where the server has the focus.
    const std::uint32_t active = activeWindow();
    std::snprintf(line, sizeof line, "the window manager's active window: 0x%x%s\n", active, titled(active).c_str());
    said += line;
    return said;
}

std::uint32_t KeyTrail::activeWindow()
{
    const char name[] = "_NET_ACTIVE_WINDOW";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(record_.control, xcb_intern_atom(record_.control, 1, sizeof name - 1, name), nullptr),
        &std::free);
    // The atom is asked for without creating it; if nobody has interned the name, no window
    // manager can have set the property.
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return 0;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(record_.control,
                               xcb_get_property(record_.control, 0, record_.root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
        &std::free);
    // One 32-bit unit was asked for. A property that is missing or of another type comes back with
    // an empty value, which must not be read as a window.
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

std::string KeyTrail::titled(std::uint32_t window)
{
    // 0 (none) and 1 (the pointer's root) are special focus values, not windows with a title to
    // fetch.
    if (window <= XCB_INPUT_FOCUS_POINTER_ROOT)
        return {};
    // The length is counted in 32-bit units, so at most 256 bytes of the title come back.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(record_.control,
                               xcb_get_property(record_.control, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 64), nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) <= 0)
        return " (no title)";
    return " (\"" +
           std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       size_t(xcb_get_property_value_length(reply.get()))) +
           "\")";
}

} // namespace OxbaneStudioDesktop
