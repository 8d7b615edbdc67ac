/*
 * Checks how desktop portal numbers map to a scheme, and that a forced scheme takes effect and
 * signals only on a real change.
 */
#include "Platform/ViewKit/ColorScheme.h"
#include "TestApp.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Platform::ViewKit;

namespace {

TEST(ColorScheme, PortalValues) {
    EXPECT_EQ(ColorScheme::fromPortalValue(1), Scheme::dark);
    EXPECT_EQ(ColorScheme::fromPortalValue(2), Scheme::light);
    EXPECT_EQ(ColorScheme::fromPortalValue(0), std::nullopt);
    EXPECT_EQ(ColorScheme::fromPortalValue(7), std::nullopt);
}

TEST(ColorScheme, ForcedSchemeWinsAndChangesAreAnnouncedOnce) {
    testApp();
    auto& scheme = ColorScheme::shared();
    // Set before the spy attaches, so the one signal counted is light to dark; repeating dark adds
    // none.
    scheme.force(Scheme::light);
    QSignalSpy spy(&scheme, &ColorScheme::changed);
    scheme.force(Scheme::dark);
    EXPECT_EQ(scheme.effective(), Scheme::dark);
    scheme.force(Scheme::dark);
    EXPECT_EQ(spy.count(), 1);
    // The scheme object is shared, so a force left here would carry into later tests.
    scheme.force(std::nullopt);
    EXPECT_EQ(scheme.forced(), std::nullopt);
}

}  // namespace
