#include "Platform/ViewKit/OthersWindows.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace Platform::ViewKit {

struct OthersWindows::Connection {
    xcb_connection_t* x = nullptr;
    // The studio's own windows, by the ids its toolkit's connection hands out.
    std::uint32_t ownBase = 0, ownMask = 0;
    ~Connection() {
        if (x)
            xcb_disconnect(x);
    }
};

OthersWindows::OthersWindows(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

OthersWindows::~OthersWindows() = default;

std::optional<OthersWindows::Screen> OthersWindows::screen() {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return std::nullopt;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display() || !x11->connection())
        return std::nullopt;
    // The display the toolkit is on, whatever named it (DISPLAY, or a -display of the command line).
    const char* display = XDisplayString(x11->display());
    const xcb_setup_t* own = xcb_get_setup(x11->connection());
    if (!display || !own)
        return std::nullopt;
    return Screen{display, own->resource_id_base, own->resource_id_mask};
}

std::unique_ptr<OthersWindows> OthersWindows::watchFromNow(const Screen& screen) {
    auto connection = std::make_unique<Connection>();
    connection->x = xcb_connect(screen.display.c_str(), nullptr);
    if (!connection->x || xcb_connection_has_error(connection->x))
        return nullptr;
    connection->ownBase = screen.ownBase;
    connection->ownMask = screen.ownMask;
    const std::uint32_t events[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    for (auto root = xcb_setup_roots_iterator(xcb_get_setup(connection->x)); root.rem; xcb_screen_next(&root))
        xcb_change_window_attributes(connection->x, root.data->root, XCB_CW_EVENT_MASK, events);
    // Once this answer is in, the server sends every map from here on: a chooser put up after the
    // question that follows is seen.
    std::free(xcb_get_input_focus_reply(connection->x, xcb_get_input_focus(connection->x), nullptr));
    if (xcb_connection_has_error(connection->x))
        return nullptr;
    return std::unique_ptr<OthersWindows>(new OthersWindows(std::move(connection)));
}

bool OthersWindows::mappedSince() {
    xcb_connection_t* x = connection_->x;
    while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (!map->override_redirect && (map->window & ~connection_->ownMask) != connection_->ownBase)
                mapped_ = true;
        }
        std::free(event);
    }
    return mapped_ || xcb_connection_has_error(x);
}

} // namespace Platform::ViewKit
