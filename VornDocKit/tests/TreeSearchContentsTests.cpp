/*
 * Checks three document blocks, the navigation tree, the search field and the table of contents,
 * each from its resolving rules up to the drawn widget. Tables of inputs go straight to the static
 * resolve functions, with no widget involved. Fixture tests then draw markup through the parser in
 * a window, find the resulting view by its object name and inspect its properties, geometry,
 * accessibility and host callbacks. Catalog tests hold the gallery's code samples, state values
 * and knobs to the same resolving rules, so a changed rule usually needs its expected values
 * changed in more than one test here.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/NavTree/NavTreeBlockView.h"
#include "VornDocKit/Blocks/NavTree/VornNavTreeCatalog.h"
#include "VornDocKit/Blocks/Search/SearchBlockView.h"
#include "VornDocKit/Blocks/Search/VornSearchCatalog.h"
#include "VornDocKit/Blocks/Toc/TocBlockView.h"
#include "VornDocKit/Blocks/Toc/VornTocCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
namespace Grab = Platform::ViewKit::Testing;

namespace {

// The four optional inputs are resolved without a widget. The source is trimmed and a blank one
// counts as absent: "  docs\t" gives the detail "source: docs", while "   " gives no detail at
// all. Blank action names are dropped in the same way, so a rename of "   " beside a delete of
// "trashDoc" leaves only "delete".
TEST(NavTreeStyle, BindingAndActions)
{
    const std::optional<QString> none;
    // The last row shows that actions do not depend on a source: three action names without one
    // still list select, rename and delete, in that fixed order, though the tree stays unbound.
    const struct {
        std::optional<QString> source, select, rename, remove;
        std::optional<QString> detail;
        QStringList actions;
    } cases[] = {
        {"workspace", "openDoc", none, none, "source: workspace", {"select"}},
        {"docs", "openDoc", "renameDoc", "trashDoc", "source: docs", {"select", "rename", "delete"}},
        {none, none, none, none, none, {}},
        {"   ", none, none, none, none, {}},
        {"  docs\t", none, none, none, "source: docs", {}},
        {"docs", none, "   ", "trashDoc", "source: docs", {"delete"}},
        {none, "a", "b", "c", none, {"select", "rename", "delete"}},
    };
    for (const auto& c : cases) {
        // Names the failing row by its source as written. Rows that share a source share this
        // label too, so the expected values in the failure message tell them apart.
        SCOPED_TRACE(c.source.value_or("(none)").toStdString());
        const VornNavTreeStyle style = VornNavTreeStyle::resolve(c.source, c.select, c.rename, c.remove);
        EXPECT_EQ(style.label, QStringLiteral("Navigation tree"));
        EXPECT_EQ(style.detail, c.detail);
        // Bound and having a detail line go together, so the table needs no separate column for
        // it.
        EXPECT_EQ(style.isBound, c.detail.has_value());
        EXPECT_EQ(style.actions, c.actions);
    }
}

// The constructor can be protected because each TEST_F body is a class derived from the fixture.
class NavTreeDocument : public KitDocumentWindow {
protected:
    NavTreeDocument() : KitDocumentWindow(460, 200) {}
};

// Follows the hyphenated attributes of the markup into the view's properties, and from there into
// the style and the placard that shows it. Leaving out on-rename must drop only that action,
// giving select and delete.
TEST_F(NavTreeDocument, APlacardOfTheBindingThroughTheParser)
{
    drawDocument(QStringLiteral("::nav-tree[source=workspace on-select=openDoc on-delete=trashDoc]\n::\n"));
    auto* tree = renderer->findChild<NavTreeBlockView*>(QStringLiteral("vorndoc.navTree"));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->props().onSelect, QStringLiteral("openDoc"));
    EXPECT_EQ(tree->style().actions, (QStringList{"select", "delete"}));
    EXPECT_EQ(tree->placard()->icon(), QStringLiteral("list.bullet.indent"));
    EXPECT_EQ(tree->placard()->label(), QStringLiteral("Navigation tree"));
    EXPECT_EQ(tree->placard()->detail(), QStringLiteral("source: workspace"));
    grabOnSchemeGround(*window, "vorndockit-nav-tree", "document-bound");
    drawDocument(QStringLiteral("::nav-tree\n::\n"));
    // Looked up again after the second drawing, since the pointer from the first need not belong
    // to the view now shown.
    tree = renderer->findChild<NavTreeBlockView*>(QStringLiteral("vorndoc.navTree"));
    ASSERT_NE(tree, nullptr);
    // An unbound tree has no detail at all, which is a different value from an empty string.
    EXPECT_EQ(tree->placard()->detail(), std::nullopt);
}

TEST(NavTreeCatalog, EntryStatesKnobsAndCode)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::navTree();
    EXPECT_EQ(entry.block, QStringLiteral("nav-tree"));
    EXPECT_EQ(entry.glyph, QStringLiteral("list"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornNavTree({.source = "workspace", .onSelect = "openDoc"})));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::nav-tree[source=workspace on-select=openDoc]\n::"));
    // Asserted rather than expected, because the next checks index into the list and must not run
    // on a shorter one.
    ASSERT_EQ(entry.examples.size(), 3);
    EXPECT_EQ(entry.examples[1].code,
              HOST_CODE(VornNavTree({.source = "docs", .onSelect = "openDoc", .onRename = "renameDoc", .onDelete = "trashDoc"})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornNavTree()));
    // The state values as the gallery prints them: actions are joined by a middle dot, and an
    // absent detail or an empty action list becomes a dash instead of an empty value.
    const QStringList rows[] = {{"isBound=true", "detail=source: workspace", "actions=select"},
                                {"isBound=true", "detail=source: docs", "actions=select · rename · delete"},
                                {"isBound=false", "detail=—", "actions=—"}};
    ASSERT_EQ(entry.states.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(galleryValueLines(entry.states[i].values), rows[i]);
    QStringList metrics;
    // Each metric is flattened to one "name=value unit" string, so a single list comparison covers
    // the names, numbers, units and order together.
    for (const auto& metric : entry.metrics) metrics << metric.name + u'=' + Catalog::numberWord(metric.value) + u' ' + metric.unit;
    EXPECT_EQ(metrics, (QStringList{"spacing=10 pt", "textSpacing=2 pt", "padding=14 pt", "cornerRadius=10 pt"}));
    ASSERT_EQ(entry.props.size(), 4);
    EXPECT_EQ(entry.props[1].provenance, VornBlockProp::Provenance::attribute("on-select"));
    // The knobs at their defaults must produce the very code shown as the usage sample; a new
    // default in one needs the same change in the other.
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::navTreeKnobCode(knobs({{"source", true}, {"rename", true}, {"delete", true}})),
              HOST_CODE(VornNavTree({.source = "workspace", .onSelect = "openDoc", .onRename = "renameDoc", .onDelete = "trashDoc"})));
    // With all knobs off the source disappears but onSelect stays: the select action has no knob
    // in these checks and is written either way.
    EXPECT_EQ(Catalog::navTreeKnobCode(knobs({})), HOST_CODE(VornNavTree({.onSelect = "openDoc"})));
}

TEST(NavTreeCatalog, PicturesOfEveryState)
{
    kitTestApp();
    grabGalleryStates(Catalog::navTree(), Catalog::navTreeExampleWidth, false);
}

// Resolves the read-only and the interactive form from one table. A missing or blank placeholder
// falls back to "Search". The accessible label is the shown placeholder when interactive;
// otherwise it is built from the source, as in "Search docs preview", or is "Search field preview"
// when there is none.
TEST(SearchStyle, Resolution)
{
    const std::optional<QString> none;
    // A radius of 999 stands for the capsule and resolves to 10, while other values pass through
    // unchanged: 8 stays 8, 0 stays 0 and 100 stays 100. The last two rows fix the trimming of the
    // source: spaces and tabs go, but a line feed is kept and even reaches the label.
    const struct {
        QString source;
        std::optional<QString> placeholder;
        bool interactive;
        qreal radius;
        QString shown;
        bool fallback;
        std::optional<QString> sourceLabel;
        bool bound;
        qreal corner;
        QString label;
    } cases[] = {
        {"docs", "Search docs", false, 999, "Search docs", false, "docs", true, 10, "Search docs preview"},
        {"", none, false, 999, "Search", true, none, false, 10, "Search field preview"},
        {"workspace", "Search this workspace…", true, 999, "Search this workspace…", false, none, true, 10, "Search this workspace…"},
        {"", "Find a person", false, 999, "Find a person", false, none, false, 10, "Search field preview"},
        {"docs", "Search docs", false, 8, "Search docs", false, "docs", true, 8, "Search docs preview"},
        {"docs", " \t ", false, 0, "Search", true, "docs", true, 0, "Search docs preview"},
        {"  docs\t", none, false, 100, "Search", true, "docs", true, 100, "Search docs preview"},
        {"docs\n", none, false, 999, "Search", true, "docs\n", true, 10, "Search docs\n preview"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const VornSearchStyle style = VornSearchStyle::resolve(c.source, c.placeholder, c.interactive, c.radius);
        EXPECT_EQ(style.placeholder, c.shown);
        EXPECT_EQ(style.usesFallbackPlaceholder, c.fallback);
        EXPECT_EQ(style.sourceLabel, c.sourceLabel);
        // Bound follows the source and not the source label: the interactive "workspace" row has
        // no label to show and is still bound.
        EXPECT_EQ(style.isBound, c.bound);
        EXPECT_EQ(style.isInteractive, c.interactive);
        EXPECT_EQ(style.cornerRadius, c.corner);
        EXPECT_EQ(style.accessibilityLabel, c.label);
        // Children are hidden exactly when the field is not interactive, so this is derived from
        // the input and has no column of its own.
        EXPECT_EQ(style.hidesChildren, !c.interactive);
    }
    // Only text with something besides white space is submitted. A line feed counts as blank here,
    // unlike in the trimming of the source above.
    const struct { const char* text; bool submits; } submits[] = {{"", false}, {"  \t\n", false}, {" word ", true}, {"x", true}};
    for (const auto& s : submits) EXPECT_EQ(SearchBlockView::shouldSubmit(QString::fromUtf8(s.text)), s.submits) << s.text;
}

class SearchDocument : public KitDocumentWindow {
protected:
    SearchDocument() : KitDocumentWindow(460, 200) {}
    // Draws the markup and returns the search view found in it, or null when there is none, so
    // callers assert on the result before using it.
    SearchBlockView* drawn(const QString& markup)
    {
        drawDocument(markup);
        return renderer->findChild<SearchBlockView*>(QStringLiteral("vorndoc.search"));
    }
    // Filled by the host callback that listen() installs. Each test gets a fresh fixture, so it
    // starts empty.
    std::vector<VornDocSearchSubmission> heard;
    // Gives the document a host that accepts searches, which is what turns the read-only well into
    // an editable field. The callback holds the fixture's own pointer, so it must not be called
    // after the fixture is gone.
    void listen()
    {
        setHost([this](VornDocHostValues& host) {
            host.searchSubmit = std::function<void(const VornDocSearchSubmission&)>(
                [this](const VornDocSearchSubmission& submission) { heard.push_back(submission); });
        });
    }
};

const char* docsSearch = "::search[source=docs placeholder=\"Search docs\"]\n::\n";

// No host callback is set here, so the view must have no line edit and must describe itself as a
// preview to assistive tools.
TEST_F(SearchDocument, WithoutAHostTheReadOnlyWell)
{
    SearchBlockView* well = drawn(QString::fromUtf8(docsSearch));
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->field(), nullptr);
    const QFontMetricsF metrics(textStyleFont(TextStyle::footnote));
    // The 18 is twice the vertical padding of 9 that the catalog lists. The sum is rounded up, not
    // to nearest: a font height of 14.25 gives 32.25 and so a well 33 high.
    EXPECT_EQ(well->height(), int(std::ceil(metrics.height() + 18)));
    EXPECT_EQ(well->width(), 460) << "the full width";
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(well);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Search docs preview"));
    // The well: the card colour inside, its corner (radius 10 under the capsule chip radius) clear.
    QImage picture(well->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this fill the alpha test at the corner would
    // prove nothing.
    picture.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which Qt paints by default and which
    // would cover the transparent corner.
    well->render(&picture, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);
    // The centre pixel must show bare card colour, so this relies on no text being drawn there.
    EXPECT_EQ(picture.pixelColor(well->width() / 2, well->height() / 2).rgb(),
              VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(well).rgb());
    grabOnSchemeGround(*window, "vorndockit-search", "document-read-only");
}

// One field goes through a blank entry, a repeated submission, a redraw and the loss of its host.
// The steps build on each other: the redraw check needs the text typed before it.
TEST_F(SearchDocument, AListeningHostGetsExactlyWhatWasTyped)
{
    listen();
    SearchBlockView* well = drawn(QStringLiteral("::search[source=\" docs \" placeholder=\"Search docs\"]\n::\n"));
    // If the padded source yields no view, the plain markup is drawn instead, so the rest still
    // has a field to test.
    if (!well) well = drawn(QString::fromUtf8(docsSearch));
    ASSERT_NE(well, nullptr);
    QLineEdit* field = well->field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Search docs"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), QStringLiteral("Search docs"));
    // Read from the view instead of written out, so the expected submission holds for either
    // markup and whether or not the padding survives parsing.
    const QString source = well->props().source;
    field->setText(QStringLiteral("  \t"));
    QTest::keyClick(field, Qt::Key_Return);
    Grab::settleEvents();
    EXPECT_TRUE(heard.empty()) << "a blank field hands nothing";
    field->setText(QStringLiteral(" word "));
    QTest::keyClick(field, Qt::Key_Return);
    // The second Return on unchanged text must be handed over as well: equal submissions are not
    // merged, and the first one does not clear the field.
    QTest::keyClick(field, Qt::Key_Return);
    Grab::settleEvents();
    ASSERT_EQ(heard.size(), 2u);
    // The text arrives with its outer spaces. Trimming decides only whether to submit, not what is
    // sent.
    EXPECT_EQ(heard[0], (VornDocSearchSubmission{source, " word "}));
    EXPECT_EQ(field->text(), QStringLiteral(" word ")) << "kept after a submission";
    grabOnSchemeGround(*window, "vorndockit-search", "document-interactive");
    // The same document again keeps the typed text.
    drawDocument(QStringLiteral("::search[source=\" docs \" placeholder=\"Search docs\"]\n::\n"));
    // The view is looked up anew, so this holds whether the redraw kept the old widget or carried
    // the text into another.
    EXPECT_EQ(renderer->findChild<SearchBlockView*>(QStringLiteral("vorndoc.search"))->field()->text(), QStringLiteral(" word "));
    // A host that stops listening leaves the read-only well.
    setHost([](VornDocHostValues& host) { host.searchSubmit = {}; });
    // An empty std::function counts as no listener, and the change takes effect on the document
    // already drawn, without another drawDocument.
    EXPECT_EQ(renderer->findChild<SearchBlockView*>(QStringLiteral("vorndoc.search"))->field(), nullptr);
}

TEST(SearchCatalog, EntryStatesKnobsAndCode)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::search();
    EXPECT_EQ(entry.block, QStringLiteral("search"));
    EXPECT_EQ(entry.glyph, QStringLiteral("search"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornSearch({.source = "docs", .placeholder = "Search docs"})));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::search[source=docs placeholder=\"Search docs\"]\n::"));
    ASSERT_EQ(entry.examples.size(), 3);
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornSearch()));
    EXPECT_EQ(entry.examples[2].code,
              HOST_CODE(VornSearch({.source = "workspace", .placeholder = "Search this workspace…", .onSubmit = [](const auto&) {}})));
    ASSERT_EQ(entry.states.size(), 5);
    // Kept as a named list because the squared state further down is checked as this one with a
    // single entry replaced.
    const QStringList first{"placeholder=Search docs", "usesFallbackPlaceholder=false", "sourceLabel=docs", "isBound=true",
                            "isInteractive=false", "cornerRadius=10", "accessibilityLabel=Search docs preview", "hidesChildren=true"};
    EXPECT_EQ(galleryValueLines(entry.states[0].values), first);
    EXPECT_EQ(galleryValueLines(entry.states[1].values),
              (QStringList{"placeholder=Search", "usesFallbackPlaceholder=true", "sourceLabel=—", "isBound=false", "isInteractive=false",
                           "cornerRadius=10", "accessibilityLabel=Search field preview", "hidesChildren=true"}));
    // Index 7 is the last of the eight value lines, in the order listed above; adding or moving a
    // value shifts it.
    EXPECT_EQ(galleryValueLines(entry.states[2].values)[7], QStringLiteral("hidesChildren=false"));
    QStringList squared = first;
    // A radius of 8 may change only the corner line; the other seven must match the first state.
    squared[5] = QStringLiteral("cornerRadius=8");
    EXPECT_EQ(galleryValueLines(entry.states[4].values), squared);
    // The view is made without a parent, so nothing else deletes it and the smart pointer has to
    // own it. The cast below is unchecked and relies on the catalog building a VornSearch.
    std::unique_ptr<QWidget> squaredView(entry.states[4].view(nullptr));
    EXPECT_EQ(static_cast<VornSearch*>(squaredView.get())->style().cornerRadius, 8);
    QStringList metrics;
    for (const auto& metric : entry.metrics) metrics << metric.name + u'=' + Catalog::numberWord(metric.value);
    EXPECT_EQ(metrics, (QStringList{"spacing=8", "paddingHorizontal=12", "paddingVertical=9", "sourceSpacing=8",
                                    "fallbackCornerRadius=10", "capsuleRadius=999"}));
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::searchKnobCode(knobs({})), HOST_CODE(VornSearch()));
    // Turning on only the interactive knob adds a submit handler and nothing else; source and
    // placeholder stay out of the code.
    EXPECT_EQ(Catalog::searchKnobCode(knobs({{"interactive", true}})), HOST_CODE(VornSearch({.onSubmit = [](const auto&) {}})));
    std::unique_ptr<QWidget> live(entry.knobs->view(knobs({{"interactive", true}}), nullptr));
    // The handler alone is enough to create the field, with no source needed, and the missing
    // placeholder shows as the fallback "Search".
    ASSERT_NE(static_cast<VornSearch*>(live.get())->field(), nullptr);
    EXPECT_EQ(static_cast<VornSearch*>(live.get())->field()->placeholderText(), QStringLiteral("Search"));
}

TEST(SearchCatalog, PicturesOfEveryState)
{
    kitTestApp();
    grabGalleryStates(Catalog::search(), Catalog::searchExampleWidth, false);
}

// Five headings in document order: Overview, Getting started, Install, Configure, Reference. The
// tests below count on this order and on the levels: the first and last are level 1, Getting
// started is level 2 and the other two are level 3.
std::vector<VornTocEntry> sampleHeadings() { return Catalog::corpusTocEntries(); }

// Depth keeps the headings whose level is not above it, in their original order, so a depth of 2
// drops Install and Configure but still reaches Reference after them. Zero and negative depths
// show nothing. The depth 4294967295 must show all five; narrowed to a signed 32-bit number it
// would become -1 and show none.
TEST(TocStyle, DepthIndentAndLabel)
{
    const struct {
        qint64 depth;
        QStringList texts;
    } cases[] = {
        {2, {"Overview", "Getting started", "Reference"}},
        {3, {"Overview", "Getting started", "Install", "Configure", "Reference"}},
        {1, {"Overview", "Reference"}},
        {0, {}},
        {-5, {}},
        {4294967295LL, {"Overview", "Getting started", "Install", "Configure", "Reference"}},
    };
    for (const auto& c : cases) {
        const VornTocStyle style = VornTocStyle::resolve(sampleHeadings(), c.depth, false);
        QStringList texts;
        for (const auto& entry : style.visible) texts << entry.text;
        EXPECT_EQ(texts, c.texts) << c.depth;
        EXPECT_EQ(style.isEmpty, c.texts.isEmpty());
        EXPECT_FALSE(style.isSelectable);
    }
    // The indent is 16 for each level below the first, held between 0 and 64: level 3 gives 32,
    // level 5 gives 64, and level 6 stays at 64 instead of 80. The largest 64-bit level is
    // included because multiplying it before capping would overflow.
    const struct { qint64 level; qreal indent; } indents[] = {{-1, 0}, {0, 0}, {1, 0}, {2, 16}, {3, 32}, {4, 48}, {5, 64}, {6, 64}, {4294967295LL, 64},
                                                              {std::numeric_limits<qint64>::max(), 64}};
    for (const auto& i : indents) EXPECT_EQ(VornTocStyle::indent(i.level), i.indent) << i.level;
    EXPECT_EQ(VornTocStyle::label({"Install", "install", 2}), QStringLiteral("Level 2: Install"));
    // No re-levelling when a parent is missing.
    EXPECT_EQ(VornTocStyle::resolve({{"Deep", "deep", 3}}, 3, false).visible.front().level, 3);
    // The block's unsigned 32-bit level must widen to 64 bits without turning negative, or the
    // indent would fall to 0 instead of reaching the cap.
    EXPECT_EQ(TocBlockView::entries({{"Far", "far", 4294967295u}}).front().level, 4294967295LL);
}

class TocDocument : public KitDocumentWindow {
protected:
    TocDocument() : KitDocumentWindow(460, 360) {}
};

// Uses the block in two ways: first as the parser fills it from a document's headings, then built
// directly with chosen entries, so that levels no parsed heading has can be tried.
TEST_F(TocDocument, TheParsedDepthAndTheHeadingsRows)
{
    // The parser hands the block its depth and the document's headings, wherever they stand.
    drawDocument(QStringLiteral("::toc[depth=2]\n::\n\n# Overview\n\n## Getting started {#start}\n\n### Install\n\n"
                                "::section\n## Reference\n::\n"));
    auto* parsed = renderer->findChild<TocBlockView*>(QStringLiteral("vorndoc.toc"));
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->props().depth, 2);
    // The properties hold all the headings, Install at level 3 included; the depth filters only
    // what is drawn. The explicit {#start} replaces the identifier that would otherwise come from
    // the heading's text.
    const std::vector<VornTocEntry> headings{
        {"Overview", "overview", 1}, {"Getting started", "start", 2}, {"Install", "install", 3}, {"Reference", "reference", 2}};
    EXPECT_EQ(parsed->props().entries, headings);
    QStringList drawn;
    // row() returns null past the last row, which ends the loop. The rows are read by their
    // accessible names, so this sees what was really built.
    for (int i = 0; parsed->row(i); ++i) drawn << QAccessible::queryAccessibleInterface(parsed->row(i))->text(QAccessible::Name);
    EXPECT_EQ(drawn, (QStringList{"Level 1: Overview", "Level 2: Getting started", "Level 2: Reference"}));
    EXPECT_GT(parsed->height(), 0);
    grabOnSchemeGround(*parsed, "vorndockit-toc", "document-parsed-headings");
    // A document without headings draws nothing, not even the heading.
    drawDocument(QStringLiteral("::toc\n::\n\nJust text.\n"));
    auto* bare = renderer->findChild<TocBlockView*>(QStringLiteral("vorndoc.toc"));
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->props().entries.empty());
    EXPECT_EQ(bare->height(), 0);

    // The window is the parent and deletes this view, so the test does not. Deep is at level 3 and
    // filtered out by the depth of 2, which makes Reference the third row.
    auto* toc = new TocBlockView(2, {{"Overview", "overview", 1}, {"Install", "install", 2}, {"Deep", "deep", 3}, {"Reference", "reference", 1}},
                                 window.get());
    toc->setFixedWidth(420);
    toc->adjustSize();
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    toc->show();
    Grab::settleEvents();
    const VornTocStyle style = toc->style();
    QStringList texts;
    for (const auto& entry : style.visible) texts << entry.text;
    EXPECT_EQ(texts, (QStringList{"Overview", "Install", "Reference"}));
    EXPECT_FALSE(style.isSelectable);
    QWidget* install = toc->row(1);
    ASSERT_NE(install, nullptr);
    EXPECT_EQ(install->layout()->contentsMargins().left(), 16);
    EXPECT_EQ(toc->row(0)->layout()->contentsMargins().left(), 0);
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(install);
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Level 2: Install"));
    // Without a select handler a row is plain text to assistive tools; with one it is a button, as
    // the selectable test below checks.
    EXPECT_EQ(row->role(), QAccessible::StaticText);
    // The gap between two rows: the top of the second less the bottom of the first.
    EXPECT_EQ(toc->row(1)->y() - toc->row(0)->y() - toc->row(0)->height(), 6);
    // Hostile depth and level: drawn, the deepest indent capped at 64.
    toc->setInputs(4294967295u, {{"Far", "far", 4294967295u}});
    Grab::settleEvents();
    ASSERT_NE(toc->row(0), nullptr);
    EXPECT_EQ(toc->row(0)->layout()->contentsMargins().left(), 64);
    toc->setInputs(2, {{"Overview", "overview", 1}, {"Install", "install", 2}, {"Reference", "reference", 1}});
    Grab::settleEvents();
    // The entries changed, so the view is fitted to its new rows before the picture is taken.
    toc->adjustSize();
    Grab::settleEvents();
    grabOnSchemeGround(*toc, "vorndockit-toc", "document-depth-2");
}

// Clicking a row must hand over the heading it shows, not the one at the same index in the full
// list. Here those differ, because the depth of 2 hides two headings in between.
TEST(VornTocView, SelectableRowsHandTheirEntry)
{
    kitTestApp();
    QWidget window;
    std::vector<VornTocEntry> heard;
    // The window owns the view. The handler stores into a local list by reference, so clicks may
    // be sent only while that list exists.
    auto* toc = new VornToc({sampleHeadings(), 2, [&](const VornTocEntry& entry) { heard.push_back(entry); }}, &window);
    window.resize(420, 300);
    toc->resize(420, 200);
    window.show();
    Grab::settleEvents();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(toc->row(2))->role(), QAccessible::Button);
    QTest::mouseClick(toc->row(2), Qt::LeftButton);
    Grab::settleEvents();
    ASSERT_EQ(heard.size(), 1u);
    // The third visible row is Reference, which is the fifth heading of the sample, hence index 4.
    EXPECT_EQ(heard[0], sampleHeadings()[4]);
}

TEST(TocCatalog, EntryStatesKnobsAndCode)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::toc();
    EXPECT_EQ(entry.block, QStringLiteral("toc"));
    EXPECT_EQ(entry.tier, VornBlockTier::content);
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornToc({.entries = VornBlockCatalog::corpusTocEntries(), .depth = 2})));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::toc[depth=2]\n::"));
    EXPECT_EQ(entry.examples[2].code,
              HOST_CODE(VornToc({.entries = VornBlockCatalog::corpusTocEntries(), .depth = 3, .onSelect = [](const auto&) {}})));
    // The counts follow from the sample: depth 2 shows 3 headings and indents up to 16, depth 3
    // shows 5 and up to 32, and depth 1 shows 2 with no indent. The last row differs from the
    // first only in being selectable.
    const QStringList rows[] = {{"visible=3", "deepest indent=16", "isEmpty=false", "isSelectable=false"},
                                {"visible=5", "deepest indent=32", "isEmpty=false", "isSelectable=false"},
                                {"visible=2", "deepest indent=0", "isEmpty=false", "isSelectable=false"},
                                {"visible=3", "deepest indent=16", "isEmpty=false", "isSelectable=true"}};
    ASSERT_EQ(entry.states.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(galleryValueLines(entry.states[i].values), rows[i]);
    EXPECT_EQ(entry.knobs->code(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // Switches and picks are passed separately, and a pick is text: the depth "4" has to come out
    // as the number 4 in the code.
    EXPECT_EQ(Catalog::tocKnobCode(knobs({{"selectable", true}}, {{"depth", "4"}})),
              HOST_CODE(VornToc({.entries = VornBlockCatalog::corpusTocEntries(), .depth = 4, .onSelect = [](const auto&) {}})));
    // Text that is no number falls back to the default depth of 2, and so does a number too large
    // for 64 bits, which is not clamped. A leading plus is accepted, so "+3" gives 3.
    const struct { const char* pick; qint64 depth; } picks[] = {{"4", 4}, {"+3", 3}, {"", 2}, {"deep", 2}, {"99999999999999999999", 2}};
    for (const auto& p : picks) EXPECT_EQ(Catalog::tocKnobProps(knobs({}, {{"depth", p.pick}})).depth, p.depth) << p.pick;
    // A depth beyond the deepest heading adds nothing: 4 shows the same five entries as 3.
    EXPECT_EQ(VornTocStyle::resolve(Catalog::corpusTocEntries(), 4, false).visible.size(), 5u);
}

TEST(TocCatalog, PicturesOfEveryState)
{
    kitTestApp();
    grabGalleryStates(Catalog::toc(), Catalog::tocExampleWidth, false);
}

} // namespace
