// The studio's start on session buses that do not answer, and on one whose desktop portal tells the
// colour scheme at once or late. Qt connects to the bus with no bound on the bus's first answer, and
// its accessibility bridge asks for the bus on the window's thread as the event loop starts; before
// the bus was looked at off that thread first, a socket that takes connections and says nothing held
// the studio's window back for good.

#include "DesktopControls.h"
#include "PortalProgram.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace OxbaneStudioDesktop;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The bus's silence costs the start at most the kit's bound on its first answer (a second); a start
// on a loaded two-core machine takes a few seconds more. Qt's own calls wait 25 s: a start that fell
// back on one of them on this bus, or on libdbus's unbounded wait, would not come within this.
constexpr auto silentBusStart = 20s;

// A bus socket of the test's own at `path`: listening (the kernel takes every connection, and nothing
// ever answers on one, as with a stopped daemon), or only bound (a daemon that went and left its
// socket behind: connections are refused).
class DeadBus {
public:
    DeadBus(const fs::path& path, bool listening) : path_(path)
    {
        fs::remove(path_);
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::strncpy(where.sun_path, path_.c_str(), sizeof where.sun_path - 1);
        bound_ = socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0 &&
                 (!listening || ::listen(socket_, 16) == 0);
    }
    ~DeadBus()
    {
        if (socket_ >= 0)
            ::close(socket_);
        fs::remove(path_);
    }
    DeadBus(const DeadBus&) = delete;
    DeadBus& operator=(const DeadBus&) = delete;
    bool bound() const { return bound_; }
    std::string address() const { return "unix:path=" + path_.string(); }

private:
    fs::path path_;
    int socket_ = -1;
    bool bound_ = false;
};

// One connection to the X server for the whole program: the server starts afresh whenever its last
// client leaves, and a test that came in then would find none.
XWatch& watching()
{
    static XWatch one;
    return one;
}

long long msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST(SessionBusAtTheStart, TheWindowComesOnABusThatTakesConnectionsAndNeverAnswersOrRefusesThem)
{
    XWatch& watch = watching();
    ASSERT_TRUE(watch.connected()) << "no X server: run under xvfb-run";
    struct Case {
        const char* name;
        bool listening;
    };
    for (const Case& bus : {Case{"a bus that never answers", true}, Case{"a bus that refuses", false}}) {
        SCOPED_TRACE(bus.name);
        const fs::path home = fs::path(OXB_TEST_TMP) / (std::string("dead-bus-") + (bus.listening ? "silent" : "refusing"));
        fs::remove_all(home);
        fs::create_directories(home);
        DeadBus dead(home / "bus", bus.listening);
        ASSERT_TRUE(dead.bound()) << "the test's bus socket could not be made";
        StudioProcess studio(home / "profile", {}, {"DBUS_SESSION_BUS_ADDRESS=" + dead.address(), "OXB_AUDIO_BACKENDS=none"});
        const auto window = watch.waitForMappedWindow("Oxbane Studio", silentBusStart, studio.pidfd());
        ASSERT_TRUE(window.has_value()) << "no window within " << silentBusStart.count() << " s on " << bus.name
                                        << "; the studio said:\n" << studio.standardError();
        std::printf("%s: the window came %lld ms after the start\n", bus.name, msSince(studio.started()));
        expectCleanExit(studio, studio.terminate(windowLimit));
    }
}

namespace {

// How the studio's window reads: mostly dark, mostly light, or not drawn yet (neither: nothing or
// the screen's own pattern under it).
enum class Look { dark, light, undrawn };

class WindowLook {
public:
    WindowLook() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~WindowLook() { xcb_disconnect(connection_); }
    WindowLook(const WindowLook&) = delete;
    WindowLook& operator=(const WindowLook&) = delete;

