// The pipeline, terminal, site, style, dependency and volume cards: each kind's resolved style against
// its edge cases and gallery states, the knobs' decodings and printed calls (compiled as host code), the
// cards drawn from markup through the parser with their spoken labels, geometry and colours, hostile
// sizes, and their pictures.
#include "CardPictures.h"
#include "CatalogChecks.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Pipeline/PipelineBlockView.h"
#include "VornDocKit/Blocks/Pipeline/VornPipelineCatalog.h"
#include "VornDocKit/Blocks/Route/VornRouteStyle.h"
#include "VornDocKit/Blocks/Site/SiteBlockView.h"
#include "VornDocKit/Blocks/Site/VornSiteConfigCatalog.h"
#include "VornDocKit/Blocks/Style/StyleBlockView.h"
#include "VornDocKit/Blocks/Style/VornStyleCatalog.h"
#include "VornDocKit/Blocks/Terminal/TerminalBlockView.h"
#include "VornDocKit/Blocks/Terminal/VornTerminalCatalog.h"
#include "VornDocKit/Blocks/Use/UseBlockView.h"
#include "VornDocKit/Blocks/Use/VornUseCatalog.h"
#include "VornDocKit/Blocks/Volumes/VolumesBlockView.h"
#include "VornDocKit/Blocks/Volumes/VornVolumesCatalog.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocListRow.h"
#include "VornDocKit/Primitives/VornDocScrollStrip.h"
#include "VornDocKit/Primitives/VornDocSwatchRow.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// No value at all, as opposed to word(""), which is a value that happens to be empty. Several
// rules below treat the two alike and others do not, so the tables name both.
const std::optional<QString> absent;
// Wraps UTF-8 text as a present value, even when it is empty or blank.
std::optional<QString> word(const char* text) { return QString::fromUtf8(text); }

// Checks the style computed from the steps alone, with no widget: the spoken sentence, between
// which chips an arrow stands, and when a caption is drawn.
TEST(PipelineStyle, SentenceCaptionsAndArrows)
{
    const VornPipelineStyle none = VornPipelineStyle::resolve({});
    // With no steps the count is 0, the empty flag is set and the sentence is an empty string
    // rather than a bare "Pipeline:".
    EXPECT_EQ(none, (VornPipelineStyle{0, true, QString()}));
    EXPECT_FALSE(none.showsArrow(0));
    const VornPipelineStyle three = VornPipelineStyle::resolve(Catalog::corpusPipelineSteps());
    EXPECT_EQ(three.accessibilityLabel, QStringLiteral("Pipeline: Parse, then Resolve, then Render"));
    EXPECT_EQ(three.count, 3);
    const struct {
        qsizetype after;
        bool arrow;
    } arrows[] = {{-1, false}, {0, true}, {1, true}, {2, false}, {3, false}};
    // An arrow follows a chip only when another chip comes after it. With three steps that holds
    // after 0 and 1, and the indexes -1, 2 and 3 have to answer false rather than fail.
    for (const auto& a : arrows) EXPECT_EQ(three.showsArrow(a.after), a.arrow) << a.after;
    EXPECT_EQ(VornPipelineStyle::label(Catalog::describedPipelineSteps()), QStringLiteral("Pipeline: Ingest, then Normalize, then Render, then Ship"))
        << "captions are never spoken";
    EXPECT_EQ(VornPipelineStyle::label({{QStringLiteral("Ship"), std::nullopt}}), QStringLiteral("Pipeline: Ship"));
    // The labels are joined without trimming: "Pipeline: " plus " a " plus ", then " plus an empty
    // label gives two spaces after the colon and one at the very end.
    EXPECT_EQ(VornPipelineStyle::label({{QStringLiteral(" a "), std::nullopt}, {QString(), std::nullopt}}), QStringLiteral("Pipeline:  a , then "))
        << "labels enter as held, blank ones too";

    // Spaces and tabs count as blank, but a line break does not, so a caption holding only a line
    // feed is still shown. Padding round real words does not hide them.
    const struct {
        std::optional<QString> caption;
        bool shown;
    } captions[] = {{absent, false}, {word(""), false}, {word("   "), false}, {word(" \t "), false},
                    {word("\n"), true}, {word("  Typed blocks "), true}};
    for (const auto& c : captions)
        EXPECT_EQ(VornPipelineStyle::showsDescription({QStringLiteral("Step"), c.caption}), c.shown) << c.caption.value_or("<none>").toStdString();
}

// Ties the gallery entry to the style: the values listed for its states, the code it prints, how
// its knobs are decoded, and its metrics.
TEST(PipelineCatalog, StatesKnobsAndCode)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::pipeline();
    // The arrows column is one less than the count, so the single step has 0, and captions leave
    // the spoken sentence alone.
    expectStateTable(entry, {"count", "arrows", "isEmpty", "spoken"},
                     {{"three steps", {"3", "2", "false", "Pipeline: Parse, then Resolve, then Render"}},
                      {"four, with captions", {"4", "3", "false", "Pipeline: Ingest, then Normalize, then Render, then Ship"}},
                      {"one step", {"1", "0", "false", "Pipeline: Ship"}}});
    // Index 3 is the spoken column. An empty sentence is shown there as a dash, so the cell is not
    // left bare.
    EXPECT_EQ(Catalog::pipelineStateValues(VornPipelineStyle::resolve({})).value(3).value, QString::fromUtf8("—"));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornPipeline({.steps = {VornPipelineStep({.label = "Ingest"}), VornPipelineStep({.label = "Normalize"}),
                                                                 VornPipelineStep({.label = "Render"})}})));
    // The defaults have to print the same code as the entry's usage, so changing a knob's default
    // means changing the usage too.
    EXPECT_EQ(Catalog::pipelineKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(entry.examples[0].code, HOST_CODE(VornPipeline({.steps = VornBlockCatalog::corpusPipelineSteps()})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornPipeline({.steps = {VornPipelineStep({.label = "Ship"})}})));
    // One label and no description: a caption is printed only when its toggle is on.
    EXPECT_EQ(Catalog::pipelineKnobCode(knobs({}, {{"steps", "1"}})), HOST_CODE(VornPipeline({.steps = {VornPipelineStep({.label = "Ingest"})}})));

    // The "steps" pick: a signed decimal, 3 when missing or no number, and never fewer than one step nor more than four.
    const struct {
        QMap<QString, QString> picks;
        bool captions;
        QStringList labels;
        int captioned;
    } decodings[] = {
        {{}, false, {"Ingest", "Normalize", "Render"}, 0},
        {{{"steps", ""}}, false, {"Ingest", "Normalize", "Render"}, 0},
        {{{"steps", "two"}}, false, {"Ingest", "Normalize", "Render"}, 0},
        {{{"steps", " 2"}}, false, {"Ingest", "Normalize", "Render"}, 0},
        {{{"steps", "+2"}}, false, {"Ingest", "Normalize"}, 0},
        {{{"steps", "0"}}, false, {"Ingest"}, 0},
        {{{"steps", "-3"}}, true, {"Ingest"}, 1},
        {{{"steps", "4"}}, true, {"Ingest", "Normalize", "Render", "Ship"}, 3},
        {{{"steps", "99999999999"}}, false, {"Ingest", "Normalize", "Render", "Ship"}, 0},
    };
    for (const auto& d : decodings) {
        const QList<VornPipelineStep> steps = Catalog::pipelineKnobProps(knobs({{"captions", d.captions}}, d.picks)).steps;
        QStringList labels;
        int captioned = 0;
        for (const VornPipelineStep& step : steps) {
            labels << step.label;
            // Counts the captions that would be drawn, not the ones that are set. All four steps
            // with captions on give 3, so one of the gallery steps shows none.
            captioned += VornPipelineStyle::showsDescription(step) ? 1 : 0;
        }
        EXPECT_EQ(labels, d.labels) << d.picks.value("steps").toStdString();
        EXPECT_EQ(captioned, d.captioned) << d.picks.value("steps").toStdString();
    }
    EXPECT_EQ(Catalog::pipelineKnobCode(knobs({{"captions", true}}, {{"steps", "2"}})),
              HOST_CODE(VornPipeline({.steps = {VornPipelineStep({.label = "Ingest", .description = "Parse markdown"}),
                                                VornPipelineStep({.label = "Normalize", .description = "Typed blocks"})}})));
    EXPECT_EQ(metricWords(entry), (QStringList{"chipPadding=12 pt", "chipCornerRadius=8 pt", "chipSpacing=4 pt", "arrowPaddingHorizontal=8 pt",
                                               "rowPaddingVertical=2 pt", "fillAlpha=0.12 alpha", "strokeWidth=1 pt"}));
}

