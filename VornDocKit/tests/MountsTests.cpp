/*
 * Pins how the dashboard, feed and editor mounts, and the heads of the picker, when, compute, flow
 * and schedule blocks, turn attributes into text. The same rules are checked at three levels:
 * static functions fed from tables, catalogue entries with their examples and knobs, and widgets
 * drawn from markup. Document tests draw through the fixture's `renderer` and then look their
 * views up by type, so a view pointer is good only until the next draw. Wording such as "every 30
 * s" is repeated at all three levels and has to change in each of them together.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "UsageSamples.h"
#include "VornDocKit/Blocks/CodeEditor/VornCodeEditorCatalog.h"
#include "VornDocKit/Blocks/EditorMount/VornEditorMountCatalog.h"
#include "VornDocKit/Blocks/Dashboard/DashboardBlockView.h"
#include "VornDocKit/Blocks/Dashboard/VornDashboardCatalog.h"
#include "VornDocKit/Blocks/Feed/FeedBlockView.h"
#include "VornDocKit/Blocks/EditorMount/EditorMountBlockView.h"
#include "VornDocKit/Blocks/Feed/VornFeedCatalog.h"
#include "VornDocKit/Blocks/FieldModuleBlockViews.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocSelectableLine.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
namespace Grab = Platform::ViewKit::Testing;

namespace {

// Each row gives a raw source and refresh and the whole style they resolve to. The source is
// trimmed and becomes absent when nothing is left; a refresh of 0 becomes absent too. The two are
// independent: an empty source with 30 still reads "every 30 s" and only sets the empty flag.
TEST(MountStyles, DashboardCadenceAndSource)
{
    const std::optional<QString> none;
    // An absent refresh, typed so that it can fill both the input column and the expected style.
    const std::optional<std::uint32_t> never;
    // The expected styles are written in member order: source, refresh, whether there is a
    // cadence, chip text, cadence text, empty flag, accessible label. The last row uses the
    // largest 32-bit unsigned value, which would print as -1 if it passed through a signed 32-bit
    // integer on the way to the text.
    const struct {
        std::optional<QString> source;
        std::optional<std::uint32_t> refresh;
        VornDashboardStyle style;
    } cases[] = {
        {"/api/metrics", 30u,
         {"/api/metrics", 30u, true, "every 30 s", "refreshes every 30 s", false, "Dashboard, /api/metrics — refreshes every 30 s"}},
        {"/api/metrics", never,
         {"/api/metrics", never, false, "no auto-refresh", "no auto-refresh", false, "Dashboard, /api/metrics — no auto-refresh"}},
        {"/api/metrics", 0u,
         {"/api/metrics", never, false, "no auto-refresh", "no auto-refresh", false, "Dashboard, /api/metrics — no auto-refresh"}},
        {"  /api/metrics \n", 60u, {"/api/metrics", 60u, true, "every 60 s", "refreshes every 60 s", false, "Dashboard, /api/metrics — refreshes every 60 s"}},
        {"", 30u, {none, 30u, true, "every 30 s", "refreshes every 30 s", true, "Dashboard — refreshes every 30 s"}},
        {"   ", never, {none, never, false, "no auto-refresh", "no auto-refresh", true, "Dashboard — no auto-refresh"}},
        {none, 1u, {none, 1u, true, "every 1 s", "refreshes every 1 s", true, "Dashboard — refreshes every 1 s"}},
        {"/a", 4294967295u,
         {"/a", 4294967295u, true, "every 4294967295 s", "refreshes every 4294967295 s", false, "Dashboard, /a — refreshes every 4294967295 s"}},
    };
    // The expected label is printed on failure, since it tells most rows apart by source and
    // cadence.
    for (const auto& c : cases) EXPECT_EQ(VornDashboardStyle::resolve(c.source, c.refresh), c.style) << c.style.accessibilityLabel.toStdString();
}

// A feed has two wordings for streaming: the mode "streaming", which the accessible label uses,
// and the chip's "streaming (SSE)". For polling both are the same word. Blank sources are handled
// as for a dashboard, and the mode survives them.
TEST(MountStyles, FeedModeAndSource)
{
    const std::optional<QString> none;
    const struct {
        std::optional<QString> source;
        bool stream;
        VornFeedStyle style;
    } cases[] = {
        {"/api/events", true, {"/api/events", true, "streaming", "streaming (SSE)", false, "Feed, /api/events — streaming"}},
        {"/api/events", false, {"/api/events", false, "polling", "polling", false, "Feed, /api/events — polling"}},
        {"  /api/events  ", true, {"/api/events", true, "streaming", "streaming (SSE)", false, "Feed, /api/events — streaming"}},
        {"", true, {none, true, "streaming", "streaming (SSE)", true, "Feed — streaming"}},
        {"   ", false, {none, false, "polling", "polling", true, "Feed — polling"}},
    };
    for (const auto& c : cases) EXPECT_EQ(VornFeedStyle::resolve(c.source, c.stream), c.style) << c.style.accessibilityLabel.toStdString();
}

// Tells whether an empty-state placard exists anywhere below `root`. The root itself is not
// examined, and a hidden placard counts as well, since the search goes by type and not by
// visibility.
bool showsPlacard(const QWidget* root)
{
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (dynamic_cast<VornDocChromeEmptyState*>(widget)) return true;
    return false;
}

class MountDocument : public KitDocumentWindow {
protected:
    MountDocument() : KitDocumentWindow(480, 600) {}
    // The accessible name of a widget, or an empty string when it has no accessible interface, so
    // that a missing one shows up as a failed comparison and not as a null dereference.
    QString spoken(QWidget* widget) const
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        return face ? face->text(QAccessible::Name) : QString();
    }
};

TEST_F(MountDocument, OnlyARelativeSourceMountsTheRestDrawThePlacard)
{
    drawDocument(QStringLiteral("::dashboard[source=/api/metrics refresh=30]\n::\n\n::feed[source=/api/events stream=true]\n::\n"));
    auto* dashboard = renderer->findChild<DashboardBlockView*>();
    auto* feed = renderer->findChild<FeedBlockView*>();
    ASSERT_NE(dashboard, nullptr);
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(dashboard->objectName(), QStringLiteral("vorndoc.dashboard"));
    EXPECT_FALSE(showsPlacard(dashboard));
    EXPECT_EQ(spoken(dashboard->card()), QStringLiteral("Dashboard, /api/metrics — refreshes every 30 s"));
    EXPECT_EQ(spoken(feed->card()), QStringLiteral("Feed, /api/events — streaming"));
    // Exactly one chip, asserted before it is indexed. The cadence chip takes the theme's accent
    // colour.
    ASSERT_EQ(dashboard->card()->chips().size(), 1);
    EXPECT_EQ(dashboard->card()->chips()[0]->text(), QStringLiteral("every 30 s"));
    EXPECT_EQ(dashboard->card()->sourceLine()->fullText(), QStringLiteral("/api/metrics"));
    EXPECT_EQ(dashboard->card()->chips()[0]->inkColor(), VornDocEnvironment::of(dashboard).vornTheme.accent);
    // An absolute URL, a URL without its scheme, a path with a `..` segment, a quoted empty string
    // and quoted spaces. The escaped quotes are part of the markup, which lets the last two reach
    // the parser as values.
    for (const char* source : {"https://x", "//x", "/a/../b", "\"\"", "\"   \""}) {
        // `arg` fills both `%1` markers with the one value, so the dashboard and the feed are
        // tested with the same source in one draw.
        drawDocument(QStringLiteral("::dashboard[source=%1 refresh=30]\n::\n\n::feed[source=%1]\n::\n").arg(QString::fromUtf8(source)));
        // Looked up again on each pass, because the pointers from the pass before belong to a
        // document that has been replaced.
        dashboard = renderer->findChild<DashboardBlockView*>();
        feed = renderer->findChild<FeedBlockView*>();
        ASSERT_NE(dashboard, nullptr) << source;
        EXPECT_TRUE(dashboard->card()->style().isEmpty) << source;
        EXPECT_TRUE(showsPlacard(dashboard)) << source;
        EXPECT_EQ(dashboard->card()->placard()->detail(), VornDashboardStyle::emptyDetail());
        EXPECT_TRUE(feed->card()->style().isEmpty) << source;
        EXPECT_EQ(feed->card()->placard()->label(), QStringLiteral("Feed"));
    }
    // A polled feed's chip is quiet.
    drawDocument(QStringLiteral("::feed[source=/api/events stream=maybe]\n::\n"));
    // `stream=maybe` is neither true nor false and reads as polling. Its chip takes the secondary
    // ink where a dashboard's cadence chip takes the accent.
    feed = renderer->findChild<FeedBlockView*>();
    EXPECT_EQ(feed->card()->chips()[0]->text(), QStringLiteral("polling"));
    EXPECT_EQ(feed->card()->chips()[0]->inkColor(), inkColor(Ink::secondary, VornDocEnvironment::of(feed)));
}

// The line keeps two texts: `text()`, which is what it shows with the middle cut out, and
// `fullText()`, the whole source. Selections are made in positions of the shown text and must be
// carried over to the whole one.
TEST_F(MountDocument, ALongSourceIsOneLineCutInTheMiddleAndCopiesWhole)
{
    // 13 characters of head, 80 of filler and 4 of tail make 97, too long for the card in this
    // window, and both ends are easy to recognise.
    const QString path = QStringLiteral("/api/metrics/") + QString(80, u'x') + QStringLiteral("/end");
    drawDocument(QStringLiteral("::dashboard[source=%1]\n::\n").arg(path));
    VornDocSelectableLine* line = renderer->findChild<DashboardBlockView*>()->card()->sourceLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->fullText(), path);
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("/api/metrics/")));
    EXPECT_TRUE(line->text().endsWith(QStringLiteral("/end")));
    EXPECT_TRUE(line->text().contains(QStringLiteral("…")));
    // Exactly one line of the font high, so a source that wrapped would fail here even if its text
    // were right.
    EXPECT_EQ(line->height(), QFontMetrics(line->font()).height());
    // Focus comes first because the key press stands for a user selecting all in the line. The
    // result is the whole path, not the shortened text.
    line->setFocus();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(line->selectedFullText(), path);
    // From inside the head to inside the tail: the hidden middle comes with it.
    line->setSelection(1, line->text().size() - 2);
    EXPECT_EQ(line->selectedFullText(), path.mid(1, path.size() - 2));
    // Wholly inside the head, where shown and full positions agree, so nothing hidden is added.
    line->setSelection(0, 4);
    EXPECT_EQ(line->selectedFullText(), QStringLiteral("/api"));
    // Wholly inside the tail, where positions have to be counted from the end: the last three
    // shown characters are the last three of the path.
    line->setSelection(line->text().size() - 3, 3);
    EXPECT_EQ(line->selectedFullText(), QStringLiteral("end"));
}

// What the dashboard and feed entries have in common. Both must list the same eight layout metrics
// in this order, so changing one card's spacing alone fails here.
void expectMountEntry(const VornBlockEntry& entry)
{
    EXPECT_EQ(metricWords(entry), (QStringList{"padding=16 pt", "spacing=8 pt", "headSpacing=8 pt", "glyphSize=15 pt", "chipPaddingHorizontal=8 pt",
                                               "chipPaddingVertical=2 pt", "chipCornerRadius=5 pt", "chipTintAlpha=0.12 alpha"}));
    // The code generated from the default knob values must equal the entry's usage code, so an
    // untouched set of knobs and the written usage cannot drift apart.
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(entry.tier, VornBlockTier::chrome);
    for (const VornBlockExample& example : entry.examples) EXPECT_EQ(example.width, 400.0);
    // Every prop must come from the markup attribute of the same name.
    for (const VornBlockProp& prop : entry.props) EXPECT_EQ(prop.provenance, VornBlockProp::Provenance::attribute(prop.name));
}

TEST(MountCatalog, DashboardEntry)
{
    // Qt needs its application object before the first widget, and this test has no fixture, so
    // the call comes before anything is built.
    kitTestApp();
    const VornBlockEntry& entry = Catalog::dashboard();
    EXPECT_EQ((QStringList{entry.block, entry.component, entry.adapter, entry.style, entry.folder, entry.glyph}),
              (QStringList{"dashboard", "VornDashboard", "DashboardBlockView", "VornDashboardStyle", "Blocks/Dashboard", "bar-chart"}));
    // The usage in code and the usage in markup describe the same dashboard: source
    // `/api/metrics`, refresh 30.
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornDashboard({.source = "/api/metrics", .refresh = 30})));
    EXPECT_EQ(entry.vornUsage, "::dashboard[source=/api/metrics refresh=30]\n::");
    expectMountEntry(entry);
    QStringList examples;
    // Title and code are joined into one string, so a single list comparison checks both, along
    // with the order and number of the examples.
    for (const VornBlockExample& example : entry.examples) examples << example.title + " | " + example.code;
    EXPECT_EQ(examples, (QStringList{"A source refreshed every 30 s | " + entry.codeUsage,
                                     "No refresh — the chip reads no auto-refresh | " + HOST_CODE(VornDashboard({.source = "/api/metrics"})),
                                     "Zero is no cadence | " + HOST_CODE(VornDashboard({.source = "/api/metrics", .refresh = 0})),
                                     "A blank or external source — the placard | " + HOST_CODE(VornDashboard())}));
    // The state table repeats the rules of the style test as display text, where "—" stands for an
    // absent value. A refresh of zero therefore reads "—" and not "0", while a blank source keeps
    // its "30".
    expectStateTable(entry, {"source", "refresh", "hasCadence", "chip", "cadence", "isEmpty"},
                     {{"a source, every 30 s", {"/api/metrics", "30", "true", "every 30 s", "refreshes every 30 s", "false"}},
                      {"no refresh — no auto-refresh", {"/api/metrics", "—", "false", "no auto-refresh", "no auto-refresh", "false"}},
                      {"zero is no cadence", {"/api/metrics", "—", "false", "no auto-refresh", "no auto-refresh", "false"}},
                      {"the source is trimmed", {"/api/metrics", "60", "true", "every 60 s", "refreshes every 60 s", "false"}},
                      {"a blank source — the placard arm", {"—", "30", "true", "every 30 s", "refreshes every 30 s", "true"}},
                      {"a whitespace source is blank", {"—", "—", "false", "no auto-refresh", "no auto-refresh", "true"}}});
    EXPECT_EQ(entry.props.size(), 2);
    EXPECT_EQ(entry.props[1].type, "std::optional<std::uint32_t>");
    // Each row follows one set of knobs to the props and to the generated code. A knob left out
    // counts as off, and an off knob leaves its argument out of the code: with `refresh` alone the
    // props are {false, true} and the code is `VornDashboard({.refresh = 30})`.
    const struct {
        VornBlockKnobValues values;
        Catalog::DashboardKnobProps props;
        QString code;
    } knobCases[] = {
        {knobs({{"source", true}, {"refresh", true}}), {true, true}, entry.codeUsage},
        {knobs({{"refresh", true}}), {false, true}, HOST_CODE(VornDashboard({.refresh = 30}))},
        {knobs({}), {false, false}, HOST_CODE(VornDashboard())},
    };
    for (const auto& c : knobCases) {
        EXPECT_EQ(Catalog::dashboardKnobProps(c.values), c.props);
        EXPECT_EQ(Catalog::dashboardKnobCode(c.values), c.code);
    }
    // Built without a parent, so the `unique_ptr` is its only owner. With the `source` knob off
    // the dashboard has no source, and the view must contain the placard.
    std::unique_ptr<QWidget> placard(entry.knobs->view(knobs({{"refresh", true}}), nullptr));
    EXPECT_TRUE(showsPlacard(placard.get()));
    grabGalleryPictures(entry, Catalog::dashboardExampleWidth, false);
}

// Follows the dashboard test with the feed's own values. It has three examples and not four, as a
// boolean `stream` has no counterpart to a refresh of zero.
TEST(MountCatalog, FeedEntry)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::feed();
    EXPECT_EQ((QStringList{entry.block, entry.component, entry.adapter, entry.style, entry.folder, entry.glyph}),
              (QStringList{"feed", "VornFeed", "FeedBlockView", "VornFeedStyle", "Blocks/Feed", "activity"}));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornFeed({.source = "/api/events", .stream = true})));
    EXPECT_EQ(entry.vornUsage, "::feed[source=/api/events stream=true]\n::");
    expectMountEntry(entry);
    QStringList examples;
    for (const VornBlockExample& example : entry.examples) examples << example.title + " | " + example.code;
    EXPECT_EQ(examples, (QStringList{"A streaming feed (SSE) | " + entry.codeUsage,
                                     "No stream — the chip reads polling | " + HOST_CODE(VornFeed({.source = "/api/events"})),
                                     "A blank or external source — the placard | " + HOST_CODE(VornFeed())}));
    // Mode and chip are separate columns because they differ when streaming. The row with a blank
    // source still streams: only the empty flag changes.
    expectStateTable(entry, {"source", "isStreaming", "mode", "chip", "isEmpty"},
                     {{"streaming", {"/api/events", "true", "streaming", "streaming (SSE)", "false"}},
                      {"polling", {"/api/events", "false", "polling", "polling", "false"}},
                      {"the source is trimmed", {"/api/events", "true", "streaming", "streaming (SSE)", "false"}},
                      {"a blank source — the placard arm", {"—", "true", "streaming", "streaming (SSE)", "true"}},
                      {"a whitespace source is blank", {"—", "false", "polling", "polling", "true"}}});
    // With `source` alone the code has no `.stream` at all; it does not spell out `false`. With no
    // knobs the argument list is empty.
    const struct {
        VornBlockKnobValues values;
        Catalog::FeedKnobProps props;
        QString code;
    } knobCases[] = {
        {knobs({{"source", true}, {"stream", true}}), {true, true}, entry.codeUsage},
        {knobs({{"source", true}}), {true, false}, HOST_CODE(VornFeed({.source = "/api/events"}))},
        {knobs({}), {false, false}, HOST_CODE(VornFeed())},
    };
    for (const auto& c : knobCases) {
        EXPECT_EQ(Catalog::feedKnobProps(c.values), c.props);
        EXPECT_EQ(Catalog::feedKnobCode(c.values), c.code);
    }
    grabGalleryPictures(entry, Catalog::feedExampleWidth, false);
}

// Source and language are both trimmed, and a blank one becomes absent. An absent language reads
// "text" and an absent source "no source", with the style keeping the absent value beside its
// fallback wording. For example, "  /src/main.rs \n" with " rust " gives "Editor, rust, no preview
// — /src/main.rs".
TEST(EditorMountStyle, SourceLanguageAndPreview)
{
    const std::optional<QString> none;
    const struct {
        std::optional<QString> source, lang;
        bool preview;
        VornEditorMountStyle style;
    } cases[] = {
        {"/docs/readme.vorn", "vorndoc", true,
         {"/docs/readme.vorn", "/docs/readme.vorn", true, "vorndoc", "vorndoc", false, true, "with preview",
          "Editor, vorndoc, with preview — /docs/readme.vorn"}},
        {"/src/main.rs", "rust", false, {"/src/main.rs", "/src/main.rs", true, "rust", "rust", false, false, "no preview", "Editor, rust, no preview — /src/main.rs"}},
        {"/notes/draft.txt", none, false,
         {"/notes/draft.txt", "/notes/draft.txt", true, none, "text", true, false, "no preview", "Editor, text, no preview — /notes/draft.txt"}},
        {"/notes/draft.txt", "   ", false,
         {"/notes/draft.txt", "/notes/draft.txt", true, none, "text", true, false, "no preview", "Editor, text, no preview — /notes/draft.txt"}},
        {"  /src/main.rs \n", " rust ", false,
         {"/src/main.rs", "/src/main.rs", true, "rust", "rust", false, false, "no preview", "Editor, rust, no preview — /src/main.rs"}},
        {"   ", "vorndoc", true, {none, "no source", false, "vorndoc", "vorndoc", false, true, "with preview", "Editor, vorndoc, with preview — no source"}},
        {none, none, false, {none, "no source", false, none, "text", true, false, "no preview", "Editor, text, no preview — no source"}},
    };
    for (const auto& c : cases) EXPECT_EQ(VornEditorMountStyle::resolve(c.source, c.lang, c.preview), c.style) << c.style.accessibilityLabel.toStdString();
}

// Where a dashboard or feed without a source gives way to the placard, an editor keeps its framed
// card and says "no source" in it.
TEST_F(MountDocument, AnEditorWithNothingDeclaredIsStillACard)
{
    drawDocument(QStringLiteral("::editor[source=/docs/readme.vorn lang=vorndoc preview=true]\n::\n"));
    auto* editor = renderer->findChild<EditorMountBlockView*>();
    ASSERT_NE(editor, nullptr);
    // The language chip comes first, in the accent colour, followed by the preview chip. The
    // assertion on the count protects the indexing below.
    ASSERT_EQ(editor->card()->chips().size(), 2);
    EXPECT_EQ(editor->card()->chips()[0]->text(), QStringLiteral("vorndoc"));
    EXPECT_EQ(editor->card()->chips()[0]->inkColor(), VornDocEnvironment::of(editor).vornTheme.accent);
    EXPECT_EQ(editor->card()->chips()[1]->text(), QStringLiteral("with preview"));
    EXPECT_EQ(editor->card()->sourceLine()->fullText(), QStringLiteral("/docs/readme.vorn"));
    EXPECT_EQ(spoken(editor->card()), QStringLiteral("Editor, vorndoc, with preview — /docs/readme.vorn"));
    for (const char* source : {"https://x", "//x", "/a/../b", "\"\""}) {
        drawDocument(QStringLiteral("::editor[source=%1]\n::\n").arg(QString::fromUtf8(source)));
        editor = renderer->findChild<EditorMountBlockView*>();
        EXPECT_FALSE(showsPlacard(editor)) << source;
        EXPECT_TRUE(editor->card()->showsFrame()) << source;
        // The selectable source line and the "no source" label replace each other: without a
        // source the line is null and the label must exist.
        EXPECT_EQ(editor->card()->sourceLine(), nullptr) << source;
        ASSERT_NE(editor->card()->missingSourceLabel(), nullptr) << source;
        EXPECT_EQ(editor->card()->missingSourceLabel()->text(), QStringLiteral("no source"));
        // Without a preview there is no second chip, although the spoken name still says "no
        // preview". The remaining chip holds the fallback "text" and takes the secondary ink,
        // since no language was declared.
        ASSERT_EQ(editor->card()->chips().size(), 1);
        EXPECT_EQ(editor->card()->chips()[0]->text(), QStringLiteral("text"));
        EXPECT_EQ(editor->card()->chips()[0]->inkColor(), inkColor(Ink::secondary, VornDocEnvironment::of(editor)));
        EXPECT_EQ(spoken(editor->card()), QStringLiteral("Editor, text, no preview — no source")) << source;
    }
}

// Calls the static functions directly, with no widget or parser, to fix the separators, plurals
// and treatment of empty parts in each block's head.
TEST(LogicHeads, DetailLines)
{
    const std::optional<QString> none;
    // The counts are passed as tiers, then rows, but printed as rows, then tiers: (2, 0) gives "0
    // rows · 2 tiers". Zero takes the plural, and an empty bind keeps its "bind: " prefix.
    EXPECT_EQ(PickerBlockView::detail("plan", 1, 1), "bind: plan · 1 row · 1 tier");
    EXPECT_EQ(PickerBlockView::detail("plan", 2, 0), "bind: plan · 0 rows · 2 tiers");
    EXPECT_EQ(PickerBlockView::detail("", 3, 5), "bind:  · 5 rows · 3 tiers");
    // A non-empty expression wins outright. Otherwise the non-empty ones of bind, operator and
    // value are joined with spaces, so an empty operator gives "plan pro" with a single space.
    // Nothing is trimmed: a bind of one space stays one space, while all parts empty give no
    // predicate.
    const struct {
        std::optional<QString> bind, op, value, expr;
        std::optional<QString> predicate;
    } whens[] = {
        {"plan", "==", "pro", "user.plan == 'pro'", "user.plan == 'pro'"},
        {"plan", "", "pro", none, "plan pro"},
        {"plan", "==", "pro", "", "plan == pro"},
        {" ", none, none, none, " "},
        {none, none, none, none, none},
        {"", "", "", "", none},
    };
    for (const auto& w : whens) EXPECT_EQ(WhenBlockView::predicate(w.bind, w.op, w.value, w.expr), w.predicate);
    // An empty source and an absent one read the same: the source part is dropped together with
    // its separator.
    EXPECT_EQ(ComputeBlockView::detail("total", "a + b", ""), "total = a + b");
    EXPECT_EQ(ComputeBlockView::detail("total", "a + b", none), "total = a + b");
    EXPECT_EQ(ComputeBlockView::detail("total", "a + b", "/api/cart"), "total = a + b · source: /api/cart");
    // The model and the last part are left out when empty, but the step count is always there,
    // even at zero.
    EXPECT_EQ(FlowBlockView::detail(none, "", 1), "1 step");
    EXPECT_EQ(FlowBlockView::detail("Signup", "Create account", 3), "model: Signup · 3 steps · Create account");
    EXPECT_EQ(FlowBlockView::detail("", "Go", 0), "0 steps · Go");
    EXPECT_EQ(ScheduleBlockView::detail("digest", ""), "bind: digest");
    EXPECT_EQ(ScheduleBlockView::detail("digest", "viewer"), "bind: digest · viewer");
    // Only an empty or absent title falls back to "Schedule". One made of spaces is kept as
    // written.
    EXPECT_EQ(ScheduleBlockView::title(""), "Schedule");
    EXPECT_EQ(ScheduleBlockView::title(none), "Schedule");
    EXPECT_EQ(ScheduleBlockView::title("   "), "   ");
}

// Takes some of the same detail lines through real markup, to show that parsed attributes reach
// the functions in the right places.
TEST_F(MountDocument, LogicBlocksDrawTheirHeadsFromTheParser)
{
    drawDocument(QStringLiteral("::schedule[bind=digest title=\"Weekly\"]\n::\n\n::compute[name=total expr=\"a + b\"]\n::\n"));
    auto* schedule = renderer->findChild<ScheduleBlockView*>();
    ASSERT_NE(schedule, nullptr);
    EXPECT_EQ(schedule->head()->label(), QStringLiteral("Weekly"));
    // Written without a zone, a schedule reads the viewer's.
    EXPECT_EQ(schedule->head()->detail(), QStringLiteral("bind: digest · viewer"));
    auto* compute = renderer->findChild<ComputeBlockView*>();
    ASSERT_NE(compute, nullptr);
    EXPECT_EQ(compute->head()->detail(), QStringLiteral("total = a + b"));
    // The quoted empty operator must drop out of the line as it does in the table above. The
    // callout inside is the one child counted below.
    drawDocument(QStringLiteral("::when[bind=plan op=\"\" value=pro]\n::callout[type=note]\nPro only.\n::\n::\n"));
    auto* when = renderer->findChild<WhenBlockView*>();
    ASSERT_NE(when, nullptr);
    EXPECT_EQ(when->head()->detail(), QStringLiteral("plan pro"));
    EXPECT_EQ(when->childCount(), 1);
}

// `::when` blocks nested `levels` deep, each holding the next, the innermost holding a callout.
VorndocRender::NativeBlock nestedWhens(int levels)
{
    namespace block = VorndocRender::block;
    // The chain is built from the inside out, beginning with this callout. With `levels` at 0 the
    // callout itself is returned.
    block::Callout note;
    note.calloutType = QStringLiteral("note");
    note.content = QStringLiteral("Innermost.");
    VorndocRender::NativeBlock inner(std::move(note));
    // The first pass makes the innermost block, so the numbers run downwards: three levels are
    // named level2, level1, level0. The number in each bind thus equals that block's depth from
    // the top, which the depth test relies on.
    for (int i = 0; i < levels; ++i) {
        block::When when;
        when.bind = QStringLiteral("level%1").arg(levels - 1 - i);
        // Moved and not copied, since a copy on each pass would duplicate the whole chain built so
        // far. `inner` is given a new value straight afterwards, before it is used again.
        when.children.push_back(std::move(inner));
        inner = VorndocRender::NativeBlock(std::move(when));
    }
    return inner;
}

TEST_F(MountDocument, WhenDrawsItsBlocksOneLevelDeeperAndNoneBelowDepthNineteen)
{
    // 5000 levels lie far beyond the drawing limit. The blocks go straight to the renderer, so the
    // limit tested is the renderer's own and the parser plays no part.
    const std::vector<VorndocRender::NativeBlock> blocks{nestedWhens(5000)};
    renderer->show(blocks);
    Grab::settleEvents();
    QList<WhenBlockView*> whens = renderer->findChildren<WhenBlockView*>();
    // Depths 0 to 20: the one at 20 draws its head alone.
    ASSERT_EQ(whens.size(), 21);
    // Sorted by depth so that index and depth agree, and the check does not depend on the order in
    // which the search returns the views.
    std::sort(whens.begin(), whens.end(), [](auto* a, auto* b) { return a->depth() < b->depth(); });
    for (int depth = 0; depth <= 20; ++depth) {
        EXPECT_EQ(whens[depth]->depth(), depth);
        // Depths 0 to 19 each hold the next block as their one child. Depth 20 is still drawn, but
        // holds nothing.
        EXPECT_EQ(whens[depth]->childCount(), depth <= 19 ? 1 : 0) << depth;
        EXPECT_EQ(whens[depth]->head()->detail(), QStringLiteral("level%1").arg(depth));
    }
}

// Each entry's markup sample through the real parser gives its own case with nothing said about the
// block, and one document of all of them draws each by its own adapter, none a placeholder.
TEST_F(MountDocument, EveryUsageSampleParsesAndDrawsAsItsOwnKind)
{
    using Case = VorndocRender::NativeBlock::Case;
    // The editor mount's entry pairs with the case named `editor`, so entry and case names cannot
    // be derived from each other and are written out.
    const std::pair<const VornBlockEntry*, Case> kinds[] = {{&Catalog::dashboard(), Case::dashboard},
                                                            {&Catalog::feed(), Case::feed},
                                                            {&Catalog::editorMount(), Case::editor},
                                                            {&Catalog::codeEditor(), Case::codeEditor}};
    QStringList markup;
    for (const auto& [entry, kind] : kinds) {
        expectUsageParsesToItsKind(*entry, kind);
        markup << entry->vornUsage;
    }
    drawDocument(markup.join(QStringLiteral("\n\n")));
    // Four samples must give exactly four blocks, so one that split in two or was swallowed by its
    // neighbour is noticed.
    EXPECT_EQ(renderer->blockCount(), std::size(kinds));
    EXPECT_TRUE(window->findChildren<QWidget*>(QRegularExpression(QStringLiteral("^vorndoc\\.placeholder\\."))).isEmpty());
    const QList<QWidget*> drawn = window->findChildren<QWidget*>();
    for (const auto& [entry, kind] : kinds)
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](QWidget* view) {
            // Qt's class name includes the namespace, as in `VornDocKit::FeedBlockView`, so the
            // adapter name is matched at the end. An adapter without its own `Q_OBJECT` would
            // report its base class and fail here.
            return QString::fromLatin1(view->metaObject()->className()).endsWith(entry->adapter);
        })) << entry->adapter.toStdString();
}

} // namespace