    Look of(xcb_window_t window)
    {
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr), &std::free);
        if (!geometry)
            return Look::undrawn;
        const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width,
                                              geometry->height, ~0u),
                                nullptr),
            &std::free);
        if (!image || geometry->depth < 24)
            return Look::undrawn;
        const std::uint8_t* pixels = xcb_get_image_data(image.get());
        const int bytes = xcb_get_image_data_length(image.get());
        // Four bytes a pixel (blue, green, red, unused) at depth 24 and 32.
        long long sum = 0, count = 0;
        int least = 255, most = 0;
        for (int at = 0; at + 3 < bytes; at += 4 * 7, ++count) {
            const int lightness = (pixels[at] * 11 + pixels[at + 1] * 59 + pixels[at + 2] * 30) / 100;
            sum += lightness;
            least = std::min(least, lightness);
            most = std::max(most, lightness);
        }
        // A window not drawn yet is one colour (what the server filled it with) or the screen's weave.
        const long long mean = count ? sum / count : 128;
        if (most - least < 64)
            return Look::undrawn;
        return mean < 80 ? Look::dark : mean > 170 ? Look::light : Look::undrawn;
    }

private:
    xcb_connection_t* connection_;
};

const char* named(Look look)
{
    return look == Look::dark ? "dark" : look == Look::light ? "light" : "not drawn";
}

} // namespace

// The desktop prefers dark. A portal that answers at once decides the first frame: the window is
// never drawn light first. One that answers after the start's bound on it finds the window up in
// the palette's light, and turns it dark.
TEST(SessionBusAtTheStart, TheFirstWindowTakesTheDesktopsSchemeFromAPortalThatAnswersAtOnceAndFollowsALateOne)
{
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr) << "no session bus: run under dbus-run-session";
    int argc = 1;
    char program[] = "desktop-test";
    char* argv[] = {program, nullptr};
    QCoreApplication application(argc, argv);
    XWatch& watch = watching();
    ASSERT_TRUE(watch.connected()) << "no X server: run under xvfb-run";
    WindowLook look;
    struct Case {
        const char* name;
        int answerAfterMs;
        bool firstFrameDark;
    };
    for (const Case& portal : {Case{"a portal that answers at once", 0, true}, Case{"a portal that answers late", 2000, false}}) {
        SCOPED_TRACE(portal.name);
        const fs::path home = fs::path(OXB_TEST_TMP) / ("portal-scheme-" + std::to_string(portal.answerAfterMs));
        fs::remove_all(home);
        fs::create_directories(home);
        PortalProgram played(home, {QStringLiteral("--color-scheme=1@%1").arg(portal.answerAfterMs)});
        ASSERT_TRUE(played.ready()) << "the portal stand-in never took its name";
        StudioProcess studio(home / "profile", {},
                             {"DBUS_SESSION_BUS_ADDRESS=" + std::string(std::getenv("DBUS_SESSION_BUS_ADDRESS")),
                              "OXB_AUDIO_BACKENDS=none"});
        const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio.pidfd());
        ASSERT_TRUE(window.has_value()) << "no window; the studio said:\n" << studio.standardError();
        // Every look from the map on, until the window reads dark.
        std::vector<Look> seen;
        const auto until = std::chrono::steady_clock::now() + 30s;
        while ((seen.empty() || seen.back() != Look::dark) && std::chrono::steady_clock::now() < until) {
            seen.push_back(look.of(*window));
            std::this_thread::sleep_for(10ms);
        }
        std::string looks;
        for (Look one : seen)
            if (looks.empty() || !looks.ends_with(named(one)))
                looks += std::string(looks.empty() ? "" : ", ") + named(one);
        std::printf("%s: the window read %s\n", portal.name, looks.c_str());
        ASSERT_EQ(seen.back(), Look::dark) << "the window never turned dark; it read: " << looks;
        EXPECT_NE(played.recorded().find("color-scheme"), std::string::npos) << "the studio never read the scheme";
        const bool drawnLight = std::find(seen.begin(), seen.end(), Look::light) != seen.end();
        EXPECT_EQ(drawnLight, !portal.firstFrameDark) << "it read: " << looks;
        expectCleanExit(studio, studio.terminate(windowLimit));
    }
}
