/*
 * Checks the navigation block at three levels: the plain rules that turn a logo and a list of
 * links into a style, hints and actions, the widget that document markup produces, and the catalog
 * entry with its samples and printed calls. The rule tests need no window. The fixture tests draw
 * markup into a window 360 wide, fetch the nav from the renderer after each draw, and then measure
 * it or send it clicks and hover events. The catalog test builds its views directly and compares
 * them with the same style rules.
 */
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Blocks/Nav/NavBlockView.h"
#include "VornDocKit/Blocks/Nav/VornNavCatalog.h"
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
    // A logo of only spaces and tabs counts as absent, while a single line feed counts as a logo,
    // so the blank test here is not a general white space test. Scrolling depends on the links
    // alone: one link is enough to make it true, and a logo without links leaves it false.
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
    // Hints are built from the trimmed address, so "  /pricing  " reads "Navigates to /pricing". A
    // path has to start with a slash to be a route, which leaves docs/guide.md inert along with
    // blank addresses and schemes other than the web and mail ones.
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
    // Inert links must stay in the list rather than be dropped, because the loop below pairs links
    // and cases by index.
    ASSERT_EQ(links.size(), std::size(cases));
    for (size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i].hint, QString::fromUtf8(cases[i].hint)) << cases[i].href;
        // The expected flag is the first character of the hint, which is the terminating zero for
        // an empty one. A link therefore has an action exactly when it has a hint.
        EXPECT_EQ(bool(links[i].action), *cases[i].hint != 0) << cases[i].href;
    }
}

class NavDocument : public KitDocumentWindow {
protected:
    NavDocument() : KitDocumentWindow(360, 400) {}
    // Returns null when the markup gave no nav block, so callers assert on the result before they
    // use it.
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
    // A signal spy records only what is emitted after it is connected, so it has to exist before
    // the first click.
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    // The four items are a route with spaces around it, a web address, a relative path and an
    // address with another scheme. Two of them share the label Pricing, which is why the pills are
    // picked by index.
    VornNav* nav = draw(QStringLiteral("::nav[logo=\"Vorn\"]\n- [Pricing]( /pricing ){icon=star}\n- [Blog](https://example.com/blog)\n"
                                       "- [Guide](docs/guide.md)\n- [Pricing](studio:open)\n::\n"));
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->style(), (VornNavStyle{true, 4}));
    EXPECT_EQ(nav->wordmark()->text(), QStringLiteral("Vorn"));
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. A wordmark ending
    // at row 19 and a strip starting at row 30 are 30 - 19 - 1 = 10 apart. The same holds for
    // right() in the pill gap below.
    EXPECT_EQ(nav->strip()->geometry().top() - nav->wordmark()->geometry().bottom() - 1, 10);
    auto* first = nav->pill(0);
    auto* second = nav->pill(1);
    EXPECT_EQ(second->geometry().left() - first->geometry().right() - 1, 8);
    // The web link is left out of this first round. An empty list of opened addresses then shows
    // that neither the route nor the two inert pills reach the link service.
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::mouseClick(nav->pill(2), Qt::LeftButton);
    QTest::mouseClick(nav->pill(3), Qt::LeftButton);
    Grab::settleEvents();
    // Three clicks give one signal, since the inert pills post nothing. The assertion also guards
    // the index on the next line.
    ASSERT_EQ(navigations.size(), 1);
    EXPECT_EQ(navigations[0][0].toString(), QStringLiteral("/pricing"));
    EXPECT_TRUE(recording->opened.isEmpty());
    QTest::mouseClick(second, Qt::LeftButton);
    Grab::settleEvents();
    EXPECT_EQ(recording->opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/blog"))});
    // Still one, so opening a web address does not post a navigation as well.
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
    // The first two links are equal in label and address, so hover can only be told apart by
    // index.
    VornNav* nav = draw(QStringLiteral("::nav\n- [Home](/)\n- [Home](/)\n- [Off](docs/x.md)\n::\n"));
    ASSERT_NE(nav, nullptr);
    nav->pillHovered(0, true);
    nav->pillHovered(1, true);
    // The leave of pill 0 arrives after the enter of pill 1 and must not clear the hover that pill
    // 1 now holds. Only a leave from the hovered pill itself clears it.
    nav->pillHovered(0, false);
    EXPECT_EQ(nav->hoveredLink(), 1);
    nav->pillHovered(1, false);
    EXPECT_FALSE(nav->hoveredLink());
    // A real enter event goes through the pill's own handling, which the direct pillHovered calls
    // above bypass.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(nav->pill(2), &enter);
    EXPECT_FALSE(nav->hoveredLink()) << "an inert pill has no hover";
}

