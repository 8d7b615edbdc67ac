/*
 * Checks the tab bar, which shows chips and reports clicks, and the tabs block, which owns a
 * selection and swaps the card under its strip. Each is followed from its pure style rules,
 * through the adapter that turns parsed records into props, to a drawn document whose geometry,
 * pixels and accessibility are read back, and last to the catalog's printed values and code. The
 * main difference to keep in mind is who holds the state: a tab bar's light stays where its props
 * put it, while tabs remember the reader's choice across redraws. Document tests draw first and
 * then look the view up by object name, and the animation test replaces the shared clock so that
 * time moves only when told to.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/TabBar/TabBarBlockView.h"
#include "VornDocKit/Blocks/TabBar/VornTabBarCatalog.h"
#include "VornDocKit/Blocks/Tabs/TabsBlockView.h"
#include "VornDocKit/Blocks/Tabs/VornTabsCatalog.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocScrollStrip.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QElapsedTimer>
#include <QTest>

#include <cmath>

using namespace VornDocKit;
namespace Grab = Platform::ViewKit::Testing;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// The tests address these by position, so the order matters: 0 is the unread one, 1 has neither
// icon nor role, 2 gets its glyph from the role, and 3 gets it from the icon.
std::vector<VornTabBarItem> fourTabs()
{
    return {{"inbox", "Inbox", std::nullopt, std::nullopt, true},
            {"sent", "Sent", std::nullopt, std::nullopt, false},
            {"search", "Search", std::nullopt, "search", false},
            {"archive", "Archive", "archive", std::nullopt, false}};
}

// `activeID` and `initialSelection` part ways when nothing matches: "drafts" lights no chip, yet
// the starting tab falls back to the first, "inbox". Matching is case-sensitive. Spaces and tabs
// around the id are trimmed but a newline is not, so " \tinbox " matches and "inbox\n" does not.
TEST(TabBarStyle, ResolutionAndTheStartingTab)
{
    const std::optional<QString> none;
    const struct {
        std::optional<QString> active;
        std::optional<QString> lit;
        QString initial;
    } cases[] = {
        {"inbox", "inbox", "inbox"},   {"search", "search", "search"}, {none, none, "inbox"},
        {"drafts", none, "inbox"},     {" \tinbox ", "inbox", "inbox"}, {"Inbox", none, "inbox"},
        {"inbox\n", none, "inbox"},    {"", none, "inbox"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active.value_or("(none)").toStdString());
        const VornTabBarStyle style = VornTabBarStyle::resolve(fourTabs(), c.active);
        ASSERT_EQ(style.chips.size(), 4u);
        EXPECT_EQ(style.activeID, c.lit);
        EXPECT_FALSE(style.isEmpty);
        // `c.lit &&` comes first so that the optional is not dereferenced in the cases where no
        // chip should be lit.
        for (const auto& chip : style.chips) EXPECT_EQ(chip.isActive, c.lit && chip.id == *c.lit) << chip.id.toStdString();
        EXPECT_EQ(style.chips[0].unread, true);
        EXPECT_EQ(style.chips[2].icon, QStringLiteral("search"));
        EXPECT_EQ(style.chips[3].icon, QStringLiteral("archive"));
        EXPECT_EQ(style.chips[1].icon, none);
        EXPECT_EQ(VornTabBarStyle::initialSelection(fourTabs(), c.active), c.initial);
    }
    // With no tabs the asked id is not echoed back: `activeID` is unset and the starting tab is an
    // empty string, so callers need no separate check before asking.
    const VornTabBarStyle empty = VornTabBarStyle::resolve({}, "inbox");
    EXPECT_TRUE(empty.isEmpty);
    EXPECT_TRUE(empty.chips.empty());
    EXPECT_EQ(empty.activeID, none);
    EXPECT_EQ(VornTabBarStyle::initialSelection({}, "inbox"), QString());
    // Every tab sharing the lit id lights.
    const VornTabBarStyle twins = VornTabBarStyle::resolve(
        {{"a", "One", std::nullopt, std::nullopt, false}, {"a", "Two", std::nullopt, std::nullopt, false}, {"b", "Three", std::nullopt, std::nullopt, false}},
        "a");
    EXPECT_TRUE(twins.chips[0].isActive && twins.chips[1].isActive && !twins.chips[2].isActive);
}

// A non-blank icon wins over the role, as "star" does over "search". A blank icon counts as
// absent, and then the role is trimmed and lowercased: " Search " gives "search", while "nav"
// gives no glyph. Unlike the active id above, an icon also loses a trailing newline.
TEST(TabBarStyle, IconTokens)
{
    const std::optional<QString> none;
    const struct {
        std::optional<QString> icon, role, token;
    } cases[] = {
        {"star", "search", "star"}, {"   ", " Search ", "search"}, {none, "nav", none},
        {none, "SEARCH", "search"}, {" star\n", none, "star"},       {"", "", none},
    };
    for (const auto& c : cases) EXPECT_EQ(VornTabBarStyle::iconToken(c.icon, c.role), c.token) << c.icon.value_or("-").toStdString();
}

// The adapter does no trimming or defaulting, so padded labels and empty ids reach the style as
// written and the cleaning rules live in one place. The two structs order their last fields
// differently, the record having unread before role and the item role before unread, so copying by
// position would mix them up.
TEST(TabBarBlockView, ItemsPassThroughUntouched)
{
    const std::vector<VorndocRender::NativeTabBarItem> records{{"", " Inbox ", " star ", true, " Search "}, {"b", "", std::nullopt, false, std::nullopt}};
    const std::vector<VornTabBarItem> items = TabBarBlockView::items(records);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (VornTabBarItem{"", " Inbox ", " star ", " Search ", true}));
    EXPECT_EQ(items[1], (VornTabBarItem{"b", "", std::nullopt, std::nullopt, false}));
}

class TabBarDocument : public KitDocumentWindow {
protected:
    TabBarDocument() : KitDocumentWindow(520, 200) {}
    // Returns null when the document produced no tab bar, so callers assert on it before use. A
    // later draw may build a new view, so take the pointer from the latest call and do not keep an
    // earlier one.
    TabBarBlockView* drawn(const QString& markup)
    {
        drawDocument(markup);
        return renderer->findChild<TabBarBlockView*>(QStringLiteral("vorndoc.tabBar"));
    }
};

// The markup form of `fourTabs()`, with the same ids in the same order, so chip indexes mean the
// same thing in both.
const char* mailTabs = "::tab-bar[active=inbox]\n- inbox \"Inbox\" {unread}\n- sent \"Sent\"\n- search \"Search\" {role=search}\n"
                       "- archive \"Archive\" {icon=archive}\n::\n";

TEST_F(TabBarDocument, ChipsTheirPaddingTheDotAndTheLitFill)
{
    TabBarBlockView* bar = drawn(QString::fromUtf8(mailTabs));
    ASSERT_NE(bar, nullptr);
    const VornTabBarStyle style = bar->style();
    EXPECT_EQ(style.activeID, QStringLiteral("inbox"));
    QWidget* inbox = bar->chip(0);
    QWidget* sent = bar->chip(1);
    ASSERT_NE(sent, nullptr);
    // The chip: the label padded 12 and 6, with 3 points more at the top and trailing side for the dot.
    const QFontMetricsF lit(textStyleFont(TextStyle::subheadline, QFont::DemiBold));
    const QFontMetricsF plain(textStyleFont(TextStyle::subheadline, QFont::Medium));
    // The lit chip is measured in DemiBold and the others in Medium, so a chip's width depends on
    // whether it is lit. The rounding up happens before the 3 is added: a label 33.4 wide gives
    // 57.4, then 58, then 61.
    EXPECT_EQ(inbox->width(), int(std::ceil(lit.horizontalAdvance("Inbox") + 24)) + 3);
    EXPECT_EQ(sent->width(), int(std::ceil(plain.horizontalAdvance("Sent") + 24)) + 3);
    EXPECT_EQ(sent->height(), int(std::ceil(plain.height() + 12)) + 3);
    EXPECT_EQ(sent->x() - (inbox->x() + inbox->width()), 6) << "chips 6 apart";
    EXPECT_EQ(inbox->y() - bar->strip()->row()->y(), 4) << "strip padding";
    // The dot: 8 points, its centre on the body's top trailing corner moved 3 right and 3 up.
    auto* dot = inbox->findChild<QWidget*>(QStringLiteral("tabBar.unread"));
    ASSERT_NE(dot, nullptr);
    // In a chip W wide the body ends at W − 3 and starts at y = 3. The dot spans x from W − 8 to W
    // and y from 0 to 8, flush with the widget's own corner. Qt clips a child to its parent, so
    // without the 3 spare points the overhanging part of the dot would be cut off.
    EXPECT_EQ(dot->geometry(), QRect(inbox->width() - 8, 0, 8, 8));
    EXPECT_EQ(sent->findChild<QWidget*>(QStringLiteral("tabBar.unread")), nullptr);
    // The lit chip's fill is the accent at 0.18 over the ground; the other chips the card colour.
    const QColor accent = VornDocEnvironment::of(bar).vornTheme.accent;
    const QImage picture = bar->grab().toImage();
    // Both samples are taken 2 pixels above the chip's foot, one below the label so that no glyph
    // is hit, the other near the bar's trailing edge where no chip is expected. The longer tab
    // labels or a narrower window could move a chip under that second point.
    const QPoint inside = inbox->mapTo(bar, QPoint(inbox->width() / 2, inbox->height() - 2));
    const QPoint ground = bar->strip()->row()->mapTo(bar, QPoint(bar->width() - 4, inbox->y() + inbox->height() - 2));
    const QColor fill = picture.pixelColor(inside);
    const QColor under = picture.pixelColor(ground);
    // The fill is translucent, so the expected value is mixed from the ground actually drawn. With
    // a ground of 1.0 and an accent of 0.2 in one channel, it is 0.82 + 0.036 = 0.856. The
    // tolerance of 0.01 leaves room for rounding to 8-bit channels.
    EXPECT_NEAR(fill.redF(), under.redF() * 0.82 + accent.redF() * 0.18, 0.01);
    EXPECT_NEAR(fill.blueF(), under.blueF() * 0.82 + accent.blueF() * 0.18, 0.01);
    // A document's strip is a picture: its chips are static texts, the strip and dot are named.
    QAccessibleInterface* chip = QAccessible::queryAccessibleInterface(sent);
    EXPECT_EQ(chip->role(), QAccessible::StaticText);
    EXPECT_EQ(chip->text(QAccessible::Name), QStringLiteral("Sent"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar->strip())->text(QAccessible::Name), QStringLiteral("Tab bar"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dot)->text(QAccessible::Name), QStringLiteral("Unread"));
    // A strip drawn from a document has no callback, so a click must leave the light on "inbox".
    QTest::mouseClick(sent, Qt::LeftButton);
    Grab::settleEvents();
    EXPECT_EQ(bar->style().activeID, QStringLiteral("inbox"));
    // Taken before the next draw, which puts the empty strip into the same window.
    grabOnSchemeGround(*window, "vorndockit-tab-bar", "document-mail-tabs");

    // No items: no strip and no room.
    TabBarBlockView* empty = drawn(QStringLiteral("::tab-bar[active=inbox]\n::\n"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->height(), 0);
    // `strip()` is null for an empty bar, so code that reaches through it has to check first.
    EXPECT_EQ(empty->strip(), nullptr);
}

// With a callback the chips become buttons, but the bar still does not move its own light: it
// hands over the whole item and waits for the host to pass a new `active`. That is why `activeID`
// is still "inbox" after the third chip is clicked.
TEST(VornTabBarView, AChipWithACallbackHandsItsItemAndTheLightStays)
{
    kitTestApp();
    QWidget window;
    std::vector<VornTabBarItem> heard;
    auto* bar = new VornTabBar({fourTabs(), "inbox", [&](const VornTabBarItem& item) { heard.push_back(item); }}, &window);
    // The window has no layout, so the bar gets its width by hand; otherwise the chips would be
    // laid out in whatever size the bar starts with.
    bar->setFixedWidth(460);
    window.resize(480, 80);
    window.show();
    Grab::settleEvents();
    QAccessibleInterface* third = QAccessible::queryAccessibleInterface(bar->chip(2));
    EXPECT_EQ(third->role(), QAccessible::Button);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(bar->chip(0))->state().selected);
    EXPECT_FALSE(third->state().selected);
    QTest::mouseClick(bar->chip(2), Qt::LeftButton);
    Grab::settleEvents();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], fourTabs()[2]);
    EXPECT_EQ(bar->style().activeID, QStringLiteral("inbox")) << "the host moves the light";
    // Space has to work like a click, since the chip announces itself as a button. The fourth item
    // is used this time so that a repeat of the first callback could not pass for it.
    QTest::keyClick(bar->chip(3), Qt::Key_Space);
    Grab::settleEvents();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].icon, QStringLiteral("archive"));
}

TEST(TabBarCatalog, EntryStatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::tabBar();
    EXPECT_EQ(entry.block, QStringLiteral("tab-bar"));
    EXPECT_EQ(entry.component, QStringLiteral("VornTabBar"));
    EXPECT_EQ(entry.adapter, QStringLiteral("TabBarBlockView"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/TabBar"));
    EXPECT_EQ(entry.glyph, QStringLiteral("layout"));
    EXPECT_EQ(entry.tier, VornBlockTier::chrome);
    const auto& items = Catalog::corpusTabBarItems();
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornTabBar({.items = VornBlockCatalog::corpusTabBarItems(), .active = "inbox"})));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::tab-bar[active=inbox]\n- inbox \"Inbox\" {unread}\n- search \"Search\" {role=search}\n::"));
    ASSERT_EQ(entry.examples.size(), 3);
    EXPECT_EQ(entry.examples[2].code,
              HOST_CODE(VornTabBar({.items = VornBlockCatalog::corpusTabBarItems(), .active = "inbox", .onSelect = [](const auto&) {}})));
    EXPECT_EQ(entry.examples[0].width, 460);
    // The glyph count is 2 because "search" gets one through its role and "archive" through its
    // icon. States three and four both light nothing, so their rows are equal, and the state's
    // name in the failure message tells them apart.
    const QStringList rows[] = {
        {"chips=4", "activeID=inbox", "with a glyph=2", "unread=1", "isEmpty=false"},
        {"chips=4", "activeID=search", "with a glyph=2", "unread=1", "isEmpty=false"},
        {"chips=4", "activeID=—", "with a glyph=2", "unread=1", "isEmpty=false"},
        {"chips=4", "activeID=—", "with a glyph=2", "unread=1", "isEmpty=false"},
        {"chips=0", "activeID=—", "with a glyph=0", "unread=0", "isEmpty=true"},
    };
    ASSERT_EQ(entry.states.size(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(galleryValueLines(entry.states[i].values), rows[i]) << entry.states[i].name.toStdString();
    QStringList metrics;
    // Name and value are joined into one string each, so a renamed, reordered or changed metric
    // shows up in a single list comparison. These numbers are the same ones the geometry test
    // above relies on, such as 12 and 6 for padding and 3 for the dot's offset.
    for (const auto& metric : entry.metrics) metrics << metric.name + u'=' + Catalog::numberWord(metric.value);
    EXPECT_EQ(metrics, (QStringList{"spacing=6", "iconSpacing=5", "chipPaddingHorizontal=12", "chipPaddingVertical=6",
                                    "stripPaddingVertical=4", "unreadDotSize=8", "unreadDotOffset=3", "iconSize=13",
                                    "activeFillOpacity=0.18"}));
    ASSERT_EQ(entry.props.size(), 3);
    EXPECT_EQ(entry.props[0].provenance, VornBlockProp::Provenance::itemField("icon"));
    EXPECT_EQ(entry.props[2].provenance, VornBlockProp::Provenance::wiring());
    // Knobs: the defaults print the usage; "none" with "selectable" keeps only items and the callback;
    // values without the pick print an empty active value.
    ASSERT_TRUE(entry.knobs.has_value());
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::tabBarKnobCode(knobs({{"selectable", true}}, {{"active", "none"}})),
              HOST_CODE(VornTabBar({.items = VornBlockCatalog::corpusTabBarItems(), .onSelect = [](const auto&) {}})));
    // Leaving the pick out is different from picking "none": the first prints `.active = ""`, the
    // second drops the argument altogether.
    EXPECT_EQ(Catalog::tabBarKnobCode(knobs({})), HOST_CODE(VornTabBar({.items = VornBlockCatalog::corpusTabBarItems(), .active = ""})));
    EXPECT_EQ(Catalog::tabBarKnobProps(knobs({})).active, QString());
    EXPECT_FALSE(Catalog::tabBarKnobProps(knobs({})).onSelect);
    (void)items;
}

TEST(TabBarCatalog, PicturesOfEveryExampleAndState)
{
    kitTestApp();
    grabGalleryStates(Catalog::tabBar(), Catalog::tabBarExampleWidth, false);
    // The frame is wider than the example by 24, the two side margins of 12, so the example gets
    // exactly its catalog width. The size is adjusted only after the frame has been shown and its
    // events settled, when the height for that width is known.
    for (int i = 0; i < Catalog::tabBarExamples().size(); ++i) {
        QWidget frame;
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(12, 12, 12, 12);
        column->addWidget(Catalog::tabBarExamples()[i].view(&frame));
        frame.setFixedWidth(int(Catalog::tabBarExampleWidth) + 24);
        frame.show();
        Grab::settleEvents();
        frame.adjustSize();
        grabOnSchemeGround(frame, "vorndockit-tab-bar", "example-" + std::to_string(i + 1));
    }
    // The empty state takes no room.
    std::unique_ptr<QWidget> empty(Catalog::tabBarStates()[4].view(nullptr));
    EXPECT_EQ(empty->sizeHint(), QSize(0, 0));
}

// An index outside the list is pulled to the nearest end: 9 of three tabs gives 2 and −3 gives 0.
// The strip appears only from two tabs up. 4294967295 is 2^32 − 1, which would turn into −1 in a
// 32-bit int and clamp to 0; expecting 2 makes sure the clamp runs on the 64-bit value before it
// is narrowed.
TEST(TabsStyle, ResolveAndClamp)
{
    const QStringList three{"Overview", "API", "Changelog"};
    const struct {
        QStringList labels;
        qint64 asked;
        int selection;
        QString label;
        bool strip, empty;
    } cases[] = {
        {three, 0, 0, "Overview", true, false},  {three, 1, 1, "API", true, false},   {three, 9, 2, "Changelog", true, false},
        {three, -3, 0, "Overview", true, false}, {{"Tab 1"}, 0, 0, "Tab 1", false, false}, {{}, 0, 0, "", false, true},
        {{}, 5, 0, "", false, true},             {three, 4294967295LL, 2, "Changelog", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const VornTabsStyle style = VornTabsStyle::resolve(c.labels, c.asked);
        EXPECT_EQ(style.count, c.labels.size());
        EXPECT_EQ(style.selection, c.selection);
        EXPECT_EQ(style.selectedLabel, c.label);
        EXPECT_EQ(style.showsStrip, c.strip);
        EXPECT_EQ(style.isEmpty, c.empty);
    }
    // A count of zero or less gives 0, although there is no tab 0 to show, so callers must look at
    // `isEmpty` before using the index.
    const struct { qint64 index, count; int clamped; } clamps[] = {{0, 0, 0}, {3, -1, 0}, {-1, 3, 0}, {2, 3, 2}, {3, 3, 2}, {1, 3, 1}};
    for (const auto& c : clamps) EXPECT_EQ(VornTabsStyle::clamp(c.index, c.count), c.clamped) << c.index << " of " << c.count;
    EXPECT_EQ(VornTabPanel::key("Overview", 1), QStringLiteral("Overview#1"));
}

// The number after # counts earlier panels with exactly the same label and is not the panel's
// position: "API" sits second but gets #0, and the second "Notes" gets #1. Case counts, so "notes"
// starts its own series. Adding a panel with a new label therefore leaves the other ids as they
// were.
TEST(TabsBlockView, RepeatedLabelsKeepTheirOwnIdentities)
{
    const std::vector<VornTabPanel> panels =
        TabsBlockView::drawn({{"Notes", "first"}, {"API", "x"}, {"Notes", "second"}, {"notes", "third"}});
    QStringList ids;
    for (const auto& panel : panels) ids << panel.id;
    EXPECT_EQ(ids, (QStringList{"Notes#0", "API#0", "Notes#1", "notes#0"}));
}

class TabsDocument : public KitDocumentWindow {
protected:
    TabsDocument() : KitDocumentWindow(520, 360) {}
    void TearDown() override
    {
        // The installed clock is shared by the whole process. A manual one left behind would stand
        // still, and later animations would not finish.
        Platform::ViewKit::AnimationClock::install(nullptr);
        KitDocumentWindow::TearDown();
    }
    TabsBlockView* drawn(const QString& markup)
    {
        drawDocument(markup);
        return renderer->findChild<TabsBlockView*>(QStringLiteral("vorndoc.tabs"));
    }
    // The cast is unchecked, so this is valid only while a panel's content is a prose text and the
    // tabs have at least one panel.
    static QString prose(VornTabs* tabs) { return static_cast<VornDocProseText*>(tabs->shownContent())->plainText(); }
};

const char* apiTabs = "::tabs\n## Overview\nThe **overview**\nof the kit.\n## API\n`Request` / `Response` types.\n## Changelog\nRecent changes.\n::\n";

// Draws three panels and measures the block from the outside in: the gap of 10 between strip and
// card, the 14 of padding inside the card, then the chips. A tab chip has no spare room for a dot,
// so its size is just the text plus 24 across and 12 down.
TEST_F(TabsDocument, TheStripTheCardAndItsGeometry)
{
    TabsBlockView* tabs = drawn(QString::fromUtf8(apiTabs));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->style().count, 3);
    EXPECT_EQ(prose(tabs), QStringLiteral("The overview of the kit.")) << "hard-wrapped lines flow as one paragraph";
    EXPECT_TRUE(static_cast<VornDocProseText*>(tabs->shownContent())->style().selectable);
    EXPECT_EQ(static_cast<VornDocProseText*>(tabs->shownContent())->style().lineSpacing, 3);
    QWidget* card = tabs->card();
    EXPECT_EQ(card->y() - (tabs->strip()->y() + tabs->strip()->height()), 10);
    EXPECT_EQ(tabs->shownContent()->geometry().topLeft(), QPoint(14, 14));
    // `right()` is the last pixel inside the text, so the further − 1 turns the difference into
    // the free space. In a card 500 wide, text from 14 to 485 leaves 500 − 485 − 1 = 14.
    EXPECT_EQ(card->width() - tabs->shownContent()->geometry().right() - 1, 14);
    QWidget* overview = tabs->chip(0);
    const QFontMetricsF metrics(textStyleFont(TextStyle::subheadline, QFont::DemiBold));
    EXPECT_EQ(overview->size(), QSize(int(std::ceil(metrics.horizontalAdvance("Overview") + 24)), int(std::ceil(metrics.height() + 12))));
    EXPECT_EQ(tabs->chip(1)->x() - overview->x() - overview->width(), 8);
    EXPECT_EQ(overview->y(), 2);
    // The lit chip: the accent, with a 2-point underline inset 4 at its foot; the card's corners are clear.
    const QColor accent = VornDocEnvironment::of(tabs).vornTheme.accent;
    const QImage chip = overview->grab().toImage();
    EXPECT_EQ(chip.pixelColor(overview->width() / 2, overview->height() / 2 + 1).rgb(), accent.rgb());
    QImage cardPicture(card->size(), QImage::Format_ARGB32_Premultiplied);
    cardPicture.fill(Qt::transparent);
    // `DrawChildren` alone leaves out the window background that `render` paints by default. On an
    // image that starts out transparent, whatever the card does not paint keeps an alpha of 0,
    // which is what makes the rounded corners visible to the checks below.
    card->render(&cardPicture, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(cardPicture.pixelColor(0, 0).alpha(), 0) << "rounded corners";
    EXPECT_EQ(cardPicture.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(cardPicture.pixelColor(card->width() / 2, 1).alpha(), 255);
    EXPECT_EQ(cardPicture.pixelColor(card->width() / 2, 1).rgb(),
              VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(card).rgb());
    // Accessibility: the strip, and each chip's hint.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tabs->strip())->text(QAccessible::Name), QStringLiteral("Tabs"));
    QAccessibleInterface* api = QAccessible::queryAccessibleInterface(tabs->chip(1));
    EXPECT_EQ(api->role(), QAccessible::Button);
    EXPECT_EQ(api->text(QAccessible::Description), QStringLiteral("Shows the API tab"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(overview)->state().selected);
    EXPECT_FALSE(api->state().selected);
    grabOnSchemeGround(*window, "vorndockit-tabs", "document-three-tabs");

    // One panel: the card alone; none: nothing at all.
    TabsBlockView* one = drawn(QStringLiteral("::tabs\nA body with no headings.\n::\n"));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->strip(), nullptr);
    // A body without a heading still becomes a panel and gets a numbered label. With a single
    // panel the strip is left out together with its gap, so the card starts at y = 0.
    EXPECT_EQ(one->style().selectedLabel, QStringLiteral("Tab 1"));
    EXPECT_EQ(one->card()->y(), 0);
}

TEST_F(TabsDocument, AChipSwitchesTheCardOverAnEasedChangeAndARedrawKeepsIt)
{
    auto clock = std::make_shared<Platform::ViewKit::ManualClock>();
    // Installed before the draw and the click, so that the change is timed by this clock from its
    // first frame.
    Platform::ViewKit::AnimationClock::install(clock);
    TabsBlockView* tabs = drawn(QString::fromUtf8(apiTabs));
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs->chip(1), Qt::LeftButton);
    // The text and the selection change at once, in the click itself; only the opacity and the
    // chip's lit amount are eased. Code that reads the selection during the change already gets
    // the new tab.
    EXPECT_EQ(prose(tabs), QStringLiteral("Request / Response types."));
    EXPECT_EQ(tabs->style().selection, 1);
    // The effect exists only while the change runs, so a missing one counts as fully opaque.
    const auto opacity = [&] {
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(tabs->shownContent()->graphicsEffect());
        return fade ? fade->opacity() : 1.0;
    };
    EXPECT_EQ(opacity(), 0);
    EXPECT_DOUBLE_EQ(tabs->litAmount(0), 1);
    // Half of the 0.15 second duration. The outgoing and incoming chips both stand at 0.5 here, so
    // the easing curve has to pass through its middle at half time; an ease-in curve alone would
    // fail.
    clock->advance(0.075);
    // Advancing the clock does not by itself promise that the widget has taken up the new time, so
    // the test keeps the event loop running until the value arrives. The 5000 milliseconds are an
    // upper limit, not a delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(opacity() - 0.5) < 1e-6; }, 5000)) << opacity();
    EXPECT_NEAR(tabs->litAmount(1), 0.5, 1e-6);
    EXPECT_NEAR(tabs->litAmount(0), 0.5, 1e-6);
    clock->advance(0.075);
    // The effect must be removed at the end, not just left at full opacity, because a widget with
    // a graphics effect keeps being painted through an extra offscreen step.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tabs->shownContent()->graphicsEffect() == nullptr; }, 5000));
    EXPECT_DOUBLE_EQ(tabs->litAmount(1), 1);
    EXPECT_DOUBLE_EQ(tabs->litAmount(0), 0);
    // The same document again: the reader's tab stays.
    drawDocument(QString::fromUtf8(apiTabs));
    // Looked up again after the redraw, since the old pointer need not be the view now on screen.
    // Selection 1 surviving shows that the redraw did not fall back to the first tab.
    auto* again = renderer->findChild<TabsBlockView*>(QStringLiteral("vorndoc.tabs"));
    EXPECT_EQ(again->style().selection, 1);
    EXPECT_EQ(prose(again), QStringLiteral("Request / Response types."));
}

// The seed in the props counts only when it differs from the previous one. The reader's tab 1
// survives a second seed of 0, and a new seed of 2 replaces it. If every `setProps` applied its
// seed, each redraw would throw the reader back to the starting tab.
TEST(VornTabsView, ANewSeedSelectsAgainAndTheReadersClicksStandBetween)
{
    kitTestApp();
    QWidget window;
    auto* tabs = new VornTabs({Catalog::tabsPanels(), 0}, &window);
    window.resize(480, 200);
    window.show();
    Grab::settleEvents();
    tabs->select(1);
    tabs->setProps({Catalog::tabsPanels(), 0});
    EXPECT_EQ(tabs->style().selection, 1) << "the same seed: the reader's tab";
    tabs->setProps({Catalog::tabsPanels(), 2});
    EXPECT_EQ(tabs->style().selection, 2);
    tabs->setProps({Catalog::tabsPanels(), 7});
    // `selected()` is the stored choice and `style().selection` the one shown. Seed 7 with three
    // panels is stored as 2, so the out-of-range number is not kept to take effect later when more
    // panels arrive.
    EXPECT_EQ(tabs->selected(), 2) << "clamped when stored";
    tabs->setProps({{Catalog::tabsPanels()[0]}, 7});
    EXPECT_EQ(tabs->style().selection, 0) << "fewer panels show the last";
    auto* empty = new VornTabs(VornTabs::Props{{}, 3}, &window);
    EXPECT_EQ(empty->height(), 0);
    EXPECT_EQ(empty->card(), nullptr);
}

TEST(VornTabsView, AThousandTabsAndAMegabytePanelDrawInBoundedTime)
{
    kitTestApp();
    std::vector<VorndocRender::NativeTabPanel> records;
    for (int i = 0; i < 1000; ++i) records.push_back({QStringLiteral("Tab %1").arg(i), QStringLiteral("Body %1").arg(i)});
    // The phrase is 12 characters long, so 2^20 / 12 = 87381 repeats make 1048572 characters, just
    // under 2^20.
    records[0].content = QStringLiteral("lorem ipsum ").repeated((1 << 20) / 12);
    QElapsedTimer timer;
    timer.start();
    QWidget window;
    auto* tabs = new TabsBlockView(records, &window);
    window.resize(600, 400);
    window.show();
    Grab::settleEvents();
    tabs->select(999);
    Grab::settleEvents();
    EXPECT_EQ(tabs->style().selectedLabel, QStringLiteral("Tab 999"));
    EXPECT_NE(tabs->chip(999), nullptr);
    // A minute is a deliberately wide bound: it lets slow machines pass and catches work that
    // grows far faster than the number of tabs or the length of the text. The timer starts after
    // the records are built, so only the widgets are measured.
    EXPECT_LT(timer.elapsed(), 60000);
}

TEST(TabsCatalog, EntryStatesKnobsAndCode)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::tabs();
    EXPECT_EQ(entry.block, QStringLiteral("tabs"));
    EXPECT_EQ(entry.tier, VornBlockTier::content);
    EXPECT_EQ(entry.glyph, QStringLiteral("layers"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornTabs({.panels = VornBlockCatalog::tabsPanels()})));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::tabs\n## Overview\nThe **overview** tab.\n## API\n`Request` / `Response` types.\n::"));
    ASSERT_EQ(entry.examples.size(), 4);
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornTabs({.panels = VornBlockCatalog::tabsPanels(), .initialSelection = 9})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornTabs({.panels = VornBlockCatalog::tabsOnePanel()})));
    const QStringList rows[] = {
        {"count=3", "selection=0", "selectedLabel=Overview", "showsStrip=true", "isEmpty=false", "labels=Overview · API · Changelog"},
        {"count=3", "selection=1", "selectedLabel=API", "showsStrip=true", "isEmpty=false", "labels=Overview · API · Changelog"},
        {"count=3", "selection=2", "selectedLabel=Changelog", "showsStrip=true", "isEmpty=false", "labels=Overview · API · Changelog"},
        {"count=1", "selection=0", "selectedLabel=Tab 1", "showsStrip=false", "isEmpty=false", "labels=Tab 1"},
        {"count=0", "selection=0", "selectedLabel=—", "showsStrip=false", "isEmpty=true", "labels=—"},
    };
    ASSERT_EQ(entry.states.size(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(galleryValueLines(entry.states[i].values), rows[i]) << entry.states[i].name.toStdString();
    QStringList metrics;
    // The unit is part of the string here, because the list mixes points with the one duration in
    // seconds.
    for (const auto& metric : entry.metrics) metrics << metric.name + u'=' + Catalog::numberWord(metric.value) + u' ' + metric.unit;
    EXPECT_EQ(metrics, (QStringList{"spacing=10 pt", "stripSpacing=8 pt", "stripPaddingVertical=2 pt", "chipPaddingHorizontal=12 pt",
                                    "chipPaddingVertical=6 pt", "underlineHeight=2 pt", "underlinePaddingHorizontal=4 pt",
                                    "panelPadding=14 pt", "panelCornerRadius=8 pt", "animationDuration=0.15 s"}));
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // The printed call keeps `.initialSelection = 2` even with one panel, since clamping is left
    // to the widget. A selection of 0 is the default and is left out, so "three" with "0" prints
    // the plain usage.
    EXPECT_EQ(Catalog::tabsKnobCode(knobs({}, {{"panels", "one"}, {"selected", "2"}})),
              HOST_CODE(VornTabs({.panels = VornBlockCatalog::tabsOnePanel(), .initialSelection = 2})));
    EXPECT_EQ(Catalog::tabsKnobCode(knobs({}, {{"panels", "three"}, {"selected", "0"}})), entry.codeUsage);
    // The pick is read as a signed number: "+1" gives 1, and "-1" stays −1 for the style to clamp.
    // Text that is empty or not a number gives 0.
    const struct { const char* pick; int seed; } seeds[] = {{"2", 2}, {"+1", 1}, {"-1", -1}, {"", 0}, {"two", 0}};
    for (const auto& s : seeds) EXPECT_EQ(Catalog::tabsKnobProps(knobs({}, {{"selected", s.pick}})).initialSelection, s.seed) << s.pick;
    // The knob view on "one" and "2" stays on the only tab, without a strip.
    std::unique_ptr<QWidget> live(entry.knobs->view(knobs({}, {{"panels", "one"}, {"selected", "2"}}), nullptr));
    // The knob view wraps the tabs in an outer widget, so they are searched for inside it, and the
    // height of 170 below belongs to the wrapper and not to the tabs.
    auto* tabs = live->findChild<VornTabs*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->style().selectedLabel, QStringLiteral("Tab 1"));
    EXPECT_EQ(tabs->strip(), nullptr);
    EXPECT_EQ(live->height(), 170);
}

TEST(TabsCatalog, PicturesOfEveryExampleAndState)
{
    kitTestApp();
    grabGalleryStates(Catalog::tabs(), Catalog::tabsExampleWidth, false);
    // Follows the same steps as the tab bar's pictures: fix the width, show, settle, then fit the
    // height. Fitting before the events settle could cut off a panel whose text wraps.
    for (int i = 0; i < Catalog::tabsExamples().size(); ++i) {
        QWidget frame;
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(12, 12, 12, 12);
        column->addWidget(Catalog::tabsExamples()[i].view(&frame));
        frame.setFixedWidth(int(Catalog::tabsExampleWidth) + 24);
        frame.show();
        Grab::settleEvents();
        frame.adjustSize();
        grabOnSchemeGround(frame, "vorndockit-tabs", "example-" + std::to_string(i + 1));
    }
}

} // namespace
