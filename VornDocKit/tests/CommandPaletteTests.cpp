/*
 * Checks a command palette from its plain logic up to real widgets. The style tests feed items, a
 * query and a presentation to static functions and compare the groups, counts and wording that
 * come out. The document and view tests then drive a palette by mouse, keyboard and accessibility
 * calls, settling events before reading the result back. A chosen command either posts a route
 * through one shared navigator or reaches a callback given in the props. The last test holds the
 * gallery entry's states, knobs and printed calls to the same rules.
 */
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/CommandPalette/CommandPaletteBlockView.h"
#include "VornDocKit/Blocks/CommandPalette/VornCommandPaletteCatalog.h"
#include "VornDocKit/Blocks/CommandPalette/VornCommandPaletteStyle.h"
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
using PaletteStyle = VornCommandPaletteStyle;
using Presentation = VornCommandPaletteStyle::Presentation;

namespace {

// New document and New folder under Create, Open settings under no group, authored last.
QList<VornCommandItem> sampleCommands()
{
    // The second group name is padded on purpose: the two commands share a group only because
    // names are trimmed. The ids count up from zero in authored order.
    return {{"0", "New document", QStringLiteral("Start an empty doc"), PaletteStyle::descriptor("invoke", "new_doc"), QStringLiteral("doc"),
             QStringLiteral("Create")},
            {"1", "New folder", std::nullopt, PaletteStyle::descriptor("invoke", "new_folder"), std::nullopt, QStringLiteral(" Create ")},
            {"2", "Open settings", std::nullopt, PaletteStyle::descriptor("navigate", "/settings"), QStringLiteral("gear"), std::nullopt}};
}

// Flattens groups to one list, a bracketed name followed by its labels, so one comparison covers
// group order, item order and membership. The group without a name shows as [-].
QStringList labels(const QList<VornCommandGroup>& groups)
{
    QStringList out;
    for (const VornCommandGroup& group : groups) {
        out << QStringLiteral("[%1]").arg(group.name.value_or(QStringLiteral("-")));
        for (const VornCommandItem& item : group.items) out << item.label;
    }
    return out;
}

TEST(CommandPaletteStyle, SearchGroupingAndSummary)
{
    // The query is trimmed and lower-cased first, so "  NEW " searches for "new" and the placard
    // for "ZZZ" quotes "zzz". A query of blanks counts as none: the full list shows and isFiltered
    // stays false. "empty doc" is found through a description.
    const struct {
        const char* query;
        QStringList groups;
        qsizetype matches;
        bool filtered;
        std::optional<QString> empty;
    } cases[] = {
        {"", {"[-]", "Open settings", "[Create]", "New document", "New folder"}, 3, false, std::nullopt},
        {"  NEW ", {"[Create]", "New document", "New folder"}, 2, true, std::nullopt},
        {"ZZZ", {}, 0, true, QStringLiteral("No command matches \"zzz\"")},
        {" \t ", {"[-]", "Open settings", "[Create]", "New document", "New folder"}, 3, false, std::nullopt},
        {"empty doc", {"[Create]", "New document"}, 1, true, std::nullopt},
        // Only the label and the description are searched.
        {"new_doc", {}, 0, true, QStringLiteral("No command matches \"new_doc\"")},
        {"gear", {}, 0, true, QStringLiteral("No command matches \"gear\"")},
        {"create", {}, 0, true, QStringLiteral("No command matches \"create\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const PaletteStyle style = PaletteStyle::resolve(sampleCommands(), std::nullopt, QString::fromUtf8(c.query), Presentation::sheet, false);
        EXPECT_EQ(labels(style.groups), c.groups);
        EXPECT_EQ(style.matchCount, c.matches);
        EXPECT_EQ(style.hasMatches, c.matches > 0);
        EXPECT_EQ(style.isFiltered, c.filtered);
        EXPECT_EQ(style.emptyDetail, c.empty);
        // The label counts matches against all items, not against what is drawn: "new" reads as 2
        // of 3.
        EXPECT_EQ(style.accessibilityLabel, QStringLiteral("Commands. %1 of 3").arg(c.matches));
    }
    const PaletteStyle all = PaletteStyle::resolve(sampleCommands(), std::nullopt, {}, Presentation::sheet, false);
    // Only named groups are listed here; commands without one are counted separately. The unnamed
    // group still takes a place in groups, which puts Create at index 1.
    EXPECT_EQ(all.groupNames, QStringList{"Create"});
    EXPECT_EQ(all.ungroupedCount, 1);
    EXPECT_EQ(all.groups[1].name, QStringLiteral("Create"));
    EXPECT_EQ(all.chipLabel, QStringLiteral("Commands"));

    // Having no items outranks having no match: despite the query the placard says nothing was
    // authored, not that "new" was not found.
    const PaletteStyle none = PaletteStyle::resolve({}, std::nullopt, QStringLiteral("new"), Presentation::sheet, false);
    EXPECT_EQ(none.itemCount, 0);
    EXPECT_TRUE(none.groups.isEmpty());
    EXPECT_FALSE(none.hasItems);
    EXPECT_EQ(none.emptyDetail, QStringLiteral("No commands authored"));
    EXPECT_EQ(none.accessibilityLabel, QStringLiteral("Commands. 0 of 0"));
}

// Matching is the lower-cased text holding the lower-cased query, whether the texts are plain ASCII
// (searched as they stand) or not (lower-cased whole).
TEST(CommandPaletteStyle, MatchesAsLowerCasedTextHoldsTheQuery)
{
    const struct {
        const char* label;
        const char* description;
        const char* query;
        bool matches;
    } cases[] = {
        {"Open Settings", nullptr, "SETTINGS", true},
        {"Open", "Workspace PREFERENCES", "prefer", true},
        {"Open", nullptr, "open now", false},
        {"a[b", nullptr, "{", false},       // '[' is not an upper-case letter
        {"A@Z", nullptr, "a@z", true},
        {"ÉCRIRE un mot", nullptr, "écr", true},
        {"Kelvin", nullptr, "\u212A", true},  // the Kelvin sign lower-cases to k
        {"İstanbul", nullptr, "i\u0307s", true},
        {"Straße", nullptr, "STRASSE", false},
        {"Plain", "naïve", "ÏV", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const QList<VornCommandItem> items{{"0", QString::fromUtf8(c.label),
                                            c.description ? std::optional(QString::fromUtf8(c.description)) : std::nullopt, std::nullopt,
                                            std::nullopt, std::nullopt}};
        // The result is the list of items kept, so with one item its size is the yes or no.
        EXPECT_EQ(PaletteStyle::matches(items, QString::fromUtf8(c.query)).size(), c.matches ? 1 : 0);
    }
}

TEST(CommandPaletteStyle, GroupsKeepAuthoredNamesAndCase)
{
    // Names are trimmed but keep their case: "Create  " joins "Create", while "create" is a group
    // of its own. A name of blanks counts as no name.
    const QList<VornCommandItem> items{{"0", "a", {}, {}, {}, QStringLiteral("Create")}, {"1", "b", {}, {}, {}, QStringLiteral("create")},
                                       {"2", "c", {}, {}, {}, QStringLiteral("  ")},     {"3", "d", {}, {}, {}, QStringLiteral("Create  ")},
                                       {"4", "e", {}, {}, {}, std::nullopt}};
    // The unnamed group comes first although its items were authored third and fifth. Named groups
    // follow in order of first appearance, and items keep their authored order within each.
    EXPECT_EQ(labels(PaletteStyle::groupsOf(items)), (QStringList{"[-]", "c", "e", "[Create]", "a", "d", "[create]", "b"}));
    EXPECT_TRUE(PaletteStyle::groupsOf({}).isEmpty());
}

TEST(CommandPaletteStyle, TriggerRowsHintsAndPresentationWords)
{
    // A trigger of blanks is treated as absent, so no tag is drawn for it; other text is trimmed
    // before it is shown.
    EXPECT_EQ(PaletteStyle::resolve({}, QStringLiteral("   "), {}, Presentation::sheet, false).showsTrigger, false);
    const PaletteStyle tagged = PaletteStyle::resolve({}, QStringLiteral(" cmd+/ "), {}, Presentation::sheet, false);
    EXPECT_EQ(tagged.trigger, QStringLiteral("cmd+/"));
    EXPECT_TRUE(tagged.showsTrigger);

    // Sheet rows can be chosen even with no host wired, since choosing also closes the sheet.
    // Inline rows react only when a host listens, and only the inline form draws the list in
    // place.
    const struct {
        Presentation presentation;
        bool wired;
        bool interactive;
        bool list;
    } rows[] = {{Presentation::sheet, false, true, false}, {Presentation::inlined, false, false, true}, {Presentation::inlined, true, true, true}};
    for (const auto& r : rows) {
        const PaletteStyle style = PaletteStyle::resolve(sampleCommands(), std::nullopt, {}, r.presentation, r.wired);
        EXPECT_EQ(style.rowsAreInteractive, r.interactive);
        EXPECT_EQ(style.drawsList, r.list);
        EXPECT_EQ(style.isWired, r.wired);
    }

    // The hint takes the first non-empty source in order: the action, then the description, then a
    // general phrase. An empty string is passed over just like a missing one.
    const struct {
        std::optional<QString> action, description;
        const char* hint;
    } hints[] = {{PaletteStyle::descriptor("invoke", "new_doc"), QStringLiteral("ignored"), "Runs invoke · new_doc"},
                 {QString(""), QStringLiteral("Start an empty doc"), "Start an empty doc"},
                 {std::nullopt, QString(""), "Runs this command"},
                 {std::nullopt, std::nullopt, "Runs this command"}};
    for (const auto& h : hints)
        EXPECT_EQ(PaletteStyle::hint({"0", "x", h.description, h.action, {}, {}}), QString::fromUtf8(h.hint));

    // Authored words are read leniently: blanks and case are ignored, "list" and "page" mean
    // inline too, and an unknown, empty or missing word falls back to the sheet.
    const struct {
        std::optional<QString> word;
        Presentation presentation;
    } words[] = {{QStringLiteral(" List "), Presentation::inlined}, {QStringLiteral("PAGE"), Presentation::inlined},
                 {QStringLiteral("inline"), Presentation::inlined}, {QStringLiteral("modal"), Presentation::sheet},
                 {QString(""), Presentation::sheet},                {std::nullopt, Presentation::sheet}};
    for (const auto& w : words) EXPECT_EQ(PaletteStyle::presentationFrom(w.word), w.presentation) << w.word.value_or("(none)").toStdString();
    // Unlike presentationFrom, this lookup takes the exact raw value and returns nothing for any
    // other spelling, here because of one capital letter.
    EXPECT_EQ(PaletteStyle::presentationNamed(QStringLiteral("Inline")), std::nullopt);
    EXPECT_EQ(PaletteStyle::presentationNamed(QStringLiteral("inline")), Presentation::inlined);
    EXPECT_EQ(PaletteStyle::rawValue(Presentation::sheet), QStringLiteral("sheet"));
}

class PaletteDocument : public KitDocumentWindow {
protected:
    PaletteDocument() : KitDocumentWindow(520, 400) {}
};

// Reads the name a screen reader would get. The interface is used at once, so the widget must be a
// live one that Qt can describe.
QString readName(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); }

// The titles of the open sheet's command rows, in order.
QStringList sheetTitles(const VornCommandPalette& palette)
{
    // Group heads are not among commandRows(), so the titles are commands alone and can be
    // compared with the filtered result directly.
    QStringList titles;
    for (const QModelIndex& row : palette.sheetList()->commandRows()) titles << palette.sheetList()->commandAt(row)->label;
    return titles;
}

// Rows of an item view are not widgets, so the click goes to the viewport at the middle of the
// row's rectangle. A title that is not listed clicks nothing, which is why callers first assert
// that it is there.
void clickSheetRow(const VornCommandPalette& palette, const QString& title)
{
    VornCommandPaletteSheetList* list = palette.sheetList();
    for (const QModelIndex& row : list->commandRows())
        if (list->commandAt(row)->label == title) QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
}

// The block draws only the chip; the sheet lists the commands grouped, narrows as one types, and a chosen
// command posts its route when its action is one and nothing otherwise.
TEST_F(PaletteDocument, TheChipOpensASearchableSheetWhoseRoutesNavigate)
{
    // Only "/settings" is a route among the three actions; the other two are names that no
    // navigation follows from.
    drawDocument(QStringLiteral("::command-palette[trigger=\"Ctrl+K\"]\n"
                                "- \"New document\" description=\"Start a *blank* doc\" action=\"new_doc\" icon=\"file-text\" group=\"Create\"\n"
                                "- \"New folder\" description=\"Group documents\" action=\"new_folder\" icon=\"folder\" group=\"Create\"\n"
                                "- \"Open settings\" description=\"Workspace preferences\" action=\"/settings\" icon=\"settings\"\n::\n"));
    auto* palette = window->findChild<CommandPaletteBlockView*>();
    ASSERT_NE(palette, nullptr);
    // In sheet form there is no inline list; the commands appear once the chip has been clicked.
    EXPECT_EQ(palette->list(), nullptr);
    EXPECT_EQ(palette->chip()->findChild<QLabel*>(QStringLiteral("palette.chip.caption"))->text(), QStringLiteral("Commands"));
    ASSERT_NE(palette->chip()->findChild<QWidget*>(QStringLiteral("palette.tag")), nullptr);
    QAccessibleInterface* chip = QAccessible::queryAccessibleInterface(palette->chip());
    EXPECT_EQ(chip->role(), QAccessible::Button);
    // The chip's name says what pressing it does, and the match summary goes into the description
    // instead.
    EXPECT_EQ(chip->text(QAccessible::Name), QStringLiteral("Open command palette"));
    EXPECT_EQ(chip->text(QAccessible::Description), QStringLiteral("Commands. 3 of 3"));

    QTest::mouseClick(palette->chip(), Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_TRUE(palette->isPresented());
    ASSERT_NE(palette->sheet(), nullptr);
    EXPECT_TRUE(palette->sheet()->isVisible());
    EXPECT_GE(palette->sheet()->width(), 480);
    EXPECT_GE(palette->sheet()->height(), 360);
    EXPECT_EQ(palette->searchField()->placeholderText(), QStringLiteral("Type a command…"));
    EXPECT_EQ(sheetTitles(*palette), (QStringList{"Open settings", "New document", "New folder"}));
    // Rows read as buttons named by their command, the group's head as text; a reader's press chooses.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(palette->sheetList());
    // Three commands plus the head of the Create group. The ungrouped command comes first, so the
    // head is child 1 and the new-document row child 2.
    ASSERT_EQ(list->childCount(), 4);
    EXPECT_EQ(list->child(0)->role(), QAccessible::Button);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("Open settings"));
    // A document action reads as "invoke" even when its target is a route.
    EXPECT_EQ(list->child(0)->text(QAccessible::Description), QStringLiteral("Runs invoke · /settings"));
    EXPECT_EQ(list->child(1)->role(), QAccessible::StaticText);
    EXPECT_EQ(list->child(1)->text(QAccessible::Name), QStringLiteral("Create"));
    // Looking a child up and asking for its index must agree, as assistive tools go both ways.
    EXPECT_EQ(list->indexOfChild(list->child(2)), 2);
    EXPECT_EQ(list->child(2)->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // A head offers no action interface at all, so a reader cannot press it.
    EXPECT_EQ(list->child(1)->actionInterface(), nullptr);
    grabOnSchemeGround(*palette->sheet(), "vorndockit-command-palette", "document-sheet-open");

    QTest::keyClicks(palette->searchField(), QStringLiteral("zzz"));
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_TRUE(sheetTitles(*palette).isEmpty());
    // The chip's summary follows the text typed in the sheet while the sheet is still open.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(palette->chip())->text(QAccessible::Description), QStringLiteral("Commands. 0 of 3"));
    // keyClicks adds to what the field holds; without clearing it the query would become "zzznew".
    palette->searchField()->clear();
    QTest::keyClicks(palette->searchField(), QStringLiteral("new"));
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(sheetTitles(*palette), (QStringList{"New document", "New folder"}));

    // The spy hears signals from this point on and is never cleared, so the route counts below add
    // up over the remaining steps: 0, 1, 2, 3.
    QSignalSpy routes(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    clickSheetRow(*palette, QStringLiteral("New document"));
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_FALSE(palette->isPresented());
    // Closing hides the sheet but keeps the object, so it can still be asked about afterwards.
    EXPECT_FALSE(palette->sheet()->isVisible());
    // The action "new_doc" is no route: the command closes the sheet like any other, but nothing
    // is posted.
    EXPECT_TRUE(routes.isEmpty());
    // The typed text stays for the next opening.
    QTest::mouseClick(palette->chip(), Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(palette->searchField()->text(), QStringLiteral("new"));
    // The "new" left over from before must go first, as an added "s" would search for "news" and
    // find nothing.
    palette->searchField()->clear();
    QTest::keyClick(palette->searchField(), Qt::Key_S);
    Platform::ViewKit::Testing::settleEvents();
    // A single "s" also occurs in the descriptions of the other two commands, so the test asks
    // whether the title is among the rows, not whether it stands alone.
    ASSERT_TRUE(sheetTitles(*palette).contains(QStringLiteral("Open settings")));
    clickSheetRow(*palette, QStringLiteral("Open settings"));
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(routes.size(), 1);
    // First signal, first argument: the navigator is handed the bare route, without the verb.
    EXPECT_EQ(routes[0][0].toString(), QStringLiteral("/settings"));
    EXPECT_FALSE(palette->isPresented());

    // A screen reader's press on a row chooses it as a click does.
    QTest::mouseClick(palette->chip(), Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(palette->sheetList());
    // The query "s" is still in place, so the row is listed. Its index depends on the heads and
    // the filter, so it is found by name.
    for (int at = 0; at < rows->childCount(); ++at)
        if (rows->child(at)->text(QAccessible::Name) == QStringLiteral("Open settings"))
            rows->child(at)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(routes.size(), 2);
    EXPECT_FALSE(palette->isPresented());
    // So does Return on the current row.
    QTest::mouseClick(palette->chip(), Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    VornCommandPaletteSheetList* sheetList = palette->sheetList();
    for (const QModelIndex& row : sheetList->commandRows())
        if (sheetList->commandAt(row)->label == QStringLiteral("Open settings")) sheetList->setCurrentIndex(row);
    // The key goes to the list, not the search field, and acts on the current row, which therefore
    // has to be set first.
    QTest::keyClick(sheetList, Qt::Key_Return);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(routes.size(), 3);
    EXPECT_FALSE(palette->isPresented());

    QTest::mouseClick(palette->chip(), Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    QTest::mouseClick(palette->sheet()->findChild<QPushButton*>(QStringLiteral("palette.sheet.close")), Qt::LeftButton);
    // Checked without settling events: the close button must end the presented state within the
    // click itself. It chooses nothing, so the route count stays at 3.
    EXPECT_FALSE(palette->isPresented());
    EXPECT_EQ(routes.size(), 3);
}

TEST(CommandPaletteAdapter, ItemsAndRoutesByPosition)
{
    using VorndocRender::NativeAction;
    using VorndocRender::NativeCommandItem;
    // Two commands share the label "Open", so a label cannot identify a command. The four also
    // differ in action: a route, a plain name, a web address and none.
    const std::vector<NativeCommandItem> commands{
        {"Open", std::nullopt, NativeAction{"navigate", "/settings", std::nullopt, "/settings"}, std::nullopt, std::nullopt},
        {"Open", QStringLiteral("again"), NativeAction{"invoke", "new_doc", std::nullopt, "new_doc"}, QStringLiteral("doc"), QStringLiteral(" G ")},
        {"Site", std::nullopt, NativeAction{"open", "https://example.com", std::nullopt, "https://example.com"}, std::nullopt, std::nullopt},
        {"Bare", std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
    const QList<VornCommandItem> items = CommandPaletteBlockView::items(commands);
    ASSERT_EQ(items.size(), 4);
    // The id is the position in the list as text, and the descriptor joins the verb and the target
    // with a middle dot.
    EXPECT_EQ(items[0], (VornCommandItem{"0", "Open", std::nullopt, QStringLiteral("navigate · /settings"), std::nullopt, std::nullopt}));
    // The group name passes through with its blanks; trimming is left to the grouping step in the
    // style.
    EXPECT_EQ(items[1], (VornCommandItem{"1", "Open", QStringLiteral("again"), QStringLiteral("invoke · new_doc"), QStringLiteral("doc"),
                                         QStringLiteral(" G ")}));
    // A command without an action has no descriptor at all, which is different from an empty one.
    EXPECT_EQ(items[3].actionDescriptor, std::nullopt);
    const QHash<QString, QString> routes = CommandPaletteBlockView::routes(commands);
    // Only the action with the target "/settings" yields a route. The map is keyed by item id, so
    // the second "Open" cannot be taken for the first.
    EXPECT_EQ(routes, (QHash<QString, QString>{{"0", "/settings"}}));
}

// Inline: the rows lie under the chip; without a host they are static tiles read as one element, and the
// list follows the query and returns to it when the items change.
TEST(CommandPaletteView, InlineRowsFollowTheQueryAndTheHost)
{
    // Qt widgets need the application object to exist first, so this call comes before the palette
    // is built.
    kitTestApp();
    // Declared before the palette and so destroyed after it: the callback below holds a reference
    // to this list.
    std::vector<VornCommandItem> chosen;
    // The last field, the callback, is empty, so no host is wired and the rows are static tiles.
    VornCommandPalette palette({sampleCommands(), QStringLiteral("cmd+/"), QStringLiteral("new"), Presentation::inlined, {}});
    palette.resize(460, 400);
    palette.show();
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_NE(palette.list(), nullptr);
    ASSERT_EQ(palette.rows().size(), 2);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(palette.rows()[0])->role(), QAccessible::StaticText);
    EXPECT_EQ(readName(palette.rows()[0]), QStringLiteral("New document"));
    // Inline, the chip's own name carries the summary, unlike in the sheet form, where it is the
    // description.
    EXPECT_EQ(readName(palette.chip()), QStringLiteral("Commands. 2 of 3"));
    // With no callback to reach, the click has nothing to do and must simply be harmless.
    QTest::mouseClick(palette.rows()[0], Qt::LeftButton);
    EXPECT_EQ(palette.list()->findChildren<QWidget*>(QStringLiteral("palette.group.head")).size(), 1);

    // New props replace the query and wire a host, so the single remaining row turns from static
    // text into a button. The rows are fetched again after the change.
    palette.setProps({sampleCommands(), QStringLiteral("cmd+/"), QStringLiteral("settings"), Presentation::inlined,
                      [&](const VornCommandItem& item) { chosen.push_back(item); }});
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(palette.rows().size(), 1);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(palette.rows()[0])->role(), QAccessible::Button);
    QTest::mouseClick(palette.rows()[0], Qt::LeftButton);
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].label, QStringLiteral("Open settings"));

    // Sets the text as if typed, on top of the query in the props, and no command holds "zzz".
    palette.setTyped(QStringLiteral("zzz"));
    Platform::ViewKit::Testing::settleEvents();
    auto* placard = palette.list()->findChild<VornDocChromeEmptyState*>();
    ASSERT_NE(placard, nullptr);
    EXPECT_EQ(placard->detail(), QStringLiteral("No command matches \"zzz\""));
    // Removing the last item takes away "Open settings", the one command that "settings" matched.
    QList<VornCommandItem> fewer = sampleCommands();
    fewer.removeLast();
    // The query in the props is the same as before, yet the typed "zzz" gives way to it because
    // the items changed. Nothing matches now, so the picture below shows the placard.
    palette.setProps({fewer, QStringLiteral("cmd+/"), QStringLiteral("settings"), Presentation::inlined, {}});
    EXPECT_EQ(palette.typed(), QStringLiteral("settings"));
    grabOnSchemeGround(palette, "vorndockit-command-palette", "inline-no-match");
}

TEST(CommandPaletteView, PictureOfTheInlineList)
{
    kitTestApp();
    // The callback does nothing but is present, which is enough to make the rows interactive in
    // the picture.
    VornCommandPalette palette({sampleCommands(), QStringLiteral("cmd+/"), QString(), Presentation::inlined, [](const VornCommandItem&) {}});
    palette.resize(460, palette.sizeHint().height());
    palette.show();
    Platform::ViewKit::Testing::settleEvents();
    // The height hint is asked for again once the first layout has settled, so the picture is as
    // tall as the list at its final width.
    palette.resize(460, palette.sizeHint().height());
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(palette.rows().size(), 3);
    EXPECT_NE(palette.chip()->findChild<QWidget*>(QStringLiteral("palette.tag")), nullptr);
    grabOnSchemeGround(palette, "vorndockit-command-palette", "inline-all");
}

TEST(CommandPaletteCatalog, StatesKnobsAndPrintedCalls)
{
    kitTestApp();
    namespace Catalog = VornDocKit::VornBlockCatalog;
    const VornBlockEntry& entry = Catalog::commandPalette();
    const QString invokeSettings = QStringLiteral("invoke · /settings");
    // Each state lists its values in the order of the column names, with a dash for a value that
    // is missing. The action column follows the filter: "/settings" for the full list, "new_doc"
    // once "new" narrows it, and a dash when no command is left.
    expectStateTable(entry,
                     {"presentation", "trigger", "items", "matches", "groups", "groupNames", "ungrouped", "query", "drawsList",
                      "rowsAreInteractive", "isWired", "emptyDetail", "action"},
                     {{"sheet — the chip only", {"sheet", "cmd+/", "3", "3", "2", "Create", "1", "—", "false", "true", "false", "—", invokeSettings}},
                      {"inline — grouped", {"inline", "cmd+/", "3", "3", "2", "Create", "1", "—", "true", "false", "false", "—", invokeSettings}},
                      {"inline — filtered", {"inline", "cmd+/", "3", "2", "1", "Create", "0", "new", "true", "false", "false", "—", "invoke · new_doc"}},
                      {"inline — the query matches nothing",
                       {"inline", "—", "3", "0", "0", "—", "0", "zzz", "true", "false", "false", "No command matches \"zzz\"", "—"}},
                      {"inline — no items", {"inline", "—", "0", "0", "0", "—", "0", "—", "true", "false", "false", "No commands authored", "—"}},
                      {"no trigger — the chip drops its tag", {"inline", "—", "3", "3", "2", "Create", "1", "—", "true", "false", "false", "—", invokeSettings}},
                      {"inline — wired to a host", {"inline", "cmd+/", "3", "3", "2", "Create", "1", "—", "true", "true", "true", "—", invokeSettings}}});

    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornCommandPalette({.items = VornBlockCatalog::corpusCommandItems(), .trigger = "cmd+/",
                                                             .presentation = VornCommandPaletteStyle::Presentation::inlined})));
    const VornBlockKnobValues defaults = VornBlockKnobValues::defaults(entry.knobs->knobs);
    // The knobs' starting values must print the very call shown as usage, so the gallery's panel
    // and its sample code agree before anything is picked.
    EXPECT_EQ(Catalog::commandPaletteKnobCode(defaults), entry.codeUsage);
    // Fields at their default are left out of the printed call: no items, the sheet form, no
    // trigger and no query print nothing. A pick that is missing altogether counts as the sample
    // commands, not as an empty list.
    struct {
        QMap<QString, bool> toggles;
        QMap<QString, QString> picks;
        QString code;
    } const calls[] = {
        {{{"trigger", true}}, {{"presentation", "inline"}, {"items", "none"}},
         HOST_CODE(VornCommandPalette({.trigger = "cmd+/", .presentation = VornCommandPaletteStyle::Presentation::inlined}))},
        {{{"trigger", true}}, {{"presentation", "sheet"}, {"items", "three"}},
         HOST_CODE(VornCommandPalette({.items = VornBlockCatalog::corpusCommandItems(), .trigger = "cmd+/"}))},
        {{{"trigger", false}, {"selectable", true}}, {{"presentation", "inline"}, {"query", "zzz"}},
         HOST_CODE(VornCommandPalette({.items = VornBlockCatalog::corpusCommandItems(), .query = "zzz",
                                       .presentation = VornCommandPaletteStyle::Presentation::inlined, .onSelect = [](const auto&) {}}))},
        // Nothing picked at all: the sample commands as a sheet.
        {{}, {}, HOST_CODE(VornCommandPalette({.items = VornBlockCatalog::corpusCommandItems()}))},
    };
    for (const auto& call : calls) EXPECT_EQ(Catalog::commandPaletteKnobCode(knobs(call.toggles, call.picks)), call.code);
    // Decoding no values at all must still give usable props: the sample commands as a sheet,
    // without query, tag or callback.
    const Catalog::CommandPaletteKnobProps none = Catalog::commandPaletteKnobProps({});
    EXPECT_EQ(none.items, Catalog::corpusCommandItems());
    EXPECT_EQ(none.presentation, Presentation::sheet);
    EXPECT_EQ(none.query, QString());
    EXPECT_FALSE(none.trigger || none.onSelect);

    // The knob view follows the decoded values: the default draws the grouped list with the tag; zzz the
    // placard; selectable makes the rows buttons.
    auto drawn = [&](const VornBlockKnobValues& values) {
        // The cast is unchecked and relies on this entry's view being a VornCommandPalette. The
        // view is made without a parent, so the unique_ptr becomes its owner.
        auto* view = static_cast<VornCommandPalette*>(entry.knobs->view(values, nullptr));
        return std::unique_ptr<VornCommandPalette>(view);
    };
    {
        const auto palette = drawn(defaults);
        // The palette is neither shown nor given time to settle, so its rows have to exist as soon
        // as it is built.
        EXPECT_EQ(palette->rows().size(), 3);
        EXPECT_NE(palette->chip()->findChild<QWidget*>(QStringLiteral("palette.tag")), nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(palette->rows()[0])->role(), QAccessible::StaticText);
    }
    {
        VornBlockKnobValues values = defaults;
        values.picks[QStringLiteral("query")] = QStringLiteral("zzz");
        // The temporary palette lives until the end of this statement, so the placard found in it
        // must not be kept for later.
        EXPECT_NE(drawn(values)->list()->findChild<VornDocChromeEmptyState*>(), nullptr);
        // The pick "none" stands for no query, not for the word itself; searched as text it would
        // leave no row to read below.
        values.picks[QStringLiteral("query")] = QStringLiteral("none");
        values.toggles[QStringLiteral("selectable")] = true;
        EXPECT_EQ(QAccessible::queryAccessibleInterface(drawn(values)->rows()[0])->role(), QAccessible::Button);
    }
    QStringList metrics = metricWords(entry);
    // The count together with the first and last entries catches a measure that was added, dropped
    // or moved at either end.
    EXPECT_EQ(metrics.size(), 19);
    EXPECT_EQ(metrics.first(), QStringLiteral("chipSpacing=6 pt"));
    EXPECT_EQ(metrics.last(), QStringLiteral("sheetMinHeight=360 pt"));
    EXPECT_EQ(entry.examples[1].title, QStringLiteral("The chip alone — the Ctrl+K sheet arm"));
    // The order of the picks matters as well as their words, since whole lists are compared.
    EXPECT_EQ(Catalog::commandPalettePresentationPicks(), (QStringList{"sheet", "inline"}));
    grabGalleryPictures(entry, Catalog::commandPaletteExampleWidth, false);
}

} // namespace
