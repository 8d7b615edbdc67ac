// The desktop every test begins on: the window manager's own keys (its close on Alt+F4) are bound to
// the keyboard the test presses before the test presses anything, as on a person's desktop.

#include "DesktopInput.h"
#include "DesktopTest.h"
#include "KeyTrail.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace OxbaneStudioDesktop;
using namespace std::chrono_literals;

namespace {

using WindowManagerKeys = DesktopTest;

// The first key of the test's keyboard once held the manager's keys up while it bound them all
// again: a key pressed then (the F4 of Alt+F4, 6 ms after the Alt) went past it to the window.
TEST_F(WindowManagerKeys, AreBoundBeforeATestPressesAKeyAndStayBoundAsItDoes)
{
    KeyTrail trail;
    ASSERT_TRUE(pressKey("shift"));
    ASSERT_TRUE(manager.settled(windowLimit)) << "the window manager never answered";
    const std::string account = trail.account();
    EXPECT_EQ(account.find("let go of every key it bound"), std::string::npos)
        << "the window manager bound its keys again for the test's first key:\n" << account;

    // Alt+F4 is the manager's: a grab of it by anyone else is refused.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> held(connection, &xcb_disconnect);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    constexpr xcb_keycode_t f4 = 70; // the server's map of a US keyboard
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> refused(
        xcb_request_check(connection, xcb_grab_key_checked(connection, 0, root, XCB_MOD_MASK_1, f4, XCB_GRAB_MODE_ASYNC,
                                                           XCB_GRAB_MODE_ASYNC)),
        &std::free);
    ASSERT_TRUE(refused) << "Alt+F4 was free: the window manager does not hold it";
    EXPECT_EQ(refused->error_code, XCB_ACCESS);
}

} // namespace
