#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Blocks/Nav/NavBlockView.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VornDocKit/SystemChrome.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
using Platform::ViewKit::ColorScheme;
using Platform::ViewKit::Scheme;
namespace Grab = Platform::ViewKit::Testing;
using VorndocRender::NativeNavItem;

namespace {

TEST(NavStyle, WordmarkAndStrip)
{
    const struct { std::optional<QString> logo; int links; VornNavStyle style; bool scrolls; } cases[] = {
        {"Vorn", 2, {true, 2}, true},     {std::nullopt, 5, {false, 5}, true}, {"Vorn", 0, {true, 0}, false},
        {std::nullopt, 0, {false, 0}, false}, {" \t ", 1, {false, 1}, true}, {"  Vorn  ", 0, {true, 0}, false},
        {"\n", 0, {true, 0}, false},
    };
    for (const auto& c : cases) {
        const VornNavStyle style = VornNavStyle::resolve(VornNavStyle::showsLogoFor(c.logo), c.links);
        EXPECT_EQ(style, c.style) << c.logo.value_or("(none)").toStdString();
        EXPECT_EQ(style.scrolls(), c.scrolls);
    }
}

TEST(NavLinks, OnlyRoutesWebAndMailAreButtons)
{
    const struct { const char* href; const char* hint; } cases[] = {
        {"  /pricing  ", "Navigates to /pricing"},
        {"https://example.com/a", "Opens https://example.com/a"},
        {"mailto:team@example.com", "Opens mailto:team@example.com"},
        {"", ""}, {"   ", ""}, {"file:///etc/passwd", ""}, {"javascript:alert(1)", ""},
        {"studio:open", ""}, {"smb://server/share", ""}, {"docs/guide.md", ""},
    };
    std::vector<NativeNavItem> items;
    for (const auto& c : cases) items.push_back({QStringLiteral("L"), QString::fromUtf8(c.href), std::nullopt});
    const auto links = NavBlockView::navLinks(items);
    ASSERT_EQ(links.size(), std::size(cases));
    for (size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i].hint, QString::fromUtf8(cases[i].hint)) << cases[i].href;
        EXPECT_EQ(bool(links[i].action), *cases[i].hint != 0) << cases[i].href;
    }
}

class NavDocument : public KitDocumentWindow {
protected:
    NavDocument() : KitDocumentWindow(360, 400) {}
    VornNav* draw(const QString& markup)
    {
        drawDocument(markup);
        auto* view = renderer->findChild<NavBlockView*>(QStringLiteral("vorndoc.nav"));
        return view ? view->nav() : nullptr;
    }
    static void pictures(QWidget& view, const std::string& state) { grabOnSchemeGround(view, "vorndockit-nav", state); }
};

TEST_F(NavDocument, RoutesPostOnceAddressesOpenAndTheRestIsInert)
{
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    VornNav* nav = draw(QStringLiteral("::nav[logo=\"Vorn\"]\n- [Pricing]( /pricing ){icon=star}\n- [Blog](https://example.com/blog)\n"
                                       "- [Guide](docs/guide.md)\n- [Pricing](studio:open)\n::\n"));
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->style(), (VornNavStyle{true, 4}));
    EXPECT_EQ(nav->wordmark()->text(), QStringLiteral("Vorn"));
    EXPECT_EQ(nav->strip()->geometry().top() - nav->wordmark()->geometry().bottom() - 1, 10);
    auto* first = nav->pill(0);
    auto* second = nav->pill(1);
    EXPECT_EQ(second->geometry().left() - first->geometry().right() - 1, 8);
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::mouseClick(nav->pill(2), Qt::LeftButton);
    QTest::mouseClick(nav->pill(3), Qt::LeftButton);
    Grab::settleEvents();
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), QStringLiteral("/pricing"));
    EXPECT_TRUE(recording->opened.isEmpty());
    QTest::mouseClick(second, Qt::LeftButton);
    Grab::settleEvents();
    EXPECT_EQ(recording->opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/blog"))});
    EXPECT_EQ(navigations.size(), 1);

    auto* accessible = QAccessible::queryAccessibleInterface(first);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Navigates to /pricing"));
    auto* inert = QAccessible::queryAccessibleInterface(nav->pill(2));
    EXPECT_NE(inert->role(), QAccessible::Button);
    EXPECT_EQ(inert->text(QAccessible::Description), QString());
    pictures(*window, "wordmark-and-links");
}

TEST_F(NavDocument, HoverFollowsTheLastPillEntered)
{
    VornNav* nav = draw(QStringLiteral("::nav\n- [Home](/)\n- [Home](/)\n- [Off](docs/x.md)\n::\n"));
    ASSERT_NE(nav, nullptr);
    nav->pillHovered(0, true);
    nav->pillHovered(1, true);
    nav->pillHovered(0, false);
    EXPECT_EQ(nav->hoveredLink(), 1);
    nav->pillHovered(1, false);
    EXPECT_FALSE(nav->hoveredLink());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(nav->pill(2), &enter);
    EXPECT_FALSE(nav->hoveredLink()) << "an inert pill has no hover";
}

TEST_F(NavDocument, EmptyWordmarkOnlyAndPanningStrip)
{
    VornNav* empty = draw(QStringLiteral("::nav\n::\n"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->sizeHint().height(), 16);
    EXPECT_EQ(empty->wordmark(), nullptr);
    EXPECT_EQ(empty->strip(), nullptr);

    VornNav* mark = draw(QStringLiteral("::nav[logo=\"  Vorn  \"]\n::\n"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->wordmark()->text(), QStringLiteral("  Vorn  "));
    EXPECT_EQ(mark->strip(), nullptr);
    pictures(*window, "wordmark-only");

    VornNav* many = draw(QStringLiteral("::nav\n- [Overview](/a)\n- [Pricing](/b)\n- [Customers](/c)\n- [Changelog](/d)\n"
                                        "- [Documentation](/e)\n::\n"));
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->style(), (VornNavStyle{false, 5}));
    EXPECT_LE(many->strip()->width(), 360);
    EXPECT_GT(many->strip()->widget()->width(), many->strip()->viewport()->width()) << "the strip pans";
    pictures(*window, "links-only");
}

} // namespace