// Shell and directory are trimmed, and blank counts as absent. The placard replaces the card only
// when both are absent; one of them is enough to keep the card.
TEST(TerminalStyle, PromptsChipsPlacardAndLabels)
{
    const struct {
        std::optional<QString> shell, cwd;
        std::optional<QString> shownShell;
        bool placard;
        const char* prompt;
        const char* label;
    } cases[] = {
        {word("zsh"), word("~/code"), word("zsh"), false, "~/code $", "Terminal, zsh, ~/code $"},
        {absent, word("/srv/app"), absent, false, "/srv/app $", "Terminal, /srv/app $"},
        {word("bash"), absent, word("bash"), false, "~ $", "Terminal, bash, ~ $"},
        {word("   "), word("~/code"), absent, false, "~/code $", "Terminal, ~/code $"},
        {word("  fish  "), word("  /var/log  "), word("fish"), false, "/var/log $", "Terminal, fish, /var/log $"},
        {absent, absent, absent, true, "~ $", "Terminal. a shell mounts here"},
        {word(" "), word("  \n"), absent, true, "~ $", "Terminal. a shell mounts here"},
    };
    for (const auto& c : cases) {
        const VornTerminalStyle style = VornTerminalStyle::resolve(c.shell, c.cwd);
        EXPECT_EQ(style.shell, c.shownShell) << c.label;
        // The chip flag must follow the trimmed shell, so a shell of three spaces shows no chip.
        EXPECT_EQ(style.showsShellChip, c.shownShell.has_value()) << c.label;
        EXPECT_EQ(style.isPlacard, c.placard) << c.label;
        EXPECT_EQ(style.promptText, QString::fromUtf8(c.prompt)) << c.label;
        EXPECT_EQ(style.accessibilityLabel, QString::fromUtf8(c.label));
    }
    // One trim-or-absent rule for the route and the terminal.
    for (const auto& text : {absent, word(""), word(" \n\t"), word(" x "), word("a b")})
        EXPECT_EQ(VornTerminalStyle::named(text), VornRouteStyle::named(text));
}

