/*
 * Exercises the filter bar from its plain style values up to the drawn widget and its catalogue
 * entry. Fields, target and chosen options resolve into a style of pills, captions and footnote
 * text, and a separate calculation wraps the pills into rows. The document tests draw markup, open
 * a pill's menu, trigger an option and read the result back from the bar's style. Events have to
 * be settled after each click or choice, before menus, captions or callbacks are examined. Bars
 * built directly in a window cover the selection callback, a field without options and a very long
 * menu.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/FilterBar/FilterBarBlockView.h"
#include "VornDocKit/Blocks/FilterBar/VornFilterBarCatalog.h"
#include "VornDocKit/Blocks/FilterBar/VornFilterBarFlow.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <limits>

using namespace VornDocKit;
namespace Grab = Platform::ViewKit::Testing;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

const VornFilterField status{"Status", "status", {"All", "To Do", "Done"}};
const VornFilterField assignee{"Assignee", "assignee", {"Me", "Anyone"}};

TEST(FilterBarStyle, PillsChoicesAndTheFootnote)
{
    const std::optional<QString> none;
    const struct {
        std::vector<VornFilterField> fields;
        std::optional<QString> target;
        // Maps a field's index to the option text chosen for it. An entry counts only if the index
        // exists and the text exactly equals one of that field's options. In the fifth case
        // "Later" and index 7 are dropped, so three entries give a count of 1; "to do" fails on
        // letter case.
        QMap<int, QString> chosen;
        QStringList captions;
        int chosenCount;
        // The target is trimmed before use, so " tasks\n" gives "target: tasks", while a target of
        // nothing but white space counts as none.
        std::optional<QString> detail;
    } cases[] = {
        {{status, assignee}, "tasks", {}, {"Status", "Assignee"}, 0, "target: tasks"},
        {{status}, "tasks", {}, {"Status"}, 0, "target: tasks"},
        {{status, assignee}, "  \t", {}, {"Status", "Assignee"}, 0, none},
        {{status, assignee}, none, {{0, "To Do"}}, {"Status: To Do", "Assignee"}, 1, none},
        {{status, assignee}, " tasks\n", {{0, "Later"}, {1, "Me"}, {7, "All"}}, {"Status", "Assignee: Me"}, 1, "target: tasks"},
        {{status}, "tasks", {{0, "to do"}}, {"Status"}, 0, "target: tasks"},
        {{}, "tasks", {}, {}, 0, "target: tasks"},
    };
    for (const auto& c : cases) {
        const VornFilterBarStyle style = VornFilterBarStyle::resolve(c.fields, c.target, c.chosen, false);
        QStringList captions;
        for (const auto& pill : style.pills) captions << pill.caption;
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(style.chosenCount, c.chosenCount);
        EXPECT_EQ(style.targetDetail, c.detail);
        EXPECT_EQ(style.target.has_value(), c.detail.has_value());
        EXPECT_EQ(style.isEmpty, c.fields.empty());
        EXPECT_FALSE(style.isWired);
    }
    // Two fields may carry the same name, so the position is part of the id and keeps the pills
    // apart.
    const VornFilterBarStyle twins =
        VornFilterBarStyle::resolve({{"Region", "region", {"EU"}}, {"Region", "region", {}}}, none, {}, true);
    EXPECT_EQ(twins.pills[0].id, QStringLiteral("region#0"));
    EXPECT_EQ(twins.pills[1].id, QStringLiteral("region#1"));
    EXPECT_FALSE(twins.pills[1].hasOptions);
    EXPECT_TRUE(twins.isWired);
    // Derived names are in lower case, lose punctuation at both ends and keep letters outside
    // ASCII. Each inner space becomes its own underscore, so two spaces give two, and a label of
    // underscores alone gives an empty name.
    const struct { const char* label; const char* name; } names[] = {
        {"Due date", "due_date"}, {"--Status--", "status"}, {"Ünïcode Straße", "ünïcode_straße"}, {"a  b", "a__b"}, {"", ""}, {"___", ""}};
    for (const auto& n : names) EXPECT_EQ(VornFilterField::derivedName(QString::fromUtf8(n.label)), QString::fromUtf8(n.name)) << n.label;
}

TEST(FilterBarStyle, WrapAndRowWidth)
{
    using Rows = std::vector<std::vector<int>>;
    const qreal inf = std::numeric_limits<qreal>::infinity();
    const struct {
        std::vector<qreal> widths;
        // A limit that isn't a positive finite number means no limit, and all parts share one row.
        // NaN deserves its own case because every ordering comparison with it is false.
        qreal max;
        Rows rows;
    } cases[] = {
        {{100, 100, 100}, 306, {{0, 1}, {2}}},      // 100+6+100+6+100 = 312 > 306
        {{100, 100, 100}, 312, {{0, 1, 2}}},        // equal still fits
        {{100, 100, 100}, 311, {{0, 1}, {2}}},
        {{50, 500, 50}, 200, {{0}, {1}, {2}}},       // a wide part alone on its row
        {{100, 100}, 0, {{0, 1}}},                   // unbounded
        {{100, 100}, -5, {{0, 1}}},
        {{100, 100}, inf, {{0, 1}}},
        {{100, 100}, std::numeric_limits<qreal>::quiet_NaN(), {{0, 1}}},
        {{}, 300, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(VornFilterBarStyle::wrap(c.widths, c.max, 6), c.rows) << c.max;
    // The gaps lie between parts only: 10 + 6 + 20 + 6 + 30 = 72.
    EXPECT_EQ(VornFilterBarStyle::rowWidth({0, 1, 2}, {10, 20, 30}, 6), 72);
    // The unknown part adds no width, but its gap still counts: 10 + 6 + 0 = 16.
    EXPECT_EQ(VornFilterBarStyle::rowWidth({0, 9}, {10, 20}, 6), 16) << "an index past the widths counts 0";
    EXPECT_EQ(VornFilterBarStyle::rowWidth({}, {10}, 6), 0);
}

class FilterBarDocument : public KitDocumentWindow {
protected:
    FilterBarDocument() : KitDocumentWindow(460, 300) {}
    // Gives null when the document holds no filter bar, so callers check the result before using
    // it.
    FilterBarBlockView* drawn(const QString& markup)
    {
        drawDocument(markup);
        return renderer->findChild<FilterBarBlockView*>(QStringLiteral("vorndoc.filterBar"));
    }
    // Picks an option the way a user would, by opening the menu with a click. The row counts from
    // 0 and must exist in the menu. The return type has to be void for ASSERT_NE to be usable
    // here.
    static void choose(QWidget* pill, int row)
    {
        // The menu must open without blocking. If it ran its own event loop, this click wouldn't
        // return until the menu was closed, and the trigger below would come too late.
        QTest::mouseClick(pill, Qt::LeftButton);
        Grab::settleEvents();
        // Triggering an action may destroy the menu. The guarded pointer then becomes null, and
        // the close below is skipped.
        QPointer<QMenu> menu = pill->findChild<QMenu*>(QStringLiteral("filterBar.menu"));
        ASSERT_NE(menu, nullptr);
        menu->actions().at(row)->trigger();
        if (menu) menu->close();
        Grab::settleEvents();
    }
};

// The labels are chosen together with the 460 point width: the five pills must not fit on one row.
const char* fiveFields = "::filter-bar[target=tasks]\n- Status (select: All | To Do | Done)\n- Assignee (select: Me | Anyone)\n"
                         "- Priority (select: High | Normal | Low)\n- Milestone (select: 0.21.0 | 0.22.0)\n"
                         "- Updated (select: Today | This week | Any time)\n::\n";

TEST_F(FilterBarDocument, FivePillsWrapAt460AndAChoiceIsRecorded)
{
    FilterBarBlockView* bar = drawn(QString::fromUtf8(fiveFields));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->props().fields.size(), 5u);
    // The markup gives only the label "Status"; the name is derived from it.
    EXPECT_EQ(bar->props().fields[0].name, QStringLiteral("status"));
    EXPECT_EQ(bar->width(), 460);
    // Rows as tall as the tallest pill (at least 28 points), 6 apart, 4 below the bar's top.
    const int line = std::max(28, bar->pill(0)->height());
    // Collects one top per row. Pills are visited in order and those on a row share the same y, so
    // a new value marks the start of the next row.
    std::vector<int> tops;
    for (int i = 0; i < 5; ++i)
        if (tops.empty() || tops.back() != bar->pill(i)->y()) tops.push_back(bar->pill(i)->y());
    ASSERT_GE(tops.size(), 2u) << "wrapped";
    // A pill lower than its row is centred in it. With a pill height of 26 the row is 28, and the
    // top is 4 + 1 = 5.
    EXPECT_EQ(tops[0], 4 + (line - bar->pill(0)->height()) / 2);
    EXPECT_EQ(tops[1] - tops[0], line + 6);
    // The height is the rows, the gaps between them, and 4 above and below. Two rows of 28 give 56
    // + 6 + 8 = 70.
    EXPECT_EQ(bar->flow()->height(), int(tops.size()) * line + (int(tops.size()) - 1) * 6 + 8);
    // For an integer rectangle, right() is x + width - 1, so one more is subtracted to get the
    // true gap. The same holds for bottom() in the footnote check.
    EXPECT_EQ(bar->pill(1)->x() - bar->pill(0)->geometry().right() - 1, 6);
    const QFontMetricsF metrics(textStyleFont(TextStyle::subheadline, QFont::Medium));
    // Text measures are fractional, and rounding up keeps the pill from being narrower or lower
    // than its contents need.
    EXPECT_EQ(bar->pill(0)->size(), QSize(int(std::ceil(metrics.horizontalAdvance("Status") + 24 + 4 + 10)),
                                          int(std::ceil(metrics.height() + 12))));
    ASSERT_NE(bar->footnote(), nullptr);
    EXPECT_EQ(bar->footnote()->y() - bar->flow()->geometry().bottom() - 1, 6);
    // Accessibility: the bar, and each pill's label and hint.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Name), QStringLiteral("Filter bar"));
    QAccessibleInterface* pill = QAccessible::queryAccessibleInterface(bar->pill(0));
    EXPECT_EQ(pill->text(QAccessible::Name), QStringLiteral("Status"));
    EXPECT_EQ(pill->text(QAccessible::Description), QStringLiteral("Filters filter bar by Status"));
    grabOnSchemeGround(*window, "vorndockit-filter-bar", "document-five-fields");

    // Row 1 is "To Do", as "All" is row 0.
    choose(bar->pill(0), 1);
    EXPECT_EQ(bar->style().pills[0].caption, QStringLiteral("Status: To Do"));
    EXPECT_EQ(bar->style().chosenCount, 1);
    // The chosen pill: the accent at 0.16 on the ground.
    const QColor accent = VornDocEnvironment::of(bar).vornTheme.accent;
    QImage picture(bar->pill(0)->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // Drawing the children without the window background leaves the pill's fill alone on the
    // transparent picture, so its alpha can be read directly.
    bar->pill(0)->render(&picture, {}, {}, QWidget::DrawChildren);
    // The sample is taken near the top edge at mid-width, clear of the caption and of the pill's
    // ends.
    const QColor fill = picture.pixelColor(picture.width() / 2, 2);
    EXPECT_NEAR(fill.alphaF(), 0.16, 0.01);
    // The picture stores colours multiplied by alpha. At 0.16 a channel has only about 41 steps,
    // so half a step is an error of about 0.012, which the tolerance of 0.02 allows for.
    EXPECT_NEAR(fill.redF(), accent.redF(), 0.02);
    EXPECT_NEAR(fill.blueF(), accent.blueF(), 0.02);
    grabOnSchemeGround(*window, "vorndockit-filter-bar", "document-chosen");
    // The same document again keeps the choice; new fields clear it.
    drawDocument(QString::fromUtf8(fiveFields));
    // The bar is looked up again after each draw, since the earlier pointer may no longer belong
    // to the current view.
    bar = renderer->findChild<FilterBarBlockView*>(QStringLiteral("vorndoc.filterBar"));
    EXPECT_EQ(bar->style().chosenCount, 1);
    // The extra option goes to Priority, yet the choice made on Status is lost too: a change in
    // one field clears the choices of the whole bar.
    drawDocument(QString::fromUtf8(fiveFields).replace("Low)", "Low | None)"));
    bar = renderer->findChild<FilterBarBlockView*>(QStringLiteral("vorndoc.filterBar"));
    EXPECT_EQ(bar->style().chosenCount, 0);
    EXPECT_EQ(bar->style().pills[0].caption, QStringLiteral("Status"));
}

TEST_F(FilterBarDocument, NoFieldsDrawThePlacard)
{
    FilterBarBlockView* bar = drawn(QStringLiteral("::filter-bar[target=tasks]\n::\n"));
    ASSERT_NE(bar, nullptr);
    auto* placard = static_cast<VornDocChromeEmptyState*>(bar->placard());
    ASSERT_NE(placard, nullptr);
    EXPECT_EQ(placard->label(), QStringLiteral("Filter bar"));
    EXPECT_EQ(placard->detail(), QStringLiteral("target: tasks"));
    // The placard already carries the target in its detail line, so there is no separate footnote
    // to repeat it.
    EXPECT_EQ(bar->footnote(), nullptr);
    grabOnSchemeGround(*window, "vorndockit-filter-bar", "document-no-fields");
}

TEST(VornFilterBarView, AWiredBarHandsTheWholeFieldOnceAndAnInertPillHasNoMenu)
{
    // Qt requires the application object to exist before the first widget is constructed.
    kitTestApp();
    QWidget window;
    std::vector<VornFilterSelection> heard;
    auto* bar = new VornFilterBar({{status, {"Owner", "owner", {}}}, "tasks", [&](const VornFilterSelection& s) { heard.push_back(s); }},
                                  &window);
    window.resize(460, 200);
    // No layout manages the bar, so its size is set by hand; the window owns it and deletes it.
    bar->resize(460, 120);
    window.show();
    Grab::settleEvents();
    bar->choose(0, "To Do");
    // There is no field 5, so this call must be ignored without reaching the callback, which
    // leaves exactly one selection heard.
    bar->choose(5, "Nope");
    Grab::settleEvents();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (VornFilterSelection{status, "To Do"}));
    QTest::mouseClick(bar->pill(1), Qt::LeftButton);
    Grab::settleEvents();
    // A field without options gets no menu at all, not an empty one, and its accessible hint
    // explains why.
    EXPECT_EQ(bar->pill(1)->findChild<QMenu*>(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(bar->pill(1))->text(QAccessible::Description),
              QStringLiteral("No options were authored for this field"));
}

TEST(VornFilterBarView, TenThousandOptionsOpenInBoundedTime)
{
    kitTestApp();
    VornFilterField many{"Tag", "tag", {}};
    for (int i = 0; i < 10000; ++i) many.options.push_back(QStringLiteral("Tag %1").arg(i));
    QElapsedTimer timer;
    // The timer starts before the bar is built, so the bound covers construction, opening the menu
    // and the choice.
    timer.start();
    QWidget window;
    auto* bar = new VornFilterBar({{many}, std::nullopt, {}}, &window);
    window.show();
    Grab::settleEvents();
    QTest::mouseClick(bar->pill(0), Qt::LeftButton);
    Grab::settleEvents();
    auto* menu = bar->pill(0)->findChild<QMenu*>(QStringLiteral("filterBar.menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 10000);
    menu->actions().last()->trigger();
    menu->close();
    Grab::settleEvents();
    // The options are numbered from 0, so the last of the ten thousand is 9999.
    EXPECT_EQ(bar->style().pills[0].caption, QStringLiteral("Tag: Tag 9999"));
    // A minute is a loose limit: it lets slow machines pass and fails only when the time grows out
    // of hand.
    EXPECT_LT(timer.elapsed(), 60000);
}

TEST(FilterBarCatalog, EntryStatesKnobsAndCode)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::filterBar();
    EXPECT_EQ(entry.block, QStringLiteral("filter-bar"));
    EXPECT_EQ(entry.tier, VornBlockTier::chrome);
    EXPECT_EQ(entry.glyph, QStringLiteral("filter"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornFilterBar({.fields = VornBlockCatalog::corpusFilterFields(), .targetSelector = "tasks"})));
    EXPECT_EQ(entry.vornUsage,
              QStringLiteral("::filter-bar[target=tasks]\n- Status (select: All | To Do | Done)\n- Assignee (select: Me | Anyone)\n::"));
    ASSERT_EQ(entry.examples.size(), 4);
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornFilterBar({.targetSelector = "tasks"})));
    ASSERT_EQ(entry.states.size(), 7);
    // One row for each state, in the catalogue's order. Names and option counts are listed for all
    // pills, the caption for the first one only, and a dash stands for a value that is absent.
    const QStringList rows[] = {
        {"pills=2", "names=status · assignee", "options=3 · 2", "withOptions=2", "chosen=0", "caption=Status", "target=tasks",
         "targetDetail=target: tasks", "isEmpty=false", "isWired=false"},
        {"pills=1", "names=status", "options=3", "withOptions=1", "chosen=0", "caption=Status", "target=tasks",
         "targetDetail=target: tasks", "isEmpty=false", "isWired=false"},
        {"pills=5", "names=status · assignee · priority · milestone · updated", "options=3 · 2 · 3 · 2 · 3", "withOptions=5",
         "chosen=0", "caption=Status", "target=tasks", "targetDetail=target: tasks", "isEmpty=false", "isWired=false"},
        {"pills=2", "names=status · assignee", "options=3 · 2", "withOptions=2", "chosen=0", "caption=Status", "target=—",
         "targetDetail=—", "isEmpty=false", "isWired=false"},
        {"pills=0", "names=—", "options=—", "withOptions=0", "chosen=0", "caption=—", "target=tasks", "targetDetail=target: tasks",
         "isEmpty=true", "isWired=false"},
        {"pills=1", "names=status", "options=0", "withOptions=0", "chosen=0", "caption=Status", "target=tasks",
         "targetDetail=target: tasks", "isEmpty=false", "isWired=false"},
        {"pills=2", "names=status · assignee", "options=3 · 2", "withOptions=2", "chosen=0", "caption=Status", "target=tasks",
         "targetDetail=target: tasks", "isEmpty=false", "isWired=true"},
    };
    for (int i = 0; i < 7; ++i) EXPECT_EQ(galleryValueLines(entry.states[i].values), rows[i]) << entry.states[i].name.toStdString();
    EXPECT_EQ(entry.metrics.size(), 10);
    EXPECT_EQ(entry.metrics.last().unit, QStringLiteral("alpha"));
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // Knobs left out count as off, so with no fields chosen the printed call has no arguments.
    EXPECT_EQ(Catalog::filterBarKnobCode(knobs({}, {{"fields", "none"}})), HOST_CODE(VornFilterBar()));
    EXPECT_EQ(Catalog::filterBarKnobCode(knobs({{"target", true}, {"selectable", true}}, {{"fields", "five"}})),
              HOST_CODE(VornFilterBar({.fields = VornBlockCatalog::wrappingFilterFields(), .targetSelector = "tasks", .onSelect = [](const auto&) {}})));
    // Without a parent widget, the unique_ptr is the sole owner here.
    std::unique_ptr<QWidget> live(entry.knobs->view(knobs({{"target", true}}, {{"fields", "none"}}), nullptr));
    EXPECT_NE(static_cast<VornFilterBar*>(live.get())->placard(), nullptr);
}

TEST(FilterBarCatalog, PicturesOfEveryState)
{
    kitTestApp();
    // The width is the catalogue's own, so the pictures follow it if that value changes.
    grabGalleryStates(Catalog::filterBar(), Catalog::filterBarExampleWidth, false);
}

} // namespace
