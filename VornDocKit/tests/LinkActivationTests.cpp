/*
 * Runs a table of link texts through verb, hint and activate, checking that each ends as a
 * navigate signal, a URL handed to the link service, or nothing at all. A recording service and a
 * signal spy catch the results, so no browser opens. The second test counts Qt's override cursors
 * while a hand is switched on and off, hidden and destroyed with its widget.
 */
#include "KitTestApp.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Primitives/VornPointingHand.h"

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using namespace VornDocKit;
using Kind = VornDocHrefActivation::Kind;

namespace {

TEST(VornDocHrefActivation, RoutesNavigateWebAndMailOpenEverythingElseIsInert) {
    kitTestApp();
    struct Case {
        const char* href;
        Kind kind;
        const char* hint;
    };
    // A leading slash is enough to make a route, so the //cdn text navigates and is not opened as
    // a web address. A relative path without that slash is inert, and inert texts have an empty
    // hint.
    const Case cases[] = {
        {"  /guide/start?x=1#top\t", Kind::navigate, "Navigates to /guide/start?x=1#top"},
        {"//cdn.example.com/a", Kind::navigate, "Navigates to //cdn.example.com/a"},
        {"https://example.com/a%20b", Kind::open, "Opens https://example.com/a%20b"},
        {"https://example.com/a b", Kind::inert, ""},  // the strict parser takes no blank
        {"http://example.com", Kind::open, "Opens http://example.com"},
        {"mailto:team@example.com", Kind::open, "Opens mailto:team@example.com"},
        {"file:///etc/passwd", Kind::inert, ""},
        {"javascript:alert(1)", Kind::inert, ""},
        {"smb://server/share", Kind::inert, ""},
        {"zoommtg://join?id=1", Kind::inert, ""},
        {"docs/guide.md", Kind::inert, ""},
        {"   ", Kind::inert, ""},
        {"", Kind::inert, ""},
        {"\n/guide", Kind::inert, ""},  // a line break is not trimmed, so this is no route
    };
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scope(recording);
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.href);
        const QString href = QString::fromUtf8(c.href);
        const auto activation = VornDocHrefActivation::verb(href);
        EXPECT_EQ(activation.kind, c.kind);
        EXPECT_EQ(activation.isLink(), c.kind != Kind::inert);
        EXPECT_EQ(VornDocHrefActivation::hint(href), QString::fromUtf8(c.hint));
        // Both recorders pile up across cases, so they are emptied before each activation to keep
        // the expected counts at 0 or 1.
        recording->opened.clear();
        navigations.clear();
        VornDocHrefActivation::activate(href);
        EXPECT_EQ(navigations.size(), c.kind == Kind::navigate ? 1 : 0);
        if (c.kind == Kind::navigate) EXPECT_EQ(navigations[0][0].toString(), activation.route);
        EXPECT_EQ(recording->opened.size(), c.kind == Kind::open ? 1 : 0);
        if (c.kind == Kind::open) EXPECT_EQ(recording->opened[0], activation.url);
    }
    EXPECT_EQ(VornDocHrefActivation::verb(QStringLiteral(" /a ")),
              (VornDocHrefActivation{.kind = Kind::navigate, .route = QStringLiteral("/a"), .url = {}}));
    // An inert result equals a default-built one, so it carries neither route nor URL.
    EXPECT_EQ(VornDocHrefActivation::verb(QStringLiteral("smb://x")), VornDocHrefActivation{});
}

TEST(VornPointingHand, PushesOnceAndPopsOnceWhateverTheSequence) {
    kitTestApp();
    // Qt shows just the top override cursor, so the stack is counted by popping it empty and then
    // pushing as many back. They all return as pointing hands, which suits a stack where nothing
    // else was pushed.
    const auto depth = [] {
        int n = 0;
        for (const QCursor* c = QGuiApplication::overrideCursor(); c; c = QGuiApplication::overrideCursor()) {
            ++n;
            QGuiApplication::restoreOverrideCursor();
        }
        for (int i = 0; i < n; ++i) QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
        return n;
    };
    ASSERT_EQ(depth(), 0);
    EXPECT_TRUE(VornPointingHand::wanted(true, true));
    EXPECT_FALSE(VornPointingHand::wanted(true, false));
    EXPECT_FALSE(VornPointingHand::wanted(false, true));
    {
        QWidget view;
        view.show();
        // Owned by the view as its child, so it is destroyed with the view at the end of this
        // block.
        auto* hand = new VornPointingHand(&view);
        hand->setWanted(true);
        hand->setWanted(true);
        EXPECT_EQ(depth(), 1);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        hand->setWanted(false);
        hand->setWanted(false);
        EXPECT_EQ(depth(), 0);
        // Hidden while hovered: popped once; a later hide pops nothing it did not push.
        hand->setWanted(true);
        view.hide();
        EXPECT_FALSE(hand->pushed());
        EXPECT_EQ(depth(), 0);
        view.show();
        hand->setWanted(true);
        // The hand is left pushed on purpose, so that destroying the view has a cursor to pop.
        EXPECT_EQ(depth(), 1);
    }
    // The view went away while hovered.
    EXPECT_EQ(depth(), 0);
}

}  // namespace