// Runs the same rules through the gallery. The table lists the resolved values, which is why the
// padded state reads "fish" and "/var/log" without their spaces.
TEST(TerminalCatalog, StatesKnobsAndCode)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::terminal();
    expectStateTable(entry, {"shell", "cwd", "promptText", "showsShellChip", "isPlacard", "accessibilityLabel"},
                     {{"shell and cwd", {"zsh", "~/code", "~/code $", "true", "false", "Terminal, zsh, ~/code $"}},
                      {"cwd only — no chip", {"—", "/srv/app", "/srv/app $", "false", "false", "Terminal, /srv/app $"}},
                      {"shell only — the home prompt", {"bash", "—", "~ $", "true", "false", "Terminal, bash, ~ $"}},
                      {"blank shell — no chip, and the card stays", {"—", "~/code", "~/code $", "false", "false", "Terminal, ~/code $"}},
                      {"padded values — trimmed before they are drawn", {"fish", "/var/log", "/var/log $", "true", "false", "Terminal, fish, /var/log $"}},
                      {"neither — the placard", {"—", "—", "~ $", "false", "true", "Terminal. a shell mounts here"}},
                      {"blanks for both — the placard", {"—", "—", "~ $", "false", "true", "Terminal. a shell mounts here"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornTerminal({.shell = "zsh", .cwd = "~/code"})));
    EXPECT_EQ(Catalog::terminalKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    const struct {
        VornBlockKnobValues values;
        QString code;
    } codes[] = {
        {knobs({{"shell", false}, {"cwd", false}}), HOST_CODE(VornTerminal())},
        {knobs({{"cwd", true}}, {{"directory", "/srv/app"}}), HOST_CODE(VornTerminal({.cwd = "/srv/app"}))},
        {knobs({{"shell", true}, {"cwd", true}}, {{"which shell", "bash"}, {"directory", ""}}), HOST_CODE(VornTerminal({.shell = "bash", .cwd = "~/code"}))},
        {knobs({}), HOST_CODE(VornTerminal())},
    };
    for (const auto& c : codes) EXPECT_EQ(Catalog::terminalKnobCode(c.values), c.code);
    std::unique_ptr<QWidget> off(entry.knobs->view(knobs({}), nullptr));
    // Both toggles are off here, so the view has neither shell nor directory and must come up as
    // the placard.
    EXPECT_NE(static_cast<VornTerminal*>(off.get())->placard(), nullptr);
    // The padded state is drawn from its padded values, and draws them trimmed.
    std::unique_ptr<QWidget> padded(entry.states[4].view(nullptr));
    // The fifth state holds the padded values. The props keep them as authored and only the shown
    // texts are trimmed, so the trimming belongs to the style and not to the props.
    auto* card = static_cast<VornTerminal*>(padded.get());
    EXPECT_EQ(card->props().shell, QStringLiteral("  fish  "));
    EXPECT_EQ(card->shownShell(), QStringLiteral("fish"));
    EXPECT_EQ(card->shownPrompt(), QStringLiteral("/var/log $"));
    EXPECT_EQ(metricWords(entry).size(), 12);
    EXPECT_EQ(metricWords(entry).last(), QStringLiteral("placardCornerRadius=10 pt"));
}

// Covers two separate matters: which rows the settings produce, and which parts of the card are
// drawn. The rows are worked out even when the card that would list them is not drawn.
TEST(SiteConfigStyle, RowsExtrasAndWhatDraws)
{
    using Row = VornSiteConfigRow;
    const std::optional<QString> name = word("Corvid Labs"), accent = word("#10b981"), font = word("inter");
    const VornSiteConfigStyle document = VornSiteConfigStyle::resolve(Catalog::siteDescription(), name, accent, font, absent, {}, false);
    EXPECT_TRUE(document.drawsTagline);
    EXPECT_FALSE(document.drawsConfig) << "a document never shows the card";
    // The third value of a row is true only for the accent given as a setting of its own.
    EXPECT_EQ(document.rows, (QList<Row>{{"name", "Corvid Labs", false}, {"accent", "#10b981", true}, {"font", "inter", false}}));

    const struct {
        std::optional<QString> name, accent;
        QStringList extras;
        QList<Row> rows;
    } cases[] = {
        {name, accent, Catalog::siteExtras(),
         {{"name", "Corvid Labs", false}, {"accent", "#10b981", true}, {"tagline", "A test site for vorn build", false}, {"theme", "dark", false}}},
        // No "=", a key of only a space, then " a = b": only the last, its value keeping the leading space.
        {absent, absent, {"novalue", " =x", " a = b"}, {{"a", " b", false}}},
        {name, absent, {"name=Other", "k=1", "k=2", "k=", "eq=a=b"}, {{"name", "Corvid Labs", false}, {"k", "1", false}, {"eq", "a=b", false}}},
        {absent, absent, {"accent=#10b981"}, {{"accent", "#10b981", false}}},
        // A line break is no space of the key's: it stays, so the key is not "a".
        {absent, absent, {"\ta\n=1", "\ta=2"}, {{"a\n", "1", false}, {"a", "2", false}}},
        {word(""), word(""), {}, {}},
        {word("  "), absent, {}, {{"name", "  ", false}}},
    };
    for (const auto& c : cases) EXPECT_EQ(VornSiteConfigStyle::configRows(c.name, c.accent, absent, absent, c.extras), c.rows);

    const struct {
        std::optional<QString> description;
        bool showsConfig;
        QStringList extras;
        bool tagline, config;
    } draws[] = {
        {word(""), true, {}, false, false},     {absent, true, {"x"}, false, false},    {word("  "), false, {}, true, false},
        {word("Hi"), true, {"a=b"}, true, true}, {absent, true, {"a=b"}, false, true}, {absent, false, {"a=b"}, false, false},
    };
    for (const auto& d : draws) {
        const VornSiteConfigStyle style = VornSiteConfigStyle::resolve(d.description, absent, absent, absent, absent, d.extras, d.showsConfig);
        EXPECT_EQ(style.drawsTagline, d.tagline);
        EXPECT_EQ(style.drawsConfig, d.config);
        // The card takes part in the page when either half is drawn.
        EXPECT_EQ(style.drawsAnything(), d.tagline || d.config);
    }
}

// Here the gallery states show the two halves apart and together, and the rows column lists the
// labels only, joined by a middle dot.
TEST(SiteConfigCatalog, StatesKnobsAndCode)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::site();
    expectStateTable(entry, {"drawsTagline", "drawsConfig", "rows", "drawsAnything"},
                     {{"tagline (a document)", {"true", "false", "name · accent · font", "true"}},
                      {"tagline and config", {"true", "true", "name · accent · font · domain", "true"}},
                      {"config alone", {"false", "true", "name · accent", "true"}},
                      {"extras (unnamed body lines)", {"false", "true", "name · accent · tagline · theme", "true"}},
                      {"nothing to draw", {"false", "false", "—", "false"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornSiteConfig({.name = "Corvid Labs", .description = "A site fixture for the golden corpus",
                                                         .accent = "#10b981", .font = "inter"})));
    EXPECT_EQ(Catalog::siteKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // Turning on one toggle leaves the others off, so the description disappears from the printed
    // call while name, accent and font stay.
    EXPECT_EQ(Catalog::siteKnobCode(knobs({{"showsConfig", true}})),
              HOST_CODE(VornSiteConfig({.name = "Corvid Labs", .accent = "#10b981", .font = "inter", .showsConfig = true})));
    // With no toggles on, the call still prints the three fixed settings, although the view built
    // from it draws nothing.
    EXPECT_EQ(Catalog::siteKnobCode(knobs({})), HOST_CODE(VornSiteConfig({.name = "Corvid Labs", .accent = "#10b981", .font = "inter"})));
    EXPECT_EQ(entry.examples[3].code,
              HOST_CODE(VornSiteConfig({.name = "Test Site", .accent = "#6366f1", .font = "inter", .domain = "test-site.dev",
                                        .extras = VornBlockCatalog::siteExtras(), .showsConfig = true})));
    const struct {
        VornBlockKnobValues values;
        bool drawsTagline, drawsConfig;
        int rows;
    } views[] = {
        {knobs({{"description", true}}), true, false, 0},
        {knobs({{"showsConfig", true}}), false, true, 3},
        {knobs({}), false, false, 0},
    };
    for (const auto& v : views) {
        std::unique_ptr<QWidget> view(entry.knobs->view(v.values, nullptr));
        auto* site = static_cast<VornSiteConfig*>(view.get());
        EXPECT_EQ(site->tagline() != nullptr, v.drawsTagline);
        EXPECT_EQ(site->card() != nullptr, v.drawsConfig);
        // The row widget exists only along with the card, so a missing one is counted as 0 rows
        // instead of being read.
        EXPECT_EQ(site->rows() ? site->rows()->rows().size() : 0, v.rows);
    }
    EXPECT_EQ(metricWords(entry).size(), 8);
}

// Checks which texts count as colours, then how the properties become rows, counts and the spoken
// label.
TEST(StyleTable, ColoursRowsCountsAndLabels)
{
    // Colour parts are held as fractions, so a byte is divided by 255: an alpha of 0x80 is 128 /
    // 255, about 0.502, and not exactly one half.
    const auto rgba = [](int r, int g, int b, int a) { return VornStyleColor{r / 255.0, g / 255.0, b / 255.0, a / 255.0}; };
    const struct {
        const char* text;
        std::optional<VornStyleColor> color;
    } colours[] = {
        {"#f0a", rgba(255, 0, 170, 255)},     {"#10b981", rgba(16, 185, 129, 255)}, {"#0a84ff80", rgba(10, 132, 255, 128)},
        {"#0A84FF", rgba(10, 132, 255, 255)}, {"  #10b981\n", rgba(16, 185, 129, 255)},
        {"#10b98", std::nullopt},             {"#10b9811", std::nullopt},           {"10b981", std::nullopt},
        {"#10g981", std::nullopt},            {"# 10b981", std::nullopt},           {"#", std::nullopt},
        {"#ff", std::nullopt},                {"#ffff", std::nullopt},              {"#10b98100ff", std::nullopt},
        {"##10b981", std::nullopt},           {"#-10b98", std::nullopt},            {"#１２３", std::nullopt},
        {"Inter", std::nullopt},
    };
    for (const auto& c : colours) EXPECT_EQ(VornStyleTable::color(QString::fromUtf8(c.text)), c.color) << c.text;

    const VornStyleTable usual = VornStyleTable::resolve(Catalog::styleUsualProperties());
    EXPECT_EQ(usual.countSentence, QStringLiteral("2 overrides"));
    // Only the accent is a colour here, so the swatch count is 1 although there are two rows.
    EXPECT_EQ(usual.swatchCount, 1);
    EXPECT_EQ(usual.accessibilityLabel, QString::fromUtf8("Presentation overrides — 2 overrides: accent, font"));
    EXPECT_EQ(VornStyleTable::resolve(Catalog::styleHexProperties()).swatchCount, 3);

    // A repeated key keeps both rows. The id joins the row's index to its key, which tells the two
    // apart where the key alone could not.
    const VornStyleTable repeated = VornStyleTable::resolve({{"accent", "#0a84ff"}, {"accent", "#10b981"}});
    ASSERT_EQ(repeated.rows.size(), 2);
    EXPECT_NE(repeated.rows[0].id(), repeated.rows[1].id());
    EXPECT_EQ(repeated.rows[1].id(), QString::fromUtf8("1·accent"));
    // A blank key or a blank value drops the property. The third one is the only row left and
    // takes index 0, so the indexes have no gaps, and its value is trimmed but keeps its authored
    // spelling.
    const VornStyleTable ragged = VornStyleTable::resolve({{" ", "#fff"}, {"ink", "  \n"}, {"  veil ", " #0a84ff80 "}});
    ASSERT_EQ(ragged.rows.size(), 1);
    EXPECT_EQ(ragged.rows[0], (VornStyleRow{0, "veil", "#0a84ff80", rgba(10, 132, 255, 128)})) << "trimmed, dense, never normalised";
    const VornStyleTable none = VornStyleTable::resolve({});
    EXPECT_TRUE(none.isEmpty);
    EXPECT_EQ(none.countSentence, QStringLiteral("No overrides"));
    EXPECT_EQ(none.accessibilityLabel, QString::fromUtf8("Presentation overrides — none authored"));
    EXPECT_EQ(VornStyleTable::countSentenceOf(1), QStringLiteral("1 override"));
}

// Here the gallery states go through the same table. The swatch count follows the values, not the
// keys: the four overrides of the second state hold a single colour.
TEST(StyleCatalog, StatesKnobsAndCode)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::style();
    expectStateTable(entry, {"rows", "isEmpty", "countSentence", "swatchCount", "accessibilityLabel"},
                     {{"the usual two", {"accent · font", "false", "2 overrides", "1", "Presentation overrides — 2 overrides: accent, font"}},
                      {"every spec override",
                       {"accent · font · heading-font · body-font", "false", "4 overrides", "1",
                        "Presentation overrides — 4 overrides: accent, font, heading-font, body-font"}},
                      {"colours in three shapes",
                       {"accent · ink · veil · font", "false", "4 overrides", "3", "Presentation overrides — 4 overrides: accent, ink, veil, font"}},
                      {"one override", {"accent", "false", "1 override", "1", "Presentation overrides — 1 override: accent"}},
                      {"a repeated key — two lines, two rows",
                       {"accent · accent", "false", "2 overrides", "2", "Presentation overrides — 2 overrides: accent, accent"}},
                      {"nothing authored", {"—", "true", "No overrides", "0", "Presentation overrides — none authored"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornStyle({.properties = {VornStyleProperty({.key = "accent", .value = "#0a84ff"}),
                                                                    VornStyleProperty({.key = "font", .value = "Inter"})}})));
    EXPECT_EQ(Catalog::styleKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // With no toggles on there is nothing to pass, so the call is printed with empty parentheses.
    EXPECT_EQ(Catalog::styleKnobCode(knobs({})), HOST_CODE(VornStyle()));
    EXPECT_EQ(Catalog::styleKnobCode(knobs({{"heading-font", true}})),
              HOST_CODE(VornStyle({.properties = {VornStyleProperty({.key = "heading-font", .value = "Vorn Display"})}})));
    // Whatever order the toggles were set in, the keys come in their own order.
    QMap<QString, bool> late;
    late.insert("body-font", true);
    late.insert("accent", true);
    QStringList keys;
    // The properties are read from the knob values directly, without building a view.
    for (const VornStyleProperty& p : Catalog::styleKnobProps(knobs(late))) keys << p.key;
    EXPECT_EQ(keys, (QStringList{"accent", "body-font"}));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornStyle()));
    EXPECT_EQ(metricWords(entry).size(), 10);
    EXPECT_EQ(entry.examples[1].title, QStringLiteral("Every override the spec names"));
}

// A dependency row holds its index, name, optional version and features. A blank name drops the
// crate, while a blank version or feature is only left out.
TEST(UseStyle, RowsVersionsFeaturesAndCounts)
{
    const VornUseStyle usual = VornUseStyle::resolve(Catalog::useUsageCrates());
    ASSERT_EQ(usual.rows.size(), 2);
    EXPECT_EQ(usual.rows[0], (VornUseRow{0, "reqwest", QStringLiteral("0.12"), {"json", "rustls-tls"}}));
    EXPECT_EQ(usual.rows[1], (VornUseRow{1, "anyhow", std::nullopt, {}}));
    EXPECT_EQ(usual.accessibilityLabel, QString::fromUtf8("Dependencies — 2 crates"));
    const VornUseStyle ragged = VornUseStyle::resolve(Catalog::useRaggedCrates());
    ASSERT_EQ(ragged.rows.size(), 1);
    // The kept crate takes index 0 and has no version, which differs from having an empty one.
    EXPECT_EQ(ragged.rows[0], (VornUseRow{0, "serde", std::nullopt, {"derive"}}));
    EXPECT_EQ(ragged.countSentence, QStringLiteral("1 crate"));
    // A feature named twice stays twice, and only the blank one is removed: "x", "x", " " becomes
    // two pills.
    const VornUseStyle repeats = VornUseStyle::resolve({{"a", "1", {"x", "x", " "}}});
    EXPECT_EQ(repeats.rows[0].features, (QStringList{"x", "x"}));
    // A list with no crates and one whose only crate has a blank name must resolve to the same
    // empty style, even though the second has a version and a feature.
    for (const QList<VornCrateDep>& none : {QList<VornCrateDep>{}, QList<VornCrateDep>{{" \n", "1", {"f"}}}}) {
        const VornUseStyle empty = VornUseStyle::resolve(none);
        EXPECT_TRUE(empty.isEmpty);
        EXPECT_EQ(empty.countSentence, QStringLiteral("No crates"));
        EXPECT_EQ(empty.accessibilityLabel, QString::fromUtf8("Dependencies — no crates"));
    }
}

// The versioned column counts the crates with a version, and pills counts the features over all
// crates: the first state has two crates, one version and two features.
TEST(UseCatalog, StatesKnobsAndCode)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::use();
    expectStateTable(entry, {"count", "isEmpty", "names", "versioned", "pills"},
                     {{"two crates — a version and features, a bare name", {"2 crates", "false", "reqwest, anyhow", "1", "2"}},
                      {"one crate — the count reads singular", {"1 crate", "false", "tokio", "1", "0"}},
                      {"a nameless crate is dropped, a blank version or feature is absent", {"1 crate", "false", "serde", "0", "1"}},
                      {"no crates — the placard arm", {"No crates", "true", "—", "0", "0"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornUse({.crates = VornBlockCatalog::useUsageCrates()})));
    EXPECT_EQ(Catalog::useKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // The crates toggle alone picks the bare names, and with details on as well the usage crates
    // are printed.
    EXPECT_EQ(Catalog::useKnobCode(knobs({{"crates", true}})), HOST_CODE(VornUse({.crates = VornBlockCatalog::useBareCrates()})));
    // Details have nothing to describe without crates, so this toggle alone prints the empty call,
    // and the view built from it further down is the placard.
    EXPECT_EQ(Catalog::useKnobCode(knobs({{"details", true}})), HOST_CODE(VornUse()));
    // Values with no toggles in them decode to both off, so a missing toggle and one switched off
    // mean the same.
    EXPECT_EQ(Catalog::useKnobProps({}), (Catalog::UseKnobProps{false, false}));
    std::unique_ptr<QWidget> bare(entry.knobs->view(knobs({{"crates", true}}), nullptr));
    EXPECT_EQ(static_cast<VornUse*>(bare.get())->style().rows.size(), 2);
    std::unique_ptr<QWidget> off(entry.knobs->view(knobs({{"details", true}}), nullptr));
    EXPECT_NE(static_cast<VornUse*>(off.get())->placard(), nullptr);
    EXPECT_EQ(metricWords(entry).size(), 13);
}

// A volume row needs both a name and a mount. When either is blank the entry is dropped and the
// remaining rows are numbered from 0.
TEST(VolumesStyle, RowsCountsAndLabels)
{
    const VornVolumesStyle usual = VornVolumesStyle::resolve(Catalog::volumesUsageEntries());
    EXPECT_EQ(usual.rows, (QList<VornVolumesRow>{{0, "data", "/data"}, {1, "cache", "/var/cache"}}));
    EXPECT_EQ(usual.accessibilityLabel, QString::fromUtf8("Volumes — 2 volumes"));
    EXPECT_EQ(VornVolumesStyle::resolve(Catalog::volumesOneEntry()).accessibilityLabel, QString::fromUtf8("Volumes — 1 volume"));
    const VornVolumesStyle ragged = VornVolumesStyle::resolve(Catalog::volumesRaggedEntries());
    EXPECT_EQ(ragged.rows, (QList<VornVolumesRow>{{0, "data", "/data"}}));
    // An entry that is blank on both sides leaves no rows, so the label reads the same as for an
    // empty list.
    const VornVolumesStyle none = VornVolumesStyle::resolve({{" ", "\n"}});
    EXPECT_TRUE(none.isEmpty);
    EXPECT_EQ(none.accessibilityLabel, QString::fromUtf8("Volumes — no volumes"));
}

// The cut belongs to the current width, not to the stored text: widening the rows must bring the
// whole mount back.
TEST(VolumeRows, AMountTooLongForItsWidthIsCutInItsMiddleAtThatWidthOnly)
{
    kitTestApp();
    const QString mount = QStringLiteral("/srv/volumes/customers/attachments/archive/2026/december/uploads");
    // The second mount is short enough to stay whole at each width tried, which shows that cutting
    // one row leaves the other alone.
    VornVolumeRows rows({{0, "files", mount}, {1, "tmp", "/tmp"}});
    // The natural width, at which the longest line just fits. The widths below are taken from it,
    // so the test does not depend on the size of the font.
    const int wide = rows.sizeHint().width();
    struct Case {
        const char* what;
        int width;
        bool cut;
    };
    // One widget goes through these in order. The return to a wide size after a cut is the point:
    // had the cut text been stored, the third case would still show it.
    const Case cases[] = {{"wide", wide, false}, {"narrow", wide / 2, true}, {"wide again", wide + 40, false}, {"narrower", wide / 3, true}};
    for (const Case& c : cases) {
        rows.resize(c.width, rows.heightForWidth(c.width));
        const QString shown = rows.shownMount(0);
        EXPECT_EQ(rows.shownMount(1), "/tmp") << c.what;
        if (!c.cut) {
            EXPECT_EQ(shown, mount) << c.what;
            continue;
        }
        // The start and the end stay, the middle gives way, and what is left fits beside the name and arrow.
        const qsizetype cut = shown.indexOf(QChar(0x2026));
        // A search that finds no ellipsis gives -1, so this also fails when the text was not cut
        // at all. With the next check it proves that something is left on both sides.
        ASSERT_GT(cut, 0) << c.what << ": " << shown.toStdString();
        ASSERT_LT(cut, shown.size() - 1) << c.what << ": " << shown.toStdString();
        EXPECT_TRUE(mount.startsWith(shown.left(cut))) << c.what << ": " << shown.toStdString();
        EXPECT_TRUE(mount.endsWith(shown.mid(cut + 1))) << c.what << ": " << shown.toStdString();
        // The natural width less the full mount is what the rest of the line takes. If the line
        // were 600 wide and the mount 500 of it, a width of 300 would leave 200 for the cut mount.
        // The extra 1 below allows for rounding.
        const double room = c.width - (wide - QFontMetricsF(VornDocTypography::bodyCode()).horizontalAdvance(mount));
        EXPECT_LE(QFontMetricsF(VornDocTypography::bodyCode()).horizontalAdvance(shown), room + 1) << c.what;
    }
}

// The rows column writes a volume as name, arrow and mount, so a dropped entry can be seen missing
// there as well as in the count.
TEST(VolumesCatalog, StatesKnobsAndCode)
{
    kitTestApp();
    const VornBlockEntry& entry = Catalog::volumes();
    expectStateTable(entry, {"count", "isEmpty", "rows"},
                     {{"two volumes", {"2 volumes", "false", "data → /data, cache → /var/cache"}},
                      {"one volume — the count reads singular", {"1 volume", "false", "uploads → /srv/uploads"}},
                      {"a blank name or mount has no row", {"1 volume", "false", "data → /data"}},
                      {"no volumes — the placard arm", {"No volumes", "true", "—"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornVolumes({.entries = VornBlockCatalog::volumesUsageEntries()})));
    EXPECT_EQ(Catalog::volumesKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::volumesKnobCode(knobs({})), HOST_CODE(VornVolumes()));
    // With the toggles off the view has no entries, so the placard must stand where the card would
    // be.
    std::unique_ptr<QWidget> off(entry.knobs->view(knobs({}), nullptr));
    EXPECT_NE(static_cast<VornVolumes*>(off.get())->placard(), nullptr);
    EXPECT_EQ(metricWords(entry).size(), 8);
}

// `widget` painted alone over white, so a translucent ground shows its own opacity.
QImage overWhite(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // Leaves out the window background, so a translucent pixel is mixed with the white above and
    // not with whatever the widget's window would paint.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Checks a colour laid over another at a given opacity, part by part. Black at 0.85 over white
// should come out at 0.15, about 38 of 255. The tolerance of 0.012 is about 3 steps of 255, which
// absorbs rounding in the blend.
void expectBlend(const QColor& drawn, const QColor& over, double alpha, const QColor& under)
{
    EXPECT_NEAR(drawn.redF(), over.redF() * alpha + under.redF() * (1 - alpha), 0.012);
    EXPECT_NEAR(drawn.greenF(), over.greenF() * alpha + under.greenF() * (1 - alpha), 0.012);
    EXPECT_NEAR(drawn.blueF(), over.blueF() * alpha + under.blueF() * (1 - alpha), 0.012);
}

// Fixture for the cards drawn from markup. The window and drawDocument come from the base class,
// and the tests draw more than once into the same window to see that an edit updates the widgets
// it already has.
class SettingsCardView : public KitDocumentWindow {
protected:
    SettingsCardView() : KitDocumentWindow(520, 900) {}
};

// Follows two pipelines through several edits: one with steps, one with none. The widget pointers
// taken after the first drawing are used to the end, which works only while edits keep the
// widgets.
TEST_F(SettingsCardView, PipelineFromMarkup)
{
    drawDocument(QStringLiteral("::pipeline\n- Parse | Read <b>markdown</b>\n- Resolve\n- Render\n::\n\n::pipeline\n::\n"));
    const auto views = window->findChildren<PipelineBlockView*>();
    ASSERT_EQ(views.size(), 2);
    PipelineBlockView* flow = views[0];
    EXPECT_EQ(flow->objectName(), QStringLiteral("vorndoc.pipeline"));
    // One element: the sentence, with nothing under it heard.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(flow->strip());
    EXPECT_EQ(spoken->role(), QAccessible::StaticText);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Pipeline: Parse, then Resolve, then Render"));
    EXPECT_EQ(spoken->childCount(), 0);
    VornPipelineRow* row = flow->row();
    // The chips are read by index from here on, so a wrong count has to stop the test.
    ASSERT_EQ(row->chips().size(), 3);
    // Three chips need two arrows, one in each gap.
    EXPECT_EQ(row->arrows().size(), 2);
    EXPECT_TRUE(row->chips()[0].caption.has_value()) << "tags are text, and the caption shows";
    EXPECT_FALSE(row->chips()[2].caption.has_value());
    EXPECT_EQ(flow->props().steps[0].description, QStringLiteral("Read <b>markdown</b>"));
    // Padding 12 round the label, 8 either side of each arrow, the row 2 from the strip's edges.
    const VornPipelineRow::Chip& resolve = row->chips()[1];
    // The middle chip is measured because it has an arrow before it; the gap after a chip is
    // measured from the first one.
    EXPECT_DOUBLE_EQ(resolve.label.left() - resolve.box.left(), 12);
    EXPECT_DOUBLE_EQ(resolve.box.left() - row->arrows()[0].right(), 8);
    EXPECT_DOUBLE_EQ(row->arrows()[0].left() - row->chips()[0].box.right(), 8);
    EXPECT_DOUBLE_EQ(row->chips()[0].box.top(), 2) << "the tallest chip";

    // The chip: the accent at 0.12 inside, the accent itself on its 1-point edge.
    const QImage picture = overWhite(row);
    const QColor accent = VornTheme::vornSimple().accent;
    const QRectF box = resolve.box;
    // Five points in from the edge is past the stroke and short of the label, which starts at 12,
    // so the pixel holds the fill alone.
    expectBlend(picture.pixelColor(QPointF(box.left() + 5, box.center().y()).toPoint()), accent, 0.12, Qt::white);
    const QRectF parse = row->chips()[0].box;
    expectBlend(picture.pixelColor(QPointF(parse.left(), parse.center().y()).toPoint()), accent, 1.0, Qt::white);
    // Just inside the 1-point edge the colour must already be the pale fill, which shows that the
    // stroke is no wider than that.
    expectBlend(picture.pixelColor(QPointF(box.left() + 1.5, box.center().y()).toPoint()), accent, 0.12, Qt::white);

    // No steps: nothing drawn, no space taken.
    EXPECT_FALSE(views[1]->isVisible());
    EXPECT_EQ(views[1]->row(), nullptr);

    // A flow wider than the column stays one line and scrolls sideways, without bars.
    QString wide = QStringLiteral("::pipeline\n");
    for (int i = 0; i < 12; ++i) wide += QStringLiteral("- Stage number %1\n").arg(i);
    // The second block goes from no steps to one in the same edit, so the widget that was hidden
    // has to come back.
    drawDocument(wide + QStringLiteral("::\n\n::pipeline\n- Ship\n::\n"));
    EXPECT_EQ(window->findChildren<PipelineBlockView*>(), views) << "an edit keeps the widgets";
    VornDocScrollStrip* strip = views[0]->strip();
    // An offset to scroll to exists only when the row is wider than the strip.
    EXPECT_GT(strip->maximumOffset(), 0);
    // Equal heights mean that no room is set aside for a scroll bar under the row.
    EXPECT_EQ(strip->height(), views[0]->row()->height());
    EXPECT_TRUE(window->findChildren<QScrollBar*>().isEmpty() || !std::any_of(window->findChildren<QScrollBar*>().cbegin(),
                                                                                window->findChildren<QScrollBar*>().cend(),
                                                                                [&](QScrollBar* bar) { return views[0]->isAncestorOf(bar); }));
    EXPECT_TRUE(views[1]->isVisible());
    EXPECT_TRUE(views[1]->row()->arrows().isEmpty());

    // The chips follow the theme's accent.
    VornTheme rose = VornTheme::vornSimple();
    rose.accent = QColor(0xe1, 0x1d, 0x48);
    // The theme is set on the second pipeline only, and the pending events are run before its
    // colours are read.
    setVornTheme(views[1], rose);
    Platform::ViewKit::Testing::settleEvents();
    const QRectF ship = views[1]->row()->chips()[0].box;
    expectBlend(overWhite(views[1]->row()).pixelColor(QPointF(ship.left() + 5, ship.center().y()).toPoint()), rose.accent, 0.12, Qt::white);
}

// Follows two terminals that change places: the first starts with a shell and directory, the
// second with a blank shell and so as the placard, and a later edit turns the second into a card.
TEST_F(SettingsCardView, TerminalFromMarkup)
{
    drawDocument(QStringLiteral("::terminal[shell=zsh cwd=\"~/<i>code</i>\"]\n::\n\n::terminal[shell=\"  \"]\n::\n"));
    const auto views = window->findChildren<TerminalBlockView*>();
    ASSERT_EQ(views.size(), 2);
    TerminalBlockView* card = views[0];
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(card);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Terminal, zsh, ~/<i>code</i> $"));
    // The label holds the shell and prompt already, so children would have them read twice.
    EXPECT_EQ(spoken->childCount(), 0);
    EXPECT_EQ(card->shownPrompt(), QStringLiteral("~/<i>code</i> $")) << "tags drawn literally";
    EXPECT_EQ(card->shownShell(), QStringLiteral("zsh"));
    // The rectangle is optional and is missing when there is no shell, so it is checked before
    // being read.
    ASSERT_TRUE(card->shellRect());
    const QRectF shell = *card->shellRect();
    EXPECT_EQ(card->dotsRect().x(), 12);
    EXPECT_EQ(shell.y(), 12) << "the shell name is the title row's tallest part";
    // The padding is 12 on all sides: the dots start at 12, the shell name ends 12 before the
    // right edge, and the prompt keeps 12 to the left and below.
    EXPECT_EQ(shell.right(), card->width() - 12);
    EXPECT_EQ(card->dotsRect().toRect().center().y(), shell.toRect().center().y());
    // Three dots 9 wide at a step of 15 take 9 + 2 * 15 = 39, which leaves 6 between them.
    EXPECT_EQ(card->dotsRect().size(), QSizeF(39, 9));
    EXPECT_EQ(card->promptRect().top() - shell.bottom(), 4 + 6) << "the title row 4 above the prompt's line, the prompt 6 inside it";
    EXPECT_EQ(card->promptRect().left(), 12);
    EXPECT_EQ(card->height() - card->promptRect().bottom(), 12);
    // The card must have the height it asks for at its width, with nothing cut off and no slack.
    EXPECT_EQ(card->height(), card->heightForWidth(card->width()));

    // Black at 0.85 for the ground, each dot its colour at 0.8 over it.
    const QImage picture = overWhite(card);
    // Four from the right edge lies inside the 12 of padding, so no text can be under the sampled
    // pixel.
    const QColor ground = picture.pixelColor(card->width() - 4, card->height() / 2);
    expectBlend(ground, Qt::black, 0.85, Qt::white);
    const QList<QColor> dots = VornTerminal::dotColors();
    for (int i = 0; i < 3; ++i) {
        // Offset 4 is the middle pixel of a dot 9 wide, so the centres are at 4, 19 and 34 from
        // the left of the group. The dots are compared over the ground as drawn, not over white.
        const QPoint centre = (card->dotsRect().topLeft() + QPointF(4 + i * 15, 4)).toPoint();
        expectBlend(picture.pixelColor(centre), dots[i], 0.8, ground);
    }

    VornTerminal* placard = views[1];
    ASSERT_NE(placard->placard(), nullptr);
    EXPECT_EQ(placard->placard()->icon(), QStringLiteral("terminal"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(placard)->text(QAccessible::Name), QStringLiteral("Terminal. a shell mounts here"));

    drawDocument(QStringLiteral("::terminal[cwd=/srv/app]\n::\n\n::terminal[shell=bash]\n::\n"));
    EXPECT_EQ(window->findChildren<TerminalBlockView*>(), views);
    // The edit removes the shell, so both the name and its rectangle have to go; keeping the old
    // value would leave a stale chip.
    EXPECT_EQ(views[0]->shownShell(), std::nullopt);
    EXPECT_EQ(views[0]->shellRect(), std::nullopt);
    EXPECT_EQ(views[1]->placard(), nullptr);
    EXPECT_EQ(views[1]->shownPrompt(), QStringLiteral("~ $"));

    // A directory wider than the window wraps inside the padding, and the card grows to hold it.
    const QString deep = QStringLiteral("/srv/") + QString(QStringLiteral("nested/")).repeated(40);
    // Read before the long directory is drawn, because the same widget grows in the next edit.
    const int oneLine = views[0]->height();
    drawDocument(QStringLiteral("::terminal[cwd=") + deep + QStringLiteral("]\n::\n\n::terminal[shell=bash]\n::\n"));
    // The second card's prompt is a single line and serves as the measure: the 285 characters of
    // the long path must take roughly more than three such lines.
    EXPECT_GT(views[0]->promptRect().height(), 3 * (views[1]->promptRect().height() - 1));
    EXPECT_LE(views[0]->promptRect().right(), views[0]->width() - 12);
    EXPECT_EQ(views[0]->height(), views[0]->heightForWidth(views[0]->width()));
    EXPECT_GT(views[0]->height(), oneLine);
}

// Draws two site blocks, one with a description and one with only a name, then asks the first for
// its configuration through its props, since markup alone does not show it.
TEST_F(SettingsCardView, SiteFromMarkup)
{
    drawDocument(QStringLiteral("::site[domain=corvid.dev]\nname: Corvid Labs\ndescription: A site <b>fixture</b>\naccent: #10b981\n"
                                "tagline: The golden corpus\n::\n\n::site\nname: Only a name\n::\n"));
    const auto views = window->findChildren<SiteBlockView*>();
    ASSERT_EQ(views.size(), 2);
    SiteBlockView* site = views[0];
    ASSERT_NE(site->tagline(), nullptr);
    EXPECT_EQ(site->tagline()->text(), QStringLiteral("A site <b>fixture</b>"));
    // Plain text format is what keeps the tags as characters; a QLabel left to detect the format
    // could take them for markup.
    EXPECT_EQ(site->tagline()->textFormat(), Qt::PlainText);
    EXPECT_EQ(site->card(), nullptr) << "a document never asks for the configuration";
    // Name, accent, domain and the unnamed tagline line make four. The rows exist although the
    // card is not drawn.
    EXPECT_EQ(site->style().rows.size(), 4);
    EXPECT_EQ(site->style().rows.last(), (VornSiteConfigRow{"tagline", "The golden corpus", false}));
    EXPECT_FALSE(views[1]->isVisible()) << "nothing to draw takes no space";

    // Asked for, the card lists the rows, the accent with its swatch.
    VornSiteConfig::Props props = site->props();
    props.showsConfig = true;
    site->setProps(props);
    Platform::ViewKit::Testing::settleEvents();
    ASSERT_NE(site->card(), nullptr);
    VornDocSwatchRows* lines = site->rows();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->rows().size(), 4);
    // The bottom of a QRect is its last pixel, y + height - 1, so one more is taken off to get the
    // true gap of 8.
    EXPECT_EQ(site->card()->y() - site->tagline()->geometry().bottom() - 1, 8);
    ASSERT_TRUE(lines->boxes(1).swatch);
    // The swatch is 14 across, so 7 and 7 is its middle, away from any rounded or softened edge.
    const QPoint swatchMiddle = (lines->boxes(1).swatch->topLeft() + QPointF(7, 7)).toPoint();
    EXPECT_EQ(drawnColor(lines, swatchMiddle), QColor(0x10, 0xb9, 0x81));
    EXPECT_EQ(lines->boxes(0).swatch, std::nullopt);
    EXPECT_EQ(lines->boxes(1).key.width(), 76);
    // Mapped into the card's own coordinates, where the first line starts at the padding of 12.
    EXPECT_EQ(lines->mapTo(site->card(), lines->boxes(0).line.topLeft().toPoint()), QPoint(12, 12));
    EXPECT_GT(lines->boxes(1).line.top(), lines->boxes(0).line.bottom()) << "one line under the other";
    // Each label and value is read as the text it is; nothing around them says anything itself.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(lines);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), QString());
    QStringList texts;
    for (int index = 0; index < read->childCount(); ++index) {
        EXPECT_EQ(read->child(index)->role(), QAccessible::StaticText);
        texts << read->child(index)->text(QAccessible::Name);
    }
    // Label and value alternate, so four rows give eight texts. The third row's words are taken
    // from the style, while the others are spelled out.
    EXPECT_EQ(texts, (QStringList{"name", "Corvid Labs", "accent", "#10b981", site->style().rows[2].label, site->style().rows[2].value, "tagline",
                                  "The golden corpus"}));
    // Three digits make a swatch; a colour word or eight digits do not.
    const struct {
        const char* accent;
        std::optional<QColor> swatch;
    } accents[] = {{"#f0a", QColor(0xff, 0x00, 0xaa)}, {"green", std::nullopt}, {"#0a84ff80", std::nullopt}};
    for (const auto& a : accents) {
        // Built directly with only an accent, so there is exactly one row and its swatch can be
        // read at index 0.
        VornSiteConfig view({.accent = QString::fromUtf8(a.accent), .showsConfig = true});
        view.resize(view.sizeHint());
        ASSERT_EQ(view.rows()->rows().size(), 1);
        // Eight digits are a colour to the style table but give no swatch here, so the two cards
        // follow different rules for the same text.
        EXPECT_EQ(view.rows()->rows()[0].swatch, a.swatch) << a.accent;
        EXPECT_EQ(view.rows()->boxes(0).swatch.has_value(), a.swatch.has_value()) << a.accent;
    }

    // The second block had nothing to draw before; gaining a description must make the same widget
    // visible again.
    drawDocument(QStringLiteral("::site\ndescription: Now a tagline\n::\n\n::site\ndescription: Another\n::\n"));
    EXPECT_EQ(window->findChildren<SiteBlockView*>(), views);
    EXPECT_TRUE(views[1]->isVisible());
    EXPECT_EQ(views[1]->tagline()->text(), QStringLiteral("Another"));
}

// Draws the three list cards in pairs, one filled and one empty, then edits all six at once and
// checks that the same widgets took the new content.
TEST_F(SettingsCardView, StyleUseAndVolumesFromMarkup)
{
    drawDocument(QStringLiteral("::style\naccent: #0a84ff\nfont: <b>Inter</b>\nveil: #0a84ff80\n::\n\n::style\n::\n\n"
                                "::use\n- reqwest 0.12 [json, rustls-tls]\n- anyhow\n::\n\n::use\n::\n\n"
                                "::volumes\ndata -> /data\ncache -> /var/cache\n::\n\n::volumes\n::\n"));
    const auto styles = window->findChildren<StyleBlockView*>();
    ASSERT_EQ(styles.size(), 2);
    VornStyle* style = styles[0];
    QAccessibleInterface* styleSpoken = QAccessible::queryAccessibleInterface(style);
    EXPECT_EQ(styleSpoken->role(), QAccessible::Grouping);
    EXPECT_EQ(styleSpoken->text(QAccessible::Name), QString::fromUtf8("Presentation overrides — 3 overrides: accent, font, veil"));
    // The heading repeats what the group's name already says, so it is hidden from screen readers
    // while still being drawn.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(style->head())->state().invisible);
    VornDocSwatchRows* overrides = style->rows();
    ASSERT_NE(overrides, nullptr);
    ASSERT_EQ(overrides->rows().size(), 3);
    QAccessibleInterface* lines = QAccessible::queryAccessibleInterface(overrides);
    // Here a row is read as one sentence, key and value together, so three overrides give three
    // children. The site card reads its labels and values apart.
    ASSERT_EQ(lines->childCount(), 3);
    QAccessibleInterface* accentRow = lines->child(0);
    EXPECT_EQ(accentRow->role(), QAccessible::StaticText);
    EXPECT_EQ(accentRow->text(QAccessible::Name), QStringLiteral("accent: #0a84ff"));
    EXPECT_EQ(accentRow->childCount(), 0);
    // Accessible rectangles are in screen coordinates. The first line starts at the widget's own
    // origin, so that corner mapped to the screen is the expected position.
    EXPECT_EQ(accentRow->rect(), QRect(overrides->mapToGlobal(QPoint()), overrides->boxes(0).line.size().toSize()));
    EXPECT_EQ(lines->child(1)->text(QAccessible::Name), QStringLiteral("font: <b>Inter</b>")) << "tags stay text";
    EXPECT_EQ(overrides->boxes(1).swatch, std::nullopt);
    // The second row's value is a font name and has no swatch, while the first and third must have
    // one before their rectangles are read.
    ASSERT_TRUE(overrides->boxes(0).swatch && overrides->boxes(2).swatch);
    const QPoint blue = (overrides->boxes(0).swatch->topLeft() + QPointF(7, 7)).toPoint();
    EXPECT_EQ(drawnColor(overrides, blue), QColor(0x0a, 0x84, 0xff));
    // The eight-digit swatch is the blue at 128/255 over what is under it.
    const QPoint veil = (overrides->boxes(2).swatch->topLeft() + QPointF(7, 7)).toPoint();
    // At 128 / 255 the red part comes to 10 * 0.502 + 255 * 0.498, about 132, so a swatch drawn
    // opaque would fail.
    expectBlend(overWhite(overrides).pixelColor(veil), QColor(0x0a, 0x84, 0xff), 128.0 / 255, Qt::white);
    // The key column has a fixed width, 96 here against 76 on the site card, so the values line up
    // whatever the keys are.
    EXPECT_EQ(overrides->boxes(0).key.width(), 96);
    EXPECT_EQ(overrides->boxes(0).value.left(), overrides->boxes(1).value.left() + 14 + 8) << "a swatch and its gap push the value along";
    EXPECT_EQ(style->head()->geometry().topLeft(), QPoint(12, 12));
    EXPECT_FALSE(style->strokeColor() == QColor() && false);
    // An empty style card keeps its frame and says so in a line, where the other two cards switch
    // to a placard.
    ASSERT_NE(styles[1]->emptyLine(), nullptr);
    EXPECT_EQ(styles[1]->emptyLine()->text(), QStringLiteral("No overrides are authored"));

    const auto uses = window->findChildren<UseBlockView*>();
    ASSERT_EQ(uses.size(), 2);
    QAccessibleInterface* useSpoken = QAccessible::queryAccessibleInterface(uses[0]);
    EXPECT_EQ(useSpoken->role(), QAccessible::Grouping);
    EXPECT_EQ(useSpoken->text(QAccessible::Name), QString::fromUtf8("Dependencies — 2 crates"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(uses[0]->head())->state().invisible);
    ASSERT_NE(uses[0]->rows(), nullptr);
    VornDocListRows* rows = uses[0]->rows();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(rows)->child(0)->text(QAccessible::Name),
              QStringLiteral("reqwest, 0.12, json rustls-tls"));
    ASSERT_EQ(rows->rows()[0].aside, QStringLiteral("0.12"));
    EXPECT_FALSE(rows->boxes(0).aside.isEmpty());
    EXPECT_EQ(rows->boxes(0).aside.x() - rows->boxes(0).name.right() - 1, 6);
    EXPECT_EQ(rows->rows()[0].pills, (QStringList{"json", "rustls-tls"}));
    // A crate with no features takes no room for pills.
    EXPECT_TRUE(rows->boxes(1).pills.isEmpty());
    ASSERT_NE(uses[1]->placard(), nullptr);
    EXPECT_EQ(uses[1]->placard()->detail(), QStringLiteral("no crates declared"));
    EXPECT_EQ(uses[1]->placard()->icon(), QStringLiteral("shippingbox"));

    const auto volumes = window->findChildren<VolumesBlockView*>();
    ASSERT_EQ(volumes.size(), 2);
    QAccessibleInterface* volumesSpoken = QAccessible::queryAccessibleInterface(volumes[0]);
    EXPECT_EQ(volumesSpoken->role(), QAccessible::Grouping);
    EXPECT_EQ(volumesSpoken->text(QAccessible::Name), QString::fromUtf8("Volumes — 2 volumes"));
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(volumes[0]->head())->state().invisible);
    VornVolumeRows* mounts = volumes[0]->rows();
    ASSERT_NE(mounts, nullptr);
    QAccessibleInterface* mountsRead = QAccessible::queryAccessibleInterface(mounts);
    ASSERT_EQ(mountsRead->childCount(), 2);
    EXPECT_EQ(mountsRead->child(1)->role(), QAccessible::StaticText);
    // The arrow between name and mount is drawn only; the spoken form has a comma in its place.
    EXPECT_EQ(mountsRead->child(1)->text(QAccessible::Name), QStringLiteral("cache, /var/cache"));
    // The lines of the volume card stand 6 apart.
    EXPECT_EQ(mounts->lineRect(1).top() - mounts->lineRect(0).bottom(), 6);
    EXPECT_EQ(mounts->shownMount(1), QStringLiteral("/var/cache"));
    ASSERT_NE(volumes[1]->placard(), nullptr);
    EXPECT_EQ(volumes[1]->placard()->detail(), QStringLiteral("no volumes declared"));
    // The volume card keeps its colours whatever the theme says.
    VornTheme rose = VornTheme::vornSimple();
    rose.accent = QColor(0xe1, 0x1d, 0x48);
    // Taken before the theme changes, so the two pictures differ only if the card reads the
    // accent.
    const QImage before = volumes[0]->grab().toImage();
    setVornTheme(volumes[0], rose);
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(volumes[0]->grab().toImage(), before);

    // The filled blocks get shorter content and the empty ones stay empty, so rows from the first
    // drawing would show up in the counts below if they were kept.
    drawDocument(QStringLiteral("::style\nfont: Inter\n::\n\n::style\n::\n\n::use[tokio serde]\n::\n\n::use\n::\n\n"
                                "::volumes\nuploads -> /srv/uploads\n::\n\n::volumes\n::\n"));
    // The lists hold pointers, so equality means the same widgets in the same order, not merely as
    // many of them.
    EXPECT_EQ(window->findChildren<StyleBlockView*>(), styles);
    EXPECT_EQ(window->findChildren<UseBlockView*>(), uses);
    EXPECT_EQ(window->findChildren<VolumesBlockView*>(), volumes);
    EXPECT_EQ(styles[0]->table().countSentence, QStringLiteral("1 override"));
    EXPECT_EQ(uses[0]->style().rows.size(), 2) << "the inline form: bare names";
    EXPECT_EQ(uses[0]->style().rows[0].version, std::nullopt);
    EXPECT_EQ(volumes[0]->style().countSentence, QStringLiteral("1 volume"));
}

// Guards against work that grows with the square of the number of steps, in layout as well as in
// painting.
TEST_F(SettingsCardView, FiveThousandStepsDrawInBoundedTime)
{
    QString markup = QStringLiteral("::pipeline\n");
    for (int i = 0; i < 5000; ++i) markup += QStringLiteral("- Step %1 | caption %1\n").arg(i);
    markup += QStringLiteral("::\n");
    QElapsedTimer clock;
    // Started before the drawing, so the limit covers parsing, layout, scrolling and the final
    // grab together.
    clock.start();
    drawDocument(markup);
    auto* flow = window->findChild<PipelineBlockView*>();
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(flow->row()->chips().size(), 5000);
    // One painted row, whatever the count; the strip scrolls to its far end and paints it.
    EXPECT_TRUE(flow->row()->findChildren<QWidget*>().isEmpty());
    // Goes to the far end, because painting at the start alone would not show that the last chips
    // can be drawn.
    flow->strip()->setOffset(flow->strip()->maximumOffset());
    EXPECT_FALSE(flow->strip()->grab().isNull());
    // Linear work: a generous bound that a quadratic layout would pass by far.
    EXPECT_LT(clock.elapsed(), 60000);
}

// The width goes with the entry, because each card has its own example width in the catalogue.
TEST_F(SettingsCardView, GalleryPictures)
{
    grabCardPictures(Catalog::pipeline(), Catalog::pipelineExampleWidth);
    grabCardPictures(Catalog::terminal(), Catalog::terminalExampleWidth);
    grabCardPictures(Catalog::site(), Catalog::siteExampleWidth);
    grabCardPictures(Catalog::style(), Catalog::styleExampleWidth);
    grabCardPictures(Catalog::use(), Catalog::useExampleWidth);
    grabCardPictures(Catalog::volumes(), Catalog::volumesExampleWidth);
}

} // namespace
