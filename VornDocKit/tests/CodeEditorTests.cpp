/*
 * Checks the code editor block and the editor mount block from three sides: the resolved style as
 * plain values, the widgets a drawn document holds, and the catalogue entries. The style tests
 * need no window, since they pass content, language, source and the line number switch to a
 * resolver and read back its fields. The document tests write markup, draw it through the shared
 * window fixture and then look up the editor under the renderer, so drawing has to come before any
 * lookup. The catalogue tests hold usage text, state tables, metrics and knob output to literal
 * words, so a changed default or label has to be changed here too.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Code/VornCode.h"
#include "VornDocKit/Blocks/CodeEditor/CodeEditorBlockView.h"
#include "VornDocKit/Blocks/CodeEditor/VornCodeEditorCatalog.h"
#include "VornDocKit/Blocks/EditorMount/VornEditorMountCatalog.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"

#include <QAccessible>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
namespace Grab = Platform::ViewKit::Testing;
using Well = VornCodeEditorStyle::Well;

namespace {

// Each row gives four inputs and then the values expected from them. Content made only of blanks
// and line breaks counts as nothing authored, so it gives the placard with zero lines, while
// leading blank lines before real text are counted: "\n\nx\n\n" splits into five pieces, the empty
// last one is dropped and four lines remain.
TEST(CodeEditorStyle, LinesGutterBindingAndLabels)
{
    const std::optional<QString> none;
    const QString rust = Catalog::codeEditorRustSource();
    const struct {
        QString content;
        std::optional<QString> lang, source;
        bool lineNumbers;
        Well well;
        int lines;
        QStringList gutter;
        // The source line and the detail differ on purpose. With code present, a source gives only
        // the source line; on the placard the detail repeats that line, or reads "No content
        // authored" when there is no source.
        std::optional<QString> sourceLine, detail;
        // The spoken label leaves out the language when it is absent or blank, and says
        // "read-only" only for the editor well, not for the placard.
        QString spoken;
    } cases[] = {
        {rust, "rust", none, true, Well::editor, 3, {"1", "2", "3"}, none, none, "Code editor (read-only) · rust"},
        {rust, "rust", none, false, Well::editor, 3, {}, none, none, "Code editor (read-only) · rust"},
        {rust, none, none, true, Well::editor, 3, {"1", "2", "3"}, none, none, "Code editor (read-only)"},
        {rust, "  ", none, true, Well::editor, 3, {"1", "2", "3"}, none, none, "Code editor (read-only)"},
        {"x = 1\n", " swift\t", "  doc.source ", false, Well::editor, 1, {}, "source: doc.source", none, "Code editor (read-only) · swift"},
        {"a\n\nb", none, none, true, Well::editor, 3, {"1", "2", "3"}, none, none, "Code editor (read-only)"},
        {"\n\nx\n\n", none, none, true, Well::editor, 4, {"1", "2", "3", "4"}, none, none, "Code editor (read-only)"},
        {"", none, "doc.source", false, Well::placard, 0, {}, "source: doc.source", "source: doc.source", "Code editor. source: doc.source"},
        {"", none, none, false, Well::placard, 0, {}, none, "No content authored", "Code editor. No content authored"},
        {"", none, "doc.source", true, Well::placard, 0, {}, "source: doc.source", "source: doc.source", "Code editor. source: doc.source"},
        {"\n \n\t\n", "rust", none, true, Well::placard, 0, {}, none, "No content authored", "Code editor. No content authored"},
    };
    for (const auto& c : cases) {
        const VornCodeEditorStyle style = VornCodeEditorStyle::resolve(c.content, c.lang, c.source, c.lineNumbers);
        const std::string what = c.content.toStdString();
        EXPECT_EQ(style.well, c.well) << what;
        EXPECT_EQ(style.lineCount, c.lines) << what;
        EXPECT_EQ(style.gutter, c.gutter) << what;
        // Whether the gutter shows follows from the numbers, not from the request: empty content
        // with line numbers asked for has lineNumbers true, an empty gutter and showsGutter false.
        EXPECT_EQ(style.showsGutter, !c.gutter.isEmpty()) << what;
        EXPECT_EQ(style.lineNumbers, c.lineNumbers) << what;
        // The content comes back untouched, outer blanks and final line break included, even where
        // the lines counted from it are fewer.
        EXPECT_EQ(style.content, c.content) << what;
        // This only holds the chip to the resolved language. That the language is trimmed is shown
        // by the spoken label, where " swift\t" is read out as "swift".
        EXPECT_EQ(style.langChip, style.lang) << what;
        EXPECT_EQ(style.sourceLine, c.sourceLine) << what;
        EXPECT_EQ(style.isBound, c.sourceLine.has_value()) << what;
        EXPECT_EQ(style.detail, c.detail) << what;
        EXPECT_EQ(style.accessibilityLabel, c.spoken) << what;
    }
    QString hundredTwenty;
    for (int i = 1; i <= 120; ++i) hundredTwenty += QStringLiteral("line %1\n").arg(i);
    const VornCodeEditorStyle long_ = VornCodeEditorStyle::resolve(hundredTwenty, none, none, true);
    // A fatal check, because front() and back() must not be called on an empty list.
    ASSERT_EQ(long_.gutter.size(), 120);
    EXPECT_EQ(long_.gutter.front(), "1");
    EXPECT_EQ(long_.gutter.back(), "120");
}

// Draws documents in a window built with 520 and 700, and finds the code editor in what was drawn.
// The search runs anew on each call, so after a second drawDocument a test gets the editor that
// stands under the renderer then. It gives null when no such view was drawn, which is why the
// tests assert on it before using it.
class CodeEditorDocument : public KitDocumentWindow {
protected:
    CodeEditorDocument() : KitDocumentWindow(520, 700) {}
    VornCodeEditor* editor() const
    {
        auto* view = renderer->findChild<CodeEditorBlockView*>();
        return view ? view->editor() : nullptr;
    }
};

// The numbers and the code are separate widgets, so nothing but matching geometry keeps them
// level. The test compares baselines in the editor's coordinates, then scrolls the code sideways
// and expects the gutter not to move.
TEST_F(CodeEditorDocument, EveryNumberStandsLevelWithItsLineAndStaysWhileTheCodeScrolls)
{
    QString body;
    // One arg(i) fills both %1 marks with the same number. The lines are long so that the strip
    // has something to scroll, and each ends in a break so that the closing :: starts its own
    // line.
    for (int i = 1; i <= 120; ++i) body += QStringLiteral("let value%1 = compute(%1) // a line long enough to scroll sideways at this width\n").arg(i);
    drawDocument(QStringLiteral("::code-editor[lang=rust line-numbers=true]\n") + body + QStringLiteral("::\n"));
    ASSERT_NE(editor(), nullptr);
    VornCodeEditorGutter* gutter = editor()->gutter();
    ASSERT_NE(gutter, nullptr);
    EXPECT_EQ(gutter->numbers().size(), 120);
    VornCodeListing* listing = editor()->listing()->listing();
    // The metrics come from the standard style with no language, path or highlights. The editor's
    // listing has to use this same font, or the ascent added below would put the expected
    // baselines in the wrong place.
    const QFontMetricsF metrics(VornCodeStyle::resolve(VornDocReadingStyle::standard, false, false, 0).font());
    // The first two rows, one in the middle and the last. A small error in row height adds up on
    // the way down: 0.05 points a row would pass at row 1 but be about 6 points off at row 119,
    // far over the tolerance of 1.
    for (int i : {0, 1, 59, 119}) {
        // The row's top is turned into a baseline by adding the ascent. The gutter already reports
        // a baseline, so its side below adds none; both are mapped to the editor because the two
        // widgets have different origins.
        const double lineBaseline = listing->mapTo(editor(), QPoint(0, 0)).y() + listing->lineRect(i).top() + metrics.ascent();
        const double numberBaseline = gutter->mapTo(editor(), QPoint(0, 0)).y() + gutter->baseline(i);
        EXPECT_NEAR(numberBaseline, lineBaseline, 1.0) << i;
    }
    QScrollBar* sideways = editor()->listing()->strip()->horizontalScrollBar();
    // Fatal, because with a maximum of 0 the scroll below would do nothing and the unmoved gutter
    // would prove nothing.
    ASSERT_GT(sideways->maximum(), 0);
    const QPoint before = gutter->mapTo(editor(), QPoint(0, 0));
    sideways->setValue(sideways->maximum());
    Grab::settleEvents();
    EXPECT_EQ(gutter->mapTo(editor(), QPoint(0, 0)), before);
    // The x compared with is the gutter's right edge plus 10, the gutterSpacing the catalogue test
    // lists. After the scroll the listing must no longer begin there.
    EXPECT_NE(listing->mapTo(editor(), QPoint(0, 0)).x(), before.x() + gutter->width() + 10);
}

// The window's reading style is dorIdu, which gives a plain code block the dorIdu card, yet the
// editor's listing has to stay on the standard one. The same document puts tags in the body and in
// the source, and both have to come back character for character.
TEST_F(CodeEditorDocument, TheListingKeepsItsStandardLookAndAuthoredMarkupStaysText)
{
    // The environment is read, changed in one field and written back, so its other values stay as
    // they were. This comes before drawDocument so that the editor is drawn with the new reading
    // style already in place.
    VornDocEnvironment environment = VornDocEnvironment::of(window.get());
    environment.readingStyle = VornDocReadingStyle::dorIdu;
    VornDocEnvironment::set(window.get(), environment);
    // The source value holds a space, so it is quoted, unlike the bare doc.source further down.
    drawDocument(QStringLiteral("::code-editor[lang=html source=\"<a href=https://x>doc</a>\"]\n<img src=https://x/y.png>\n::\n"));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->listing()->style().card, VornCodeStyle::Card::standard);
    EXPECT_EQ(editor()->listing()->listing()->drawnLines(), QStringList{"<img src=https://x/y.png>"});
    ASSERT_NE(editor()->footnote(), nullptr);
    EXPECT_EQ(editor()->footnote()->text(), QStringLiteral("source: <a href=https://x>doc</a>"));
    ASSERT_NE(editor()->languageChip(), nullptr);
    EXPECT_EQ(editor()->languageChip()->text(), QStringLiteral("html"));
    EXPECT_EQ(editor()->readOnlyChip()->text(), QStringLiteral("read-only"));
    // The name is read through the accessibility interface of the card, so this covers the label
    // as it reaches the widget and not only the string the style resolved.
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(editor()->card());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->text(QAccessible::Name), QStringLiteral("Code editor (read-only) · html"));
    // The gutter was not asked for, and the placard stands for a body of blanks.
    EXPECT_EQ(editor()->gutter(), nullptr);
    drawDocument(QStringLiteral("::code-editor[line-numbers=true source=doc.source]\n   \n::\n"));
    // The editor has to be looked up and checked again, since the second drawDocument has replaced
    // the content.
    ASSERT_NE(editor(), nullptr);
    EXPECT_NE(editor()->placard(), nullptr);
    EXPECT_EQ(editor()->gutter(), nullptr);
    // Card and placard exclude each other here: a blank body leaves no card, even with line
    // numbers and a source authored.
    EXPECT_EQ(editor()->card(), nullptr);
}

// Holds the code editor's catalogue entry to its exact words, then builds a widget from several
// knob settings to see that the generated code and the view agree on whether there is content.
TEST(CodeEditorCatalog, EntryStatesPropsMetricsKnobs)
{
    // Comes first because widgets are built below, and Qt needs an application object before the
    // first widget.
    kitTestApp();
    const VornBlockEntry& entry = Catalog::codeEditor();
    EXPECT_EQ((QStringList{entry.block, entry.component, entry.adapter, entry.style, entry.folder, entry.glyph}),
              (QStringList{"code-editor", "VornCodeEditor", "CodeEditorBlockView", "VornCodeEditorStyle", "Blocks/CodeEditor", "code"}));
    EXPECT_EQ(entry.tier, VornBlockTier::chrome);
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornCodeEditor({.content = VornBlockCatalog::codeEditorRustSource(), .lang = "rust", .lineNumbers = true})));
    EXPECT_EQ(entry.vornUsage, "::code-editor[lang=rust line-numbers=true]\nfn main() {}\n::");
    // Splitting gives exactly three pieces, so the sample has no final line break; one would add
    // an empty fourth piece. The state table relies on this for its line count of 3.
    EXPECT_EQ(Catalog::codeEditorRustSource().split(u'\n'), (QStringList{"fn main() {", "    println!(\"hello, vorn\");", "}"}));
    EXPECT_FALSE(Catalog::codeEditorSwiftSource().contains(u'\n'));
    QStringList examples;
    for (const VornBlockExample& example : entry.examples) {
        EXPECT_EQ(example.width, 460.0);
        // Title and code are joined so that one list comparison covers the wording, the code and
        // the order of the examples.
        examples << example.title + " | " + example.code;
    }
    EXPECT_EQ(examples,
              (QStringList{"Rust, with the gutter | " + entry.codeUsage,
                           "Swift, no gutter | " + HOST_CODE(VornCodeEditor({.content = VornBlockCatalog::codeEditorSwiftSource(), .lang = "swift"})),
                           "No language authored — the head keeps its read-only chip | " +
                               HOST_CODE(VornCodeEditor({.content = VornBlockCatalog::codeEditorRustSource(), .lineNumbers = true})),
                           "Bound and authored — the source rides under the well | " +
                               HOST_CODE(VornCodeEditor({.content = VornBlockCatalog::codeEditorSwiftSource(), .lang = "swift", .source = "doc.source"})),
                           "Bound, nothing authored — the placard | " + HOST_CODE(VornCodeEditor({.source = "doc.source"})),
                           "Neither — the empty sentence | " + HOST_CODE(VornCodeEditor())}));
    // A dash stands for an absent value or an empty gutter. The last row keeps lineNumbers true
    // beside showsGutter false, because the switch records the request while the gutter needs at
    // least one line.
    expectStateTable(entry, {"well", "lang", "showsLang", "lineNumbers", "showsGutter", "lineCount", "gutter", "sourceLine", "isBound", "detail"},
                     {{"editor, gutter on", {"editor", "rust", "true", "true", "true", "3", "1 2 3", "—", "false", "—"}},
                      {"editor, gutter off", {"editor", "rust", "true", "false", "false", "3", "—", "—", "false", "—"}},
                      {"editor, one line", {"editor", "swift", "true", "true", "true", "1", "1", "—", "false", "—"}},
                      {"editor, no lang", {"editor", "—", "false", "true", "true", "3", "1 2 3", "—", "false", "—"}},
                      {"editor, bound — the footnote", {"editor", "swift", "true", "false", "false", "1", "—", "source: doc.source", "true", "—"}},
                      {"placard, bound", {"placard", "—", "false", "false", "false", "0", "—", "source: doc.source", "true", "source: doc.source"}},
                      {"placard, unbound", {"placard", "—", "false", "false", "false", "0", "—", "—", "false", "No content authored"}},
                      {"placard, gutter asked for over nothing",
                       {"placard", "—", "false", "true", "false", "0", "—", "source: doc.source", "true", "source: doc.source"}}});
    QStringList props;
    for (const VornBlockProp& prop : entry.props) props << prop.name + " | " + prop.type;
    EXPECT_EQ(props, (QStringList{"content | QString", "lang | std::optional<QString>", "source | std::optional<QString>", "lineNumbers | bool"}));
    // The content is the one checked here as coming from the block's body. The attribute for
    // lineNumbers is spelt line-numbers, so the two names have to be paired explicitly.
    EXPECT_EQ(entry.props[0].provenance, VornBlockProp::Provenance::body("the code, verbatim"));
    EXPECT_EQ(entry.props[3].provenance, VornBlockProp::Provenance::attribute("line-numbers"));
    EXPECT_EQ(metricWords(entry), (QStringList{"headSpacing=8 pt", "headPaddingHorizontal=12 pt", "headPaddingVertical=6 pt", "chipPaddingHorizontal=5 pt",
                                               "chipPaddingVertical=2 pt", "chipCornerRadius=4 pt", "bodyPadding=12 pt", "gutterSpacing=10 pt",
                                               "gutterTopInset=10 pt", "cornerRadius=8 pt", "footnoteSpacing=6 pt"}));
    // The knobs at their defaults have to produce the entry's own usage text, so changing a
    // default means changing the usage with it.
    EXPECT_EQ(Catalog::codeEditorKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // An absent content pick falls back to the Rust sample, as the last row shows, whereas the
    // word "none" leaves content out. An empty language pick also leaves the language out of the
    // code.
    const struct {
        VornBlockKnobValues values;
        QString code;
        bool placard;
    } knobCases[] = {
        {knobs({}, {{"content", "none"}, {"lang", "none"}}), HOST_CODE(VornCodeEditor()), true},
        {knobs({{"lineNumbers", true}}, {{"content", "none"}, {"lang", "none"}}), HOST_CODE(VornCodeEditor({.lineNumbers = true})), true},
        {knobs({{"source", true}}, {{"content", "swift"}, {"lang", "swift"}}),
         HOST_CODE(VornCodeEditor({.content = VornBlockCatalog::codeEditorSwiftSource(), .lang = "swift", .source = "doc.source"})), false},
        {knobs({}, {{"lang", ""}}), HOST_CODE(VornCodeEditor({.content = VornBlockCatalog::codeEditorRustSource()})), false},
    };
    for (const auto& c : knobCases) {
        EXPECT_EQ(Catalog::codeEditorKnobCode(c.values), c.code);
        // The view is made without a parent, so the unique_ptr is its sole owner and deletes it at
        // the end of each round.
        std::unique_ptr<QWidget> view(entry.knobs->view(c.values, nullptr));
        // The cast is unchecked and holds only while this entry's view function returns a
        // VornCodeEditor.
        EXPECT_EQ(static_cast<VornCodeEditor*>(view.get())->placard() != nullptr, c.placard) << c.code.toStdString();
    }
    grabGalleryPictures(entry, Catalog::codeEditorExampleWidth, false);
}

// The mount entry has no body, so unlike the code editor its whole state comes from attributes. A
// missing source or language still gives a card, with "no source" and the chip word "text" in
// their places.
TEST(CodeEditorCatalog, EditorMountEntry)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::editorMount();
    EXPECT_EQ((QStringList{entry.block, entry.component, entry.adapter, entry.style, entry.folder, entry.glyph}),
              (QStringList{"editor", "VornEditorMount", "EditorMountBlockView", "VornEditorMountStyle", "Blocks/EditorMount", "edit"}));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornEditorMount({.source = "/docs/readme.vorn", .lang = "vorndoc", .preview = true})));
    EXPECT_EQ(entry.vornUsage, "::editor[source=/docs/readme.vorn lang=vorndoc preview=true]\n::");
    QStringList examples;
    for (const VornBlockExample& example : entry.examples) {
        EXPECT_EQ(example.width, 400.0);
        examples << example.title + " | " + example.code;
    }
    EXPECT_EQ(examples, (QStringList{"A VornDoc editor with a live preview | " + entry.codeUsage,
                                     "A code editor, no preview | " + HOST_CODE(VornEditorMount({.source = "/src/main.rs", .lang = "rust"})),
                                     "No language — the chip reads text | " + HOST_CODE(VornEditorMount({.source = "/notes/draft.txt"})),
                                     "No source — an empty editor, still a card | " + HOST_CODE(VornEditorMount())}));
    // Lang shows what was authored and chip what is drawn: a blank language gives a dash, the chip
    // "text" and usesFallbackLang true. Source and language are trimmed, and a source of blanks
    // alone counts as absent.
    expectStateTable(entry, {"source", "source line", "lang", "chip", "usesFallbackLang", "preview"},
                     {{"vorndoc with preview", {"/docs/readme.vorn", "/docs/readme.vorn", "vorndoc", "vorndoc", "false", "with preview"}},
                      {"no preview — one chip", {"/src/main.rs", "/src/main.rs", "rust", "rust", "false", "no preview"}},
                      {"no language — the chip reads text", {"/notes/draft.txt", "/notes/draft.txt", "—", "text", "true", "no preview"}},
                      {"a blank language reads text", {"/notes/draft.txt", "/notes/draft.txt", "—", "text", "true", "no preview"}},
                      {"source and language are trimmed", {"/src/main.rs", "/src/main.rs", "rust", "rust", "false", "no preview"}},
                      {"a blank source is absent", {"—", "no source", "vorndoc", "vorndoc", "false", "with preview"}},
                      {"nothing authored — an empty editor, still a card", {"—", "no source", "—", "text", "true", "no preview"}}});
    EXPECT_EQ(metricWords(entry), (QStringList{"padding=16 pt", "spacing=8 pt", "headSpacing=8 pt", "glyphSize=15 pt", "chipPaddingHorizontal=8 pt",
                                               "chipPaddingVertical=2 pt", "chipCornerRadius=5 pt", "chipTintAlpha=0.12 alpha"}));
    // Here each prop is read from an attribute of exactly its own name, so a prop with a
    // differently spelt attribute, or one taken from the body, would fail.
    for (const VornBlockProp& prop : entry.props) EXPECT_EQ(prop.provenance, VornBlockProp::Provenance::attribute(prop.name));
    EXPECT_EQ(Catalog::editorMountKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // Knob values left out count as off, which differs from the defaults on the line above, where
    // source, language and preview are all on.
    EXPECT_EQ(Catalog::editorMountKnobCode(knobs({})), HOST_CODE(VornEditorMount()));
    EXPECT_EQ(Catalog::editorMountKnobProps(knobs({{"lang", true}})), (Catalog::EditorMountKnobProps{false, true, false}));
    // With the knobs off the widget has no source, yet it still has to be built and carry the
    // label for the missing source.
    std::unique_ptr<QWidget> empty(entry.knobs->view(knobs({}), nullptr));
    EXPECT_EQ(static_cast<VornEditorMount*>(empty.get())->missingSourceLabel()->text(), QStringLiteral("no source"));
    grabGalleryPictures(entry, Catalog::editorMountExampleWidth, false);
}

} // namespace
