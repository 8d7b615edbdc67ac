#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/TabBar/TabBarBlockView.h"
#include "VornDocKit/Blocks/TabBar/VornTabBarCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocScrollStrip.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAccessible>
#include <QTest>

#include <cmath>

using namespace VornDocKit;
namespace Grab = Platform::ViewKit::Testing;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

std::vector<VornTabBarItem> fourTabs()
{
    return {{"inbox", "Inbox", std::nullopt, std::nullopt, true},
            {"sent", "Sent", std::nullopt, std::nullopt, false},
            {"search", "Search", std::nullopt, "search", false},
            {"archive", "Archive", "archive", std::nullopt, false}};
}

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
        for (const auto& chip : style.chips) EXPECT_EQ(chip.isActive, c.lit && chip.id == *c.lit) << chip.id.toStdString();
        EXPECT_EQ(style.chips[0].unread, true);
        EXPECT_EQ(style.chips[2].icon, QStringLiteral("search"));
        EXPECT_EQ(style.chips[3].icon, QStringLiteral("archive"));
        EXPECT_EQ(style.chips[1].icon, none);
        EXPECT_EQ(VornTabBarStyle::initialSelection(fourTabs(), c.active), c.initial);
    }
    const VornTabBarStyle empty = VornTabBarStyle::resolve({}, "inbox");
    EXPECT_TRUE(empty.isEmpty);
    EXPECT_TRUE(empty.chips.empty());
    EXPECT_EQ(empty.activeID, none);
    EXPECT_EQ(VornTabBarStyle::initialSelection({}, "inbox"), QString());
    // Every tab sharing the lit id lights.
    const VornTabBarStyle twins = VornTabBarStyle::resolve({{"a", "One"}, {"a", "Two"}, {"b", "Three"}}, "a");
    EXPECT_TRUE(twins.chips[0].isActive && twins.chips[1].isActive && !twins.chips[2].isActive);
}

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
    TabBarBlockView* drawn(const QString& markup)
    {
        drawDocument(markup);
        return renderer->findChild<TabBarBlockView*>(QStringLiteral("vorndoc.tabBar"));
    }
};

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
    EXPECT_EQ(inbox->width(), int(std::ceil(lit.horizontalAdvance("Inbox") + 24)) + 3);
    EXPECT_EQ(sent->width(), int(std::ceil(plain.horizontalAdvance("Sent") + 24)) + 3);
    EXPECT_EQ(sent->height(), int(std::ceil(plain.height() + 12)) + 3);
    EXPECT_EQ(sent->x() - (inbox->x() + inbox->width()), 6) << "chips 6 apart";
    EXPECT_EQ(inbox->y() - bar->strip()->row()->y(), 4) << "strip padding";
    // The dot: 8 points, its centre on the body's top trailing corner moved 3 right and 3 up.
    auto* dot = inbox->findChild<QWidget*>(QStringLiteral("tabBar.unread"));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->geometry(), QRect(inbox->width() - 8, 0, 8, 8));
    EXPECT_EQ(sent->findChild<QWidget*>(QStringLiteral("tabBar.unread")), nullptr);
    // The lit chip's fill is the accent at 0.18 over the ground; the other chips the card colour.
    const QColor accent = VornDocEnvironment::of(bar).vornTheme.accent;
    const QImage picture = bar->grab().toImage();
    const QPoint inside = inbox->mapTo(bar, QPoint(inbox->width() / 2, inbox->height() - 2));
    const QPoint ground = bar->strip()->row()->mapTo(bar, QPoint(bar->width() - 4, inbox->y() + inbox->height() - 2));
    const QColor fill = picture.pixelColor(inside);
    const QColor under = picture.pixelColor(ground);
    EXPECT_NEAR(fill.redF(), under.redF() * 0.82 + accent.redF() * 0.18, 0.01);
    EXPECT_NEAR(fill.blueF(), under.blueF() * 0.82 + accent.blueF() * 0.18, 0.01);
    // A document's strip is a picture: its chips are static texts, the strip and dot are named.
    QAccessibleInterface* chip = QAccessible::queryAccessibleInterface(sent);
    EXPECT_EQ(chip->role(), QAccessible::StaticText);
    EXPECT_EQ(chip->text(QAccessible::Name), QStringLiteral("Sent"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar->strip())->text(QAccessible::Name), QStringLiteral("Tab bar"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dot)->text(QAccessible::Name), QStringLiteral("Unread"));
    QTest::mouseClick(sent, Qt::LeftButton);
    Grab::settleEvents();
    EXPECT_EQ(bar->style().activeID, QStringLiteral("inbox"));
    grabOnSchemeGround(*window, "vorndockit-tab-bar", "document-mail-tabs");

    // No items: no strip and no room.
    TabBarBlockView* empty = drawn(QStringLiteral("::tab-bar[active=inbox]\n::\n"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->height(), 0);
    EXPECT_EQ(empty->strip(), nullptr);
}

TEST(VornTabBarView, AChipWithACallbackHandsItsItemAndTheLightStays)
{
    kitTestApp();
    QWidget window;
    std::vector<VornTabBarItem> heard;
    auto* bar = new VornTabBar({fourTabs(), "inbox", [&](const VornTabBarItem& item) { heard.push_back(item); }}, &window);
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
    EXPECT_EQ(Catalog::tabBarKnobCode(knobs({})), HOST_CODE(VornTabBar({.items = VornBlockCatalog::corpusTabBarItems(), .active = ""})));
    EXPECT_EQ(Catalog::tabBarKnobProps(knobs({})).active, QString());
    EXPECT_FALSE(Catalog::tabBarKnobProps(knobs({})).onSelect);
    (void)items;
}

TEST(TabBarCatalog, PicturesOfEveryExampleAndState)
{
    kitTestApp();
    grabGalleryStates(Catalog::tabBar(), Catalog::tabBarExampleWidth, false);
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

} // namespace
