// The desktop tests' waits themselves: each wakes on the change it waits for (well before its limit,
// which only turns a hang into a failure), and each fails once its limit has run out, naming what it
// waited for, even when the change comes a moment later. A wait that slept through its change and
// then looked once more passed late: the Import case of the file chooser waited its whole two minutes
// for a record the portal had appended long before, and passed.
#include "DesktopControls.h"
#include "DesktopSession.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using OxbaneStudioDesktop::untilInFolder;

namespace {

using Clock = std::chrono::steady_clock;

// Long enough that a wait that woke on its change is far inside it on a loaded machine; one that
// slept through the change takes all of it.
constexpr auto woken = 60s;
constexpr auto wokeWithin = 30s;
// The change a bound's row makes comes this long after a wait's short limit has run out.
constexpr auto bound = 300ms;
constexpr auto afterTheBound = 900ms;

// A folder beside the row's, which the wait does not watch.
fs::path aside(const fs::path& folder) { return folder.string() + "-aside"; }

fs::path freshFolder(const std::string& name)
{
    const fs::path folder = OXB_TEST_TMP / ("waits-" + name);
    fs::remove_all(folder);
    fs::remove_all(aside(folder));
    fs::create_directories(folder);
    return folder;
}

void append(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::app) << text; }

bool holdsText(const fs::path& file, const std::string& text)
{
    std::ifstream in(file);
    const std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return read.find(text) != std::string::npos;
}

struct FolderChange {
    const char* what;
    // Done before the wait begins, in the row's folder.
    std::function<void(const fs::path&)> before;
    // The change the wait is to wake on, made from another thread while it waits.
    std::function<void(const fs::path&)> change;
    std::function<bool(const fs::path&)> holds;
    // The folder the wait watches, from the row's folder.
    std::function<fs::path(const fs::path&)> watched = [](const fs::path& folder) { return folder; };
};

const std::vector<FolderChange>& folderChanges()
{
    static const std::vector<FolderChange> rows = {
        {"a file made", [](const fs::path&) {}, [](const fs::path& f) { std::ofstream(f / "made") << "x"; },
         [](const fs::path& f) { return fs::exists(f / "made"); }},
        // The portal stand-in's record: lines appended to a file that is there from the start.
        {"a line appended to a file", [](const fs::path& f) { append(f / "record", "asked\n"); },
         [](const fs::path& f) { append(f / "record", "answered\n"); },
         [](const fs::path& f) { return holdsText(f / "record", "answered"); }},
        {"a file renamed in",
         [](const fs::path& f) {
             fs::create_directories(aside(f));
             std::ofstream(aside(f) / "moved") << "x";
         },
         [](const fs::path& f) { fs::rename(aside(f) / "moved", f / "moved"); },
         [](const fs::path& f) { return fs::exists(f / "moved"); }},
        {"a file replaced by a rename (an atomic write)", [](const fs::path& f) { std::ofstream(f / "song.json") << "old"; },
         [](const fs::path& f) { std::ofstream(f / "song.json.tmp") << "new"; fs::rename(f / "song.json.tmp", f / "song.json"); },
         [](const fs::path& f) { return holdsText(f / "song.json", "new"); }},
        {"a file removed", [](const fs::path& f) { std::ofstream(f / "lock") << "x"; },
         [](const fs::path& f) { fs::remove(f / "lock"); }, [](const fs::path& f) { return !fs::exists(f / "lock"); }},
        {"a file's rights changed", [](const fs::path& f) { std::ofstream(f / "tool") << "x"; },
         [](const fs::path& f) { fs::permissions(f / "tool", fs::perms::owner_exec, fs::perm_options::add); },
         [](const fs::path& f) {
             return (fs::status(f / "tool").permissions() & fs::perms::owner_exec) != fs::perms::none;
         }},
        // A song's takes are written in a folder of its own below the song's.
        {"a file written in a folder below", [](const fs::path& f) { fs::create_directories(f / "audio"); },
         [](const fs::path& f) { std::ofstream(f / "audio" / "take.wav") << "RIFF"; },
         [](const fs::path& f) { return fs::exists(f / "audio" / "take.wav"); }},
        {"a file written in a folder made while the wait waits", [](const fs::path&) {},
         [](const fs::path& f) {
             fs::create_directories(f / "exports");
             std::this_thread::sleep_for(50ms);
             std::ofstream(f / "exports" / "package.zip") << "PK";
         },
         [](const fs::path& f) { return fs::exists(f / "exports" / "package.zip"); }},
        {"the folder itself made, then a file in it", [](const fs::path&) {},
         [](const fs::path& f) {
             fs::create_directories(f / "later");
             std::this_thread::sleep_for(50ms);
             std::ofstream(f / "later" / "song.json") << "{}";
         },
         [](const fs::path& f) { return fs::exists(f / "later" / "song.json"); },
         [](const fs::path& f) { return f / "later"; }},
    };
    return rows;
}

} // namespace