TEST_F(NavDocument, EmptyWordmarkOnlyAndPanningStrip)
{
    VornNav* empty = draw(QStringLiteral("::nav\n::\n"));
    ASSERT_NE(empty, nullptr);
    // The row padding of 8 above and below gives 16 with nothing in between, so an empty nav still
    // takes up height.
    EXPECT_EQ(empty->sizeHint().height(), 16);
    EXPECT_EQ(empty->wordmark(), nullptr);
    EXPECT_EQ(empty->strip(), nullptr);

    VornNav* mark = draw(QStringLiteral("::nav[logo=\"  Vorn  \"]\n::\n"));
    ASSERT_NE(mark, nullptr);
    // Trimming only decides whether the logo is shown. The drawn text keeps the authored spaces.
    EXPECT_EQ(mark->wordmark()->text(), QStringLiteral("  Vorn  "));
    EXPECT_EQ(mark->strip(), nullptr);
    pictures(*window, "wordmark-only");

    VornNav* many = draw(QStringLiteral("::nav\n- [Overview](/a)\n- [Pricing](/b)\n- [Customers](/c)\n- [Changelog](/d)\n"
                                        "- [Documentation](/e)\n::\n"));
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(many->style(), (VornNavStyle{false, 5}));
    EXPECT_LE(many->strip()->width(), 360);
    // The strip stays within the window while its inner widget is wider than the viewport, and
    // that difference is the distance it can pan.
    EXPECT_GT(many->strip()->widget()->width(), many->strip()->viewport()->width()) << "the strip pans";
    pictures(*window, "links-only");
}

#ifndef HOST_CODE
// The sizeof makes the compiler check the expression without running it, and the comma operator
// then yields its source as text. Stringizing reduces each run of white space between tokens to
// one space, so line breaks in a call do not matter but the presence of a space does. The variadic
// form is needed because braces do not shield commas from the preprocessor.
#define HOST_CODE(...) (static_cast<void>(sizeof((__VA_ARGS__))), QStringLiteral(#__VA_ARGS__))
#endif

