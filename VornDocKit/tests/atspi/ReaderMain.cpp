// The readers' program: the kit's application on a real display, with Qt's accessibility bridge on.
#include "../KitTestApp.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // No screen reader sets the bus's status here, and Qt's bridge watches only for the bus to appear,
    // not for that status to change: it is told to stay on.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    kitTestApp("xcb");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