TEST(Waits, AWaitInAFolderWakesOnEachKindOfChange)
{
    int row = 0;
    for (const FolderChange& c : folderChanges()) {
        SCOPED_TRACE(c.what);
        const fs::path folder = freshFolder("woken-" + std::to_string(row++));
        c.before(folder);
        ASSERT_FALSE(c.holds(folder));
        std::thread changer([&] {
            std::this_thread::sleep_for(150ms);
            c.change(folder);
        });
        const auto began = Clock::now();
        const testing::AssertionResult came = untilInFolder(c.watched(folder), [&] { return c.holds(folder); }, woken, c.what);
        const auto took = Clock::now() - began;
        changer.join();
        EXPECT_TRUE(came);
        EXPECT_LT(took, wokeWithin) << "the wait slept through the change and ended by its limit";
    }
}

TEST(Waits, AWaitInAFolderFailsAtItsBoundThoughTheChangeComesAMomentAfter)
{
    int row = 0;
    for (const FolderChange& c : folderChanges()) {
        SCOPED_TRACE(c.what);
        const fs::path folder = freshFolder("bound-" + std::to_string(row++));
        c.before(folder);
        std::thread changer([&] {
            std::this_thread::sleep_for(afterTheBound);
            c.change(folder);
        });
        const testing::AssertionResult came = untilInFolder(c.watched(folder), [&] { return c.holds(folder); }, bound, c.what);
        changer.join();
        ASSERT_TRUE(c.holds(folder)) << "the row's change did not do what the wait looked for";
        EXPECT_FALSE(came) << "a wait whose limit ran out before the change passed";
        EXPECT_NE(std::string(came.message()).find(c.what), std::string::npos)
            << "the failure does not say what it waited for: " << came.message();
    }
    // What holds without any change to the folder at all (a flag of another thread's) holds only when
    // a look at the folder finds it: the wait that ran out says that it came late.
    const fs::path folder = freshFolder("bound-unannounced");
    std::atomic<bool> held = false;
    std::thread holder([&] {
        std::this_thread::sleep_for(bound / 3);
        held = true;
    });
    const testing::AssertionResult came = untilInFolder(folder, [&] { return held.load(); }, bound, "a flag");
    holder.join();
    EXPECT_FALSE(came) << "a wait that no change woke passed at its limit";
    EXPECT_NE(std::string(came.message()).find("only after the wait ran out"), std::string::npos) << came.message();
}

namespace {

// A window of this test's own, titled, mapped by another thread after `delay`.
class LateWindow {
public:
    LateWindow(const std::string& title, std::chrono::milliseconds delay)
    {
        connection_ = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 10, 10, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(title.size()), title.data());
        xcb_flush(connection_);
        mapper_ = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            xcb_map_window(connection_, window_);
            xcb_flush(connection_);
        });
    }
    ~LateWindow()
    {
        mapper_.join();
        xcb_disconnect(connection_);
    }
    void unmapAfter(std::chrono::milliseconds delay)
    {
        mapper_.join();
        mapper_ = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            xcb_unmap_window(connection_, window_);
            xcb_flush(connection_);
        });
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    std::thread mapper_;
};

} // namespace

TEST(Waits, AWindowsMapAndUnmapWakeTheirWaitsAndTheirBoundsHold)
{
    OxbaneStudioDesktop::XWatch watch;
    ASSERT_TRUE(watch.connected());
    {
        LateWindow shown("Waits woken", 150ms);
        const auto began = Clock::now();
        const auto window = watch.waitForMappedWindow("Waits woken", woken);
        EXPECT_LT(Clock::now() - began, wokeWithin);
        ASSERT_TRUE(window.has_value()) << "the window's map did not end the wait";
        shown.unmapAfter(150ms);
        const auto unmapping = Clock::now();
        EXPECT_TRUE(watch.waitForUnmapped(*window, woken));
        EXPECT_LT(Clock::now() - unmapping, wokeWithin);
    }
    {
        LateWindow late("Waits late", afterTheBound);
        EXPECT_FALSE(watch.waitForMappedWindow("Waits late", bound).has_value())
            << "a window mapped after the wait's limit ended it as found";
    }
}

TEST(Waits, AProgramsEndWakesItsWaitAndItsBoundHolds)
{
    const auto began = Clock::now();
    const OxbaneStudioDesktop::Ran quick = OxbaneStudioDesktop::run({"sleep", "0.15"}, woken);
    EXPECT_EQ(quick.status, 0);
    EXPECT_LT(Clock::now() - began, wokeWithin);
    const OxbaneStudioDesktop::Ran slow = OxbaneStudioDesktop::run({"sleep", "5"}, bound);
    EXPECT_EQ(slow.status, -1) << "a program that outlived the wait's limit counted as ended";
}
