// The model, output, domains, crates, stylesheet and log stream cards: each kind's resolved style against
// its gallery states and edge cases, knob code, the cards drawn from markup through the parser (labels,
// geometry, colours, re-parse keeping the widgets), hostile sizes and their pictures.
#include "CardPictures.h"
#include "CatalogChecks.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Crates/CratesBlockView.h"
#include "VornDocKit/Blocks/Crates/VornCratesCatalog.h"
#include "VornDocKit/Blocks/Css/CssBlockView.h"
#include "VornDocKit/Blocks/Css/VornCssCatalog.h"
#include "VornDocKit/Blocks/Domains/DomainsBlockView.h"
#include "VornDocKit/Blocks/Domains/VornDomainsCatalog.h"
#include "VornDocKit/Blocks/LogStream/LogStreamBlockView.h"
#include "VornDocKit/Blocks/LogStream/VornLogStreamCatalog.h"
#include "VornDocKit/Blocks/Model/ModelBlockView.h"
#include "VornDocKit/Blocks/Model/VornModelCatalog.h"
#include "VornDocKit/Blocks/Output/OutputBlockView.h"
#include "VornDocKit/Blocks/Output/VornOutputCatalog.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocListRow.h"
#include "VornDocKit/Primitives/VornDocSelectableText.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <gtest/gtest.h>

#include <limits>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