TEST(NavCatalog, EntryExamplesStatesAndKnobs)
{
    namespace Catalog = VornDocKit::VornBlockCatalog;
    // Widgets need the application object, and a plain TEST has no fixture to create it.
    kitTestApp();
    const VornBlockEntry& entry = Catalog::nav();
    EXPECT_EQ(entry.block, QStringLiteral("nav"));
    EXPECT_EQ(entry.component, QStringLiteral("VornNav"));
    EXPECT_EQ(entry.adapter, QStringLiteral("NavBlockView"));
    EXPECT_EQ(entry.style, QStringLiteral("VornNavStyle"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/Nav"));
    EXPECT_EQ(entry.tier, VornBlockTier::site);
    EXPECT_EQ(entry.glyph, QStringLiteral("menu"));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::nav[logo=\"Brimwell\"]\n- Home /\n- Pricing /pricing\n::"));
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornNav({.logo = "Brimwell", .links = {VornNavLink({.label = "Home"}), VornNavLink({.label = "Pricing"})}})));
    // Listed in the order of the catalog's examples. The knob cases further down take their
    // expected text from entries 1 and 3.
    const QStringList codes{entry.codeUsage, HOST_CODE(VornNav({.links = VornBlockCatalog::siteNavLinks()})),
                            HOST_CODE(VornNav({.links = VornBlockCatalog::markedNavLinks()})), HOST_CODE(VornNav({.logo = "Brimwell"}))};
    ASSERT_EQ(entry.examples.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entry.examples[i].code, codes[i]);
        EXPECT_EQ(entry.examples[i].width, 460);
    }

    using V = VornBlockState::Value;
    const QList<QPair<QString, QList<V>>> states{
        {"wordmark and links", {{"showsLogo", "true"}, {"linkCount", "2"}, {"scrolls", "true"}}},
        {"links only", {{"showsLogo", "false"}, {"linkCount", "5"}, {"scrolls", "true"}}},
        {"wordmark only", {{"showsLogo", "true"}, {"linkCount", "0"}, {"scrolls", "false"}}},
        {"nothing authored", {{"showsLogo", "false"}, {"linkCount", "0"}, {"scrolls", "false"}}},
    };
    ASSERT_EQ(entry.states.size(), states.size());
    for (qsizetype i = 0; i < states.size(); ++i) {
        EXPECT_EQ(entry.states[i].name, states[i].first);
        EXPECT_EQ(entry.states[i].values, states[i].second) << i;
    }
    EXPECT_EQ(metricWords(entry), (QStringList{"spacing=10 pt", "linkSpacing=8 pt", "pillPaddingHorizontal=12 pt", "pillPaddingVertical=6 pt",
                                               "rowPaddingVertical=8 pt", "markSize=13 pt", "markSpacing=5 pt"}));
    ASSERT_EQ(entry.props.size(), 2);

    const VornBlockKnobs& knobs = *entry.knobs;
    EXPECT_EQ(knobs.knobs, (QList<VornBlockKnob>{VornBlockKnob::toggle("logo", true), VornBlockKnob::pick("links", {"2", "5", "0"}, "2")}));
    struct Knob {
        bool logo;
        QString links;
        QString code;
        int linkCount;
    };
    // A link choice that is not on offer, such as "7" or an empty string, falls back to the
    // two-link sample. With no logo and "0" links there is nothing to pass, so the printed call
    // has no arguments.
    const Knob cases[] = {
        {true, "2", entry.codeUsage, 2},
        {false, "5", codes[1], 5},
        {false, "0", "VornNav()", 0},
        {true, "0", codes[3], 0},
        {true, "7", entry.codeUsage, 2},
        {false, "", HOST_CODE(VornNav({.links = {VornNavLink({.label = "Home"}), VornNavLink({.label = "Pricing"})}})), 2},
    };
    // Each view is a child of this page but is owned by a unique_ptr inside its loop. A deleted
    // child removes itself from its parent, so the page does not delete it a second time.
    QWidget page;
    for (const Knob& c : cases) {
        const VornBlockKnobValues values{{{"logo", c.logo}}, {{"links", c.links}}};
        EXPECT_EQ(knobs.code(values), c.code) << c.links.toStdString();
        // The cast is unchecked and relies on the entry's views being VornNav objects.
        std::unique_ptr<VornNav> live(static_cast<VornNav*>(knobs.view(values, &page)));
        EXPECT_EQ(live->style(), VornNavStyle::resolve(c.logo, c.linkCount));
    }

    // Gallery pills are never buttons; only the marked sample draws glyphs.
    for (qsizetype i = 0; i < entry.examples.size(); ++i) {
        std::unique_ptr<VornNav> view(static_cast<VornNav*>(entry.examples[i].view(&page)));
        for (int p = 0; p < view->style().linkCount; ++p) {
            EXPECT_EQ(QAccessible::queryAccessibleInterface(view->pill(p))->role(), QAccessible::StaticText);
            EXPECT_EQ(view->props().links[p].icon.has_value(), i == 2);
        }
    }
    grabGalleryEntry(entry, 460, "vorndockit-nav");
}

} // namespace