TEST(ModelCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::model();
    // A dash marks an absent value. The count label has three forms, "No fields", "1 field" and "4
    // fields", and the key words column lists only primary, required and unique, so max=254 or
    // index never shows up there.
    expectStateTable(entry, {"name", "fields", "count label", "isEmpty", "first row", "key words"},
                     {{"four fields — the definition table", {"User", "4", "4 fields", "false", "id: uuid", "Primary key, Required, Unique"}},
                      {"five fields — money, datetime, int, text", {"Order", "5", "5 fields", "false", "id: uuid", "Primary key, Required"}},
                      {"one field — the count reads singular", {"Token", "1", "1 field", "false", "id: uuid", "Primary key"}},
                      {"primary · required · unique — the three tinted words",
                       {"Page", "1", "1 field", "false", "slug: string", "Primary key, Required, Unique"}},
                      {"every other constraint is verbatim — max=254, default=now(), index",
                       {"Order", "5", "5 fields", "false", "id: uuid", "Primary key, Required"}},
                      {"no fields — the placard arm", {"Draft", "0", "No fields", "true", "—", "—"}},
                      {"an unnamed model falls back to Model", {"Model", "4", "4 fields", "false", "id: uuid", "Primary key, Required, Unique"}},
                      {"a nameless line is dropped, a blank type is string", {"Ragged", "1", "1 field", "false", "label: string", "—"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornModel({.name = "User", .fields = VornBlockCatalog::modelUserFields()})));
    // An entry's examples are indexed by position, and their order is not that of the state table:
    // Draft is example 2 but the sixth row above.
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornModel({.name = "Draft"})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornModel({.fields = VornBlockCatalog::modelUserFields()})));
    // The knobs at their defaults must produce exactly the usage example, so a change to a default
    // or to the example has to be made in both.
    EXPECT_EQ(Catalog::modelKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // A knob missing from the values reads as off, which leaves the bare constructor call.
    EXPECT_EQ(Catalog::modelKnobCode({}), HOST_CODE(VornModel()));
    // The one schema pick drives both arguments: "Order" gives the name and also selects the
    // matching field set.
    EXPECT_EQ(Catalog::modelKnobCode(knobs({{"name", true}, {"fields", true}}, {{"schema", "Order"}})),
              HOST_CODE(VornModel({.name = "Order", .fields = VornBlockCatalog::modelOrderFields()})));
    // A pick outside the choices reads as User.
    EXPECT_EQ(Catalog::modelKnobProps(knobs({{"name", true}}, {{"schema", "Invoice"}})), (Catalog::ModelKnobProps{"User", true, false}));
    // Metrics are picked by position: mid(5, 2) takes the sixth and seventh. A metric added before
    // them shifts this check as well as the total below.
    EXPECT_EQ(metricWords(entry).mid(5, 2).join(u' '), QStringLiteral("nameColumnWidth=132 pt typeColumnWidth=132 pt"));
    EXPECT_EQ(metricWords(entry).size(), 17);
}

TEST(ModelStyle, NamesConstraintsAndLabels)
{
    // One field carries the edge cases together: a padded name, an empty type, a padded upper-case
    // constraint, a blank one, a known one in mixed case and one that is not a key word.
    const QList<VornModelField> fields{{QStringLiteral(" id "), QStringLiteral(""), {QStringLiteral(" PRIMARY "), QStringLiteral("  "), QStringLiteral("Unique"), QStringLiteral("auto")}}};
    const VornModelStyle style = VornModelStyle::resolve(QStringLiteral("  Token\n"), fields);
    EXPECT_EQ(style.name, QStringLiteral("Token"));
    ASSERT_EQ(style.rows.size(), 1);
    // An empty type falls back to string.
    EXPECT_EQ(style.rows[0].type, QStringLiteral("string"));
    QStringList labels;
    // The flag is folded into the text, a star for a key word and a space otherwise, so one list
    // comparison checks order, label and flag at once. " PRIMARY " comes out as "Primary key*",
    // the blank is gone, and "auto" passes through unstarred.
    for (const auto& c : style.rows[0].constraints) labels << c.label + (c.isKey ? u'*' : u' ');
    EXPECT_EQ(labels, (QStringList{"Primary key*", "Unique*", "auto "}));
    EXPECT_EQ(style.accessibilityLabel, QStringLiteral("Token — 1 field"));
    EXPECT_EQ(VornModelStyle::resolve(std::nullopt, Catalog::modelUserFields()).accessibilityLabel, QStringLiteral("Model — 4 fields"));
    // The spoken label says "no fields" in lower case because it follows the dash, while the count
    // label in the state table starts with a capital.
    EXPECT_EQ(VornModelStyle::resolve(QStringLiteral("Draft"), {}).accessibilityLabel, QStringLiteral("Draft — no fields"));
}

TEST(OutputCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::output();
    // isOk is false both for a failing exit and for no exit at all; the tone column tells them
    // apart, "failed" against a dash. isEmpty needs head and body both missing, so facts over a
    // blank body still draw a head. The format is shown in capitals.
    expectStateTable(entry, {"for", "exit", "tone", "isOk", "timestamp", "format", "hasHead", "hasBody", "isEmpty"},
                     {{"exit 0 — the chip is tinted",
                       {"for analysis", "exit 0", "ok", "true", "2026-02-10T12:00:00Z", "TEXT", "true", "true", "false"}},
                      {"exit 1 — the chip is muted", {"for load", "exit 1", "failed", "false", "—", "—", "true", "true", "false"}},
                      {"no exit — no chip", {"for analysis", "—", "—", "false", "—", "JSON", "true", "true", "false"}},
                      {"blank facts are absent — the head is omitted", {"—", "—", "—", "false", "—", "—", "false", "true", "false"}},
                      {"facts and a blank body — the head alone", {"for analysis", "exit 0", "ok", "true", "—", "—", "true", "false", "false"}},
                      {"nothing authored — the placard arm", {"—", "—", "—", "false", "—", "—", "false", "false", "true"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornOutput({.forId = "analysis", .timestamp = "2026-02-10T12:00:00Z", .exit = 0, .format = "text",
                                                     .content = VornBlockCatalog::outputExampleContent()})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornOutput()));
    EXPECT_EQ(Catalog::outputKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::outputKnobCode({}), HOST_CODE(VornOutput()));
    // "failed" changes nothing without "facts".
    EXPECT_EQ(Catalog::outputKnobCode(knobs({{"failed", true}, {"content", true}})),
              HOST_CODE(VornOutput({.content = VornBlockCatalog::outputExampleContent()})));
    // The "facts" knob brings in four arguments together, and "failed" then only turns exit 0 into
    // exit 1.
    EXPECT_EQ(Catalog::outputKnobCode(knobs({{"facts", true}, {"failed", true}})),
              HOST_CODE(VornOutput({.forId = "analysis", .timestamp = "2026-02-10T12:00:00Z", .exit = 1, .format = "text"})));
}

TEST(OutputStyle, ExitCodesFactsAndLabels)
{
    // A head needs at least one fact that is not blank, and a body needs text that is not blank.
    // The spoken label lists the facts in the order for, exit, timestamp. A timestamp is not
    // parsed, so "yesterday-ish" is spoken as written, and the smallest 32-bit exit code keeps its
    // sign.
    const struct {
        std::optional<QString> forId, timestamp;
        std::optional<std::int64_t> exit;
        QString content;
        const char* label;
        bool isOk, hasHead, hasBody;
    } cases[] = {
        {QStringLiteral("analysis"), QStringLiteral("2026-02-10T12:00:00Z"), 0, QStringLiteral("x"),
         "Output, for analysis, exit 0, 2026-02-10T12:00:00Z", true, true, true},
        {std::nullopt, std::nullopt, -1, QString(), "Output, exit -1", false, true, false},
        {std::nullopt, std::nullopt, std::numeric_limits<std::int32_t>::min(), QString(), "Output, exit -2147483648", false, true, false},
        {QStringLiteral(" \n analysis \t"), std::nullopt, std::nullopt, QStringLiteral(" \n "), "Output, for analysis", false, true, false},
        {std::nullopt, QStringLiteral("  yesterday-ish "), std::nullopt, QString(), "Output, yesterday-ish", false, true, false},
        {std::nullopt, std::nullopt, std::nullopt, QStringLiteral("\n\nkept\n\n"), "Output", false, false, true},
    };
    for (const auto& c : cases) {
        // The format is absent in each case, so no label here ends with one; the drawn card
        // further down covers that.
        const VornOutputStyle style = VornOutputStyle::resolve(c.forId, c.timestamp, c.exit, std::nullopt, c.content);
        EXPECT_EQ(style.accessibilityLabel, QString::fromUtf8(c.label));
        EXPECT_EQ(style.isOk, c.isOk) << c.label;
        EXPECT_EQ(style.hasHead, c.hasHead) << c.label;
        EXPECT_EQ(style.hasBody, c.hasBody) << c.label;
    }
    // The adapter widens the parser's 32-bit code with its sign.
    EXPECT_EQ(OutputBlockView::exitCode(std::numeric_limits<std::int32_t>::min()), std::int64_t(-2147483648LL));
    // No code stays no code and does not turn into 0, which would read as success.
    EXPECT_EQ(OutputBlockView::exitCode(std::nullopt), std::nullopt);
    // The tone word is matched exactly, so "OK" in capitals has no tone.
    EXPECT_EQ(VornOutputStyle::tone(QStringLiteral("ok")), VornOutputStyle::ExitTone::ok);
    EXPECT_EQ(VornOutputStyle::tone(QStringLiteral("OK")), std::nullopt);
}

TEST(DomainsCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::domains();
    // The described column counts the rows that have a description left after trimming: two of the
    // three domains in the first state, none where the only description is blank.
    expectStateTable(entry, {"count", "isEmpty", "domains", "described"},
                     {{"three domains — two described", {"3 domains", "false", "vorn.app, app.vorn.app, docs.vorn.app", "2"}},
                      {"one domain — the count reads singular", {"1 domain", "false", "vorn.app", "1"}},
                      {"a blank domain is dropped, a blank description is absent", {"1 domain", "false", "status.vorn.app", "0"}},
                      {"no domains — the placard arm", {"No domains", "true", "—", "0"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornDomains({.entries = VornBlockCatalog::domainsProductEntries()})));
    EXPECT_EQ(Catalog::domainsKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // Entries without descriptions selects the bare list; descriptions without entries, on the
    // next line, has nothing to describe and yields an empty card.
    EXPECT_EQ(Catalog::domainsKnobCode(knobs({{"entries", true}})), HOST_CODE(VornDomains({.entries = VornBlockCatalog::domainsBareEntries()})));
    EXPECT_EQ(Catalog::domainsKnobCode(knobs({{"descriptions", true}})), HOST_CODE(VornDomains()));
    // The first entry has a description but a blank domain, and the domain decides, so the whole
    // entry goes.
    const VornDomainsStyle ragged = VornDomainsStyle::resolve(
        {{QStringLiteral(" "), QStringLiteral("x")}, {QStringLiteral(" b.example "), QStringLiteral(" \n")}, {QStringLiteral("c"), QStringLiteral(" d ")}});
    ASSERT_EQ(ragged.rows.size(), 2);
    // Indexes are given after the blank entry is dropped: the second entry authored becomes row 0.
    // Its whitespace description turns into no description.
    EXPECT_EQ(ragged.rows[0], (VornDomainsRow{0, QStringLiteral("b.example"), std::nullopt}));
    EXPECT_EQ(ragged.rows[1], (VornDomainsRow{1, QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(ragged.accessibilityLabel, QStringLiteral("Domains — 2 domains"));
    EXPECT_EQ(VornDomainsStyle::resolve({}).accessibilityLabel, QStringLiteral("Domains — no domains"));
}

TEST(CratesCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::crates();
    // The sourced column counts crates with a source and pills adds up the feature words over all
    // crates, so the first state has one source and three pills among three crates.
    expectStateTable(entry, {"count", "isEmpty", "names", "sourced", "pills"},
                     {{"three crates — a source, features, a bare name", {"3 crates", "false", "vorn-parse, serde, tokio", "1", "3"}},
                      {"one crate — the count reads singular", {"1 crate", "false", "vorn-parse", "1", "0"}},
                      {"a nameless crate is dropped, a blank source or features is absent", {"1 crate", "false", "anyhow", "0", "0"}},
                      {"features split on whitespace — one pill per word", {"1 crate", "false", "reqwest", "0", "2"}},
                      {"no crates — the placard arm", {"No crates", "true", "—", "0", "0"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornCrates({.entries = VornBlockCatalog::cratesWorkspaceEntries()})));
    EXPECT_EQ(Catalog::cratesKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::cratesKnobCode(knobs({{"entries", true}})), HOST_CODE(VornCrates({.entries = VornBlockCatalog::cratesBareEntries()})));
    // Details belong to entries, so the knob alone leaves the card empty.
    EXPECT_EQ(Catalog::cratesKnobCode(knobs({{"details", true}})), HOST_CODE(VornCrates()));
    // Any run of spaces, tabs or line breaks separates two features. A comma does not, so "a,b"
    // stays one word; repeats are kept, and blank or absent text gives an empty list.
    const struct {
        std::optional<QString> text;
        QStringList words;
    } splits[] = {{QStringLiteral("a  b"), {"a", "b"}},       {QStringLiteral("  a b  "), {"a", "b"}},
                  {QStringLiteral("a\tb\nc"), {"a", "b", "c"}}, {QStringLiteral("a,b"), {"a,b"}},
                  {QStringLiteral("x x"), {"x", "x"}},        {QStringLiteral("   "), {}},
                  {std::nullopt, {}}};
    for (const auto& s : splits) EXPECT_EQ(VornCratesStyle::features(s.text), s.words) << s.text.value_or("none").toStdString();
}

TEST(CssCatalog, StatesKnobsAndStylesheet)
{
    const VornBlockEntry& entry = Catalog::css();
    // An @import line has no braces and counts as no rules, yet the card is not empty because it
    // has text to show. Only a body that is blank throughout gets the placard.
    expectStateTable(entry, {"rules", "count", "isEmpty", "first line"},
                     {{"three rules", {"3", "3 rules", "false", ".hero { padding: 48px 0; }"}},
                      {"one rule — the count reads singular", {"1", "1 rule", "false", ".custom-thing { border: 2px dashed red; }"}},
                      {"no braces — no rules, still a card", {"0", "No rules", "false", "@import url(\"theme.css\");"}},
                      {"blank lines around the body are dropped", {"1", "1 rule", "false", ".custom-thing { border: 2px dashed red; }"}},
                      {"a whitespace body — the placard arm", {"0", "No rules", "true", "—"}},
                      {"nothing authored — the placard arm", {"0", "No rules", "true", "—"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornCss({.content = VornBlockCatalog::cssThreeRules()})));
    EXPECT_EQ(Catalog::cssKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::cssKnobCode({}), HOST_CODE(VornCss()));
    // Only blank lines at the ends go: the inner blank line and the first line's indentation stay.
    EXPECT_EQ(VornCssStyle::stylesheetOf(QStringLiteral("\n  \n  a { }\n\n b { c { } }\r\n \n")), QStringLiteral("  a { }\n\n b { c { } }\r"));
    // Nested blocks count too: the outer a and the inner b make 2 rules.
    EXPECT_EQ(VornCssStyle::resolve(QStringLiteral("a { b { } }")).accessibilityLabel, QStringLiteral("CSS — 2 rules"));
    EXPECT_EQ(VornCssStyle::resolve(Catalog::cssNoRules()).accessibilityLabel, QStringLiteral("CSS — no rules"));
}

TEST(LogStreamCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::logStream();
    // Only the source binds the card. A tail without a source is still shown in the detail, and a
    // blank source counts as none, so its row reads like the window-only one with its own number.
    expectStateTable(entry, {"isBound", "sourceLine", "tailNote", "detail", "label"},
                     {{"bound, windowed", {"true", "source: build", "tail 100", "source: build · tail 100", "Log stream"}},
                      {"bound, no window", {"true", "source: app.logs", "—", "source: app.logs", "Log stream"}},
                      {"window only — the field that drew nothing before", {"false", "—", "tail 500", "tail 500", "Log stream"}},
                      {"unbound", {"false", "—", "—", "—", "Log stream"}},
                      {"blank source — unbound", {"false", "—", "tail 100", "tail 100", "Log stream"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornLogStream({.source = "build", .tail = 100})));
    EXPECT_EQ(Catalog::logStreamKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    EXPECT_EQ(Catalog::logStreamKnobCode({}), HOST_CODE(VornLogStream()));
    // An empty stream name and a line count that is not a number fall back to build and 100, the
    // values of the usage example.
    EXPECT_EQ(Catalog::logStreamKnobProps(knobs({{"source", true}, {"tail", true}}, {{"stream", ""}, {"lines", "abc"}})),
              (Catalog::LogStreamKnobProps{QStringLiteral("build"), 100}));
    EXPECT_EQ(VornLogStreamStyle::resolve(QStringLiteral("build"), 100).accessibilityLabel, QStringLiteral("Log stream. source: build · tail 100"));
    // The source is trimmed, and with no tail the separator is left out as well.
    EXPECT_EQ(VornLogStreamStyle::resolve(QStringLiteral("  app.logs "), std::nullopt).detail, QStringLiteral("source: app.logs"));
    // Zero is a given value, not a missing one, so it is still written out.
    EXPECT_EQ(VornLogStreamStyle::resolve(std::nullopt, 0).detail, QStringLiteral("tail 0"));
    // With neither part there is no detail, and the label ends after the title without a full
    // stop.
    EXPECT_EQ(VornLogStreamStyle::resolve(std::nullopt, std::nullopt).accessibilityLabel, QStringLiteral("Log stream"));
}

// The tests below share this window size, so the expected positions hold for a document in a
// window 480 wide.
class RecordCardView : public KitDocumentWindow {
protected:
    RecordCardView() : KitDocumentWindow(480, 900) {}
};

// Reads the name a screen reader would get. The widget must exist, since its interface is used
// straight away; cards with optional parts are checked for null first.
QString spoken(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); }

TEST_F(RecordCardView, ModelGridAndHead)
{
    // Four field lines but three fields: the line with no name is dropped. The owner attribute and
    // the computed price are there to show that they stay off the card.
    drawDocument(QStringLiteral("::model[name=User owner=billing]\n- id: uuid [primary, auto]\n- email: string [required, unique, max=254]\n"
                                "- total: money = price * qty\n- : int\n::\n\n::model\n::\n"));
    const auto views = window->findChildren<ModelBlockView*>();
    ASSERT_EQ(views.size(), 2);
    VornModel* card = views[0]->card();
    EXPECT_EQ(spoken(card->head()), QStringLiteral("User — 3 fields"));
    EXPECT_EQ(card->countLabel()->text.text(), QStringLiteral("3 fields"));
    ASSERT_NE(card->grid(), nullptr);
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(card->grid());
    // The grid exposes one child per field, and the count is asserted because child(1) is
    // dereferenced next.
    ASSERT_EQ(grid->childCount(), 3);
    // One row is spoken as name, type and constraints in the order written, with key words spelled
    // out and max=254 left as it is.
    EXPECT_EQ(grid->child(1)->text(QAccessible::Name), QStringLiteral("email, string, Required, Unique, max=254"));
    // Neither the owner nor a computed expression reaches the card.
    for (int line = 0; line < grid->childCount(); ++line) {
        EXPECT_FALSE(grid->child(line)->text(QAccessible::Name).contains(QStringLiteral("billing")));
        EXPECT_FALSE(grid->child(line)->text(QAccessible::Name).contains(QStringLiteral("price")));
    }
    EXPECT_EQ(card->grid()->x(), 16);
    EXPECT_EQ(card->grid()->y() - card->head()->geometry().bottom() - 1, 12);
    // The same 132 that the model's gallery entry lists as nameColumnWidth, here measured on a
    // drawn card.
    EXPECT_EQ(card->gridLayout().nameColumnWidth, 132);
    VornModel* unnamed = views[1]->card();
    // A model with neither name nor fields still draws its frame and head, with the placard inside
    // in place of the grid.
    EXPECT_TRUE(unnamed->showsFrame());
    ASSERT_NE(unnamed->placard(), nullptr);
    EXPECT_EQ(unnamed->placard()->label(), QStringLiteral("Model"));
    EXPECT_EQ(unnamed->placard()->detail(), QStringLiteral("no fields declared"));
    EXPECT_EQ(spoken(unnamed->head()), QStringLiteral("Model — no fields"));
}

TEST_F(RecordCardView, OutputHeadChipAndBody)
{
    // Three blocks, one per case: success with all four facts, the smallest 32-bit exit code with
    // a plain body, and a whitespace body with no facts.
    drawDocument(QStringLiteral("::output[for=analysis timestamp=\"2026-02-10T12:00:00Z\" exit=0 format=json]\n\n  <b>Mean</b>: $12,000\n::\n\n"
                                "::output[for=load exit=-2147483648]\nerror\n::\n\n::output\n   \n::\n"));
    const auto views = window->findChildren<OutputBlockView*>();
    ASSERT_EQ(views.size(), 3);
    VornOutput* ok = views[0]->card();
    ASSERT_NE(ok->head(), nullptr);
    // The format closes the label in capitals although the markup has it in lower case.
    EXPECT_EQ(spoken(ok->head()), QStringLiteral("Output, for analysis, exit 0, 2026-02-10T12:00:00Z, JSON"));
    const QColor accent = VornTheme::vornSimple().accent;
    ASSERT_NE(ok->exitChip(), nullptr);
    EXPECT_EQ(ok->head()->inkColor(*ok->exitChip()), accent);
    // The allowed difference is slightly more than one step of an 8-bit channel, 1/255 or about
    // 0.004, so rounding of the alpha does not fail the check.
    EXPECT_NEAR(ok->head()->fillColor(*ok->exitChip()).alphaF(), 0.12, 0.005);
    // The facts follow one another on the head's row, the chip centred on it.
    const auto& facts = ok->head()->facts();
    ASSERT_EQ(facts.size(), 4);
    // QRect::right() is the last column inside the box: a box ending at column 99 has its edge at
    // 100, and the next fact starts 8 further on, at 108.
    for (qsizetype i = 1; i < facts.size(); ++i) EXPECT_EQ(facts[i].box.left(), facts[i - 1].box.right() + 1 + 8) << i;
    EXPECT_EQ(facts[1].box.center().y(), facts[0].box.center().y());
    // The facts are painted parts of the head and are spoken through its one label, so none
    // appears as a child.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ok->head())->childCount(), 0);
    ASSERT_NE(ok->body(), nullptr);
    // Verbatim: tags stay text, and the leading blank and indentation the parser hands over are kept.
    EXPECT_TRUE(ok->body()->text().contains(QStringLiteral("  <b>Mean</b>: $12,000")));
    EXPECT_EQ(ok->fillColor(), vornTertiaryBackground.resolve(ok));
    EXPECT_EQ(ok->head()->x(), 12);
    VornOutput* failed = views[1]->card();
    ASSERT_NE(failed->exitChip(), nullptr);
    EXPECT_EQ(failed->exitChip()->text.text(), QStringLiteral("exit -2147483648"));
    // A failing exit loses the accent and takes the secondary ink, resolved in the environment of
    // the card itself.
    EXPECT_EQ(failed->head()->inkColor(*failed->exitChip()), inkColor(Ink::secondary, VornDocEnvironment::of(failed)));
    // With neither facts nor body the output card gives up its frame and shows only the placard,
    // unlike the empty model, which keeps both.
    EXPECT_FALSE(views[2]->card()->showsFrame());
    ASSERT_NE(views[2]->card()->placard(), nullptr);
    EXPECT_EQ(views[2]->card()->placard()->detail(), QStringLiteral("no output, no facts"));
}

TEST_F(RecordCardView, ListCardsReadAsLabelledGroups)
{
    // One domain has a description and one has none; one crate has source and features and one is
    // a bare name. The last block has no entries and gets the placard.
    drawDocument(QStringLiteral("::domains\nvorn.app (the product)\ndocs.vorn.app\n::\n\n"
                                "::crates\nvorn-parse (github: harbex/vorn-parse, branch: main, features: pdf native)\ntokio\n::\n\n"
                                "::crates\n::\n"));
    auto* domains = window->findChild<DomainsBlockView*>();
    ASSERT_NE(domains, nullptr);
    QAccessibleInterface* card = QAccessible::queryAccessibleInterface(domains->card());
    // The card as a whole is the labelled group, with its rows as the readable items within it.
    EXPECT_EQ(card->role(), QAccessible::Grouping);
    EXPECT_EQ(card->text(QAccessible::Name), QStringLiteral("Domains — 2 domains"));
    ASSERT_NE(domains->card()->rows(), nullptr);
    VornDocListRows* rows = domains->card()->rows();
    ASSERT_EQ(rows->rows().size(), 2);
    QAccessibleInterface* readRows = QAccessible::queryAccessibleInterface(rows);
    ASSERT_EQ(readRows->childCount(), 2);
    EXPECT_EQ(readRows->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(readRows->child(0)->text(QAccessible::Name), QStringLiteral("vorn.app, the product"));
    // Accessible rectangles are in screen coordinates while boxes() is relative to the rows
    // widget, so the origin has to be mapped before the two can be compared.
    EXPECT_EQ(readRows->child(1)->rect(), QRect(rows->mapToGlobal(rows->boxes(1).row.topLeft()), rows->boxes(1).row.size()));
    EXPECT_FALSE(rows->boxes(0).detail.isEmpty());
    // A row without a description has an empty detail box, which is how absence shows in the
    // layout.
    EXPECT_TRUE(rows->boxes(1).detail.isEmpty());
    EXPECT_EQ(rows->boxes(1).row.y() - rows->boxes(0).row.bottom() - 1, 8);
    EXPECT_EQ(domains->card()->rows()->mapTo(domains->card(), QPoint()).x(), 12);
    // The card already speaks the title and the count, so the head is hidden from assistive
    // technology to avoid saying them twice.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(domains->card()->head())->state().invisible);

    const auto crates = window->findChildren<CratesBlockView*>();
    ASSERT_EQ(crates.size(), 2);
    VornDocListRows* crateRows = crates[0]->card()->rows();
    ASSERT_EQ(crateRows->rows().size(), 2);
    EXPECT_FALSE(crateRows->boxes(0).pills.isEmpty());
    EXPECT_EQ(crateRows->rows()[0].pills, (QStringList{"pdf", "native"}));
    // The detail line is the source as the resolved style words it. value() throws if the style
    // has no source, so a lost source fails here too.
    EXPECT_EQ(crateRows->rows()[0].detail, crates[0]->card()->style().rows[0].source.value());
    // The source line sits under the name and the pills under it.
    EXPECT_GT(crateRows->boxes(0).detail.top(), crateRows->boxes(0).name.bottom());
    EXPECT_GT(crateRows->boxes(0).pills.top(), crateRows->boxes(0).detail.bottom());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(crates[1]->card())->text(QAccessible::Name), QStringLiteral("Crates — no crates"));
    EXPECT_TRUE(crates[1]->card()->showsFrame());
    ASSERT_NE(crates[1]->card()->placard(), nullptr);
    EXPECT_EQ(crates[1]->card()->placard()->icon(), QStringLiteral("shippingbox"));
    // No outline: the frame's corner pixel is the document ground, its inside the card colour.
    const QImage picture = crates[0]->card()->grab().toImage();
    // Both coordinates are in the picture's own pixels, so width() / 2 is the middle of the top
    // edge at any screen scale.
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 1), crates[0]->card()->fillColor());
}

TEST_F(RecordCardView, StylesheetAndLogStream)
{
    drawDocument(QStringLiteral("::css\n\n.a { color: red; }\n\n.b { }\n::\n\n::css\n  \n::\n\n::log-stream[source=build tail=100]\n::\n"));
    const auto sheets = window->findChildren<CssBlockView*>();
    ASSERT_EQ(sheets.size(), 2);
    VornCss* css = sheets[0]->card();
    EXPECT_EQ(spoken(css->head()), QStringLiteral("CSS — 2 rules"));
    EXPECT_EQ(css->countPill()->text.text(), QStringLiteral("2 rules"));
    // The blank line after the block's opening is dropped, while the one between the two rules is
    // part of the stylesheet and stays.
    EXPECT_EQ(css->stylesheet()->text(), QStringLiteral(".a { color: red; }\n\n.b { }"));
    // The position is taken relative to the well, so the inset of 12 is checked on its own,
    // wherever the well sits in the card.
    EXPECT_EQ(css->stylesheet()->mapTo(css->well(), QPoint()), QPoint(12, 12));
    EXPECT_TRUE(css->stylesheet()->textInteractionFlags() & Qt::TextSelectableByMouse);
    // A stylesheet of blanks only drops its frame, as the empty output does.
    EXPECT_FALSE(sheets[1]->card()->showsFrame());
    EXPECT_EQ(sheets[1]->card()->placard()->icon(), QStringLiteral("chevron.left.forwardslash.chevron.right"));
    auto* log = window->findChild<LogStreamBlockView*>();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(spoken(log->card()), QStringLiteral("Log stream. source: build · tail 100"));
    // The placard repeats the detail that the card speaks after its title, both from the same
    // source and tail.
    EXPECT_EQ(log->card()->placard().detail, QStringLiteral("source: build · tail 100"));
}

TEST_F(RecordCardView, EditingOneBlockKeepsTheCards)
{
    const QString before = QStringLiteral("::model[name=User]\n- id: uuid\n::\n\n::output[exit=0]\nok\n::\n\n::css\na { }\n::\n");
    drawDocument(before);
    auto* model = window->findChild<ModelBlockView*>();
    auto* output = window->findChild<OutputBlockView*>();
    auto* css = window->findChild<CssBlockView*>();
    ASSERT_TRUE(model && output && css);
    // The pointer is kept to compare identity later: a body that was rebuilt with equal text would
    // be a different widget.
    QWidget* keptBody = output->card()->body();
    // replace() edits the string in place, so it works on a copy. Only the model's name changes;
    // the order and kinds of the blocks stay as they were.
    drawDocument(QString(before).replace(QStringLiteral("name=User"), QStringLiteral("name=Account")));
    EXPECT_EQ(window->findChild<ModelBlockView*>(), model);
    EXPECT_EQ(window->findChild<OutputBlockView*>(), output);
    EXPECT_EQ(window->findChild<CssBlockView*>(), css);
    EXPECT_EQ(output->card()->body(), keptBody);
    // The new name shows that the second drawing did reach the card, so the equal pointers above
    // mean the widgets were updated and not merely left alone.
    EXPECT_EQ(spoken(model->card()->head()), QStringLiteral("Account — 1 field"));
}

TEST_F(RecordCardView, HostileSizesDrawWithinBounds)
{
    // A crates line of 100,000 feature words and a 1 MB output body: one painted pill run, one text.
    QString features;
    // The longest word, "f99999" with its space, takes 7 characters, so the string never has to
    // grow while it is filled.
    features.reserve(100000 * 7);
    for (int i = 0; i < 100000; ++i) features += QStringLiteral("f%1 ").arg(i);
    QString body;
    // The line starts with a tag, so a body treated as rich text would lose it; the check on the
    // start of the text relies on that.
    const QString line = QStringLiteral("<img src=x> 0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ\n");
    while (body.size() < 1024 * 1024) body += line;
    QElapsedTimer timer;
    // The clock starts once the two long strings are built, so their construction is not part of
    // the time measured.
    timer.start();
    // arg() with two strings fills both places in one pass, so nothing inside the inserted text
    // can be taken for a placeholder.
    drawDocument(QStringLiteral("::crates\nwide (features: %1)\n::\n\n::output[exit=2]\n%2::\n").arg(features, body));
    auto* crates = window->findChild<CratesBlockView*>();
    ASSERT_NE(crates, nullptr);
    VornDocListRows* rows = crates->card()->rows();
    ASSERT_EQ(rows->rows().size(), 1);
    // The row keeps every word as data; the limit applies to the layout checked next.
    EXPECT_EQ(rows->rows()[0].pills.size(), 100000);
    // Only the pills that fit are laid out for painting.
    EXPECT_LT(rows->pillRects(0, rows->boxes(0).pills.width()).size(), 200);
    EXPECT_LE(rows->width(), crates->card()->width());
    auto* output = window->findChild<OutputBlockView*>();
    ASSERT_NE(output, nullptr);
    ASSERT_NE(output->card()->body(), nullptr);
    // The body ends with a line break that may be dropped on the way to the card, hence one
    // character less than the full size.
    EXPECT_GE(output->card()->body()->text().size(), 1024 * 1024 - 1);
    EXPECT_TRUE(output->card()->body()->text().startsWith(QStringLiteral("<img src=x>")));
    // Bounded: generous for a loaded machine, far under what a widget per pill or a quadratic layout costs.
    EXPECT_LT(timer.elapsed(), 60000);
}

// A row narrower than its name line cuts the name and the word beside it, evenly, and never the badge.
TEST_F(RecordCardView, ANarrowRowCutsItsNameAndKeepsItsBadge)
{
    const VornDocListRowBadge badge{QStringLiteral("required"), {}, 8};
    // The first row pairs a long name with a badge, the second a long name with a word beside it,
    // so the two ways of giving up room can be compared at one width.
    VornDocListRows rows({{QStringLiteral("DATABASE_CONNECTION_STRING"), std::nullopt, {}, badge, std::nullopt},
                          {QStringLiteral("reqwest-middleware-cache"), std::nullopt, {}, std::nullopt, QStringLiteral("0.12.4-beta")}},
                         8, 2);
    // At its preferred width the widget has no need to cut anything, so the widths read next are
    // the natural ones.
    rows.resize(rows.sizeHint().width(), rows.heightForWidth(rows.sizeHint().width()));
    const int badgeWidth = rows.boxes(0).badge.width();
    const int asideWidth = rows.boxes(1).aside.width();
    // The full name is confirmed first, so the ellipsis found later can only come from the
    // narrower width.
    EXPECT_EQ(rows.shownName(0), QStringLiteral("DATABASE_CONNECTION_STRING"));
    rows.resize(160, rows.heightForWidth(160));
    // U+2026 is the single ellipsis character, not three full stops.
    EXPECT_TRUE(rows.shownName(0).endsWith(QChar(0x2026))) << rows.shownName(0).toStdString();
    EXPECT_EQ(rows.boxes(0).badge.width(), badgeWidth);
    // The badge follows the shortened name at the usual distance of 8 and is not pinned to the far
    // edge.
    EXPECT_EQ(rows.boxes(0).badge.left() - rows.boxes(0).name.right() - 1, 8);
    // In a widget 160 wide the last column is 159, so a box ending there still lies fully inside.
    EXPECT_LE(rows.boxes(0).badge.right(), 159);
    EXPECT_TRUE(rows.shownName(1).endsWith(QChar(0x2026)));
    // The word beside the second name gives up width as well, where the badge kept all of its own.
    EXPECT_LT(rows.boxes(1).aside.width(), asideWidth);
    EXPECT_LE(rows.boxes(1).aside.right(), 159);
}

TEST_F(RecordCardView, GalleryPictures)
{
    // Each kind is drawn at the example width its own catalog names, and nothing is compared here
    // directly: the calls hand the entries over to have their pictures taken.
    grabCardPictures(Catalog::model(), Catalog::modelExampleWidth);
    grabCardPictures(Catalog::output(), Catalog::outputExampleWidth);
    grabCardPictures(Catalog::domains(), Catalog::domainsExampleWidth);
    grabCardPictures(Catalog::crates(), Catalog::cratesExampleWidth);
    grabCardPictures(Catalog::css(), Catalog::cssExampleWidth);
    grabCardPictures(Catalog::logStream(), Catalog::logStreamExampleWidth);
}

} // namespace
