// The developer cards (an endpoint with its handler, smoke checks, a schema, …): each kind's resolved style against its edge
// cases and gallery states, knob code, the cards drawn from markup through the parser, their spoken
// labels, geometry and colours, and their pictures.
#include "CardPictures.h"
#include "CatalogChecks.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Code/VornCode.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Blocks/Route/RouteBlockView.h"
#include "VornDocKit/Blocks/Route/VornRouteCatalog.h"
#include "VornDocKit/Blocks/Schema/SchemaBlockView.h"
#include "VornDocKit/Blocks/Schema/VornSchemaCatalog.h"
#include "VornDocKit/Blocks/SmokeChecks/SmokeChecksBlockView.h"
#include "VornDocKit/Blocks/SmokeChecks/VornSmokeChecksCatalog.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocPropertiesLedger.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// These cases call VornRouteStyle::resolve directly, with no widget or document. Its arguments run
// method, path, auth, returns, body, handler, content. Several neighbours share a type, so a
// swapped pair would still compile; the expected row labels below are what catch it.
TEST(RouteStyle, VerbsPathsLedgerAndParts)
{
    // Stands for a key the author left out. Content has no absent state: it is passed as a plain
    // string, so {} plays that part.
    const std::optional<QString> none;
    const QString path = QStringLiteral("/api/tasks");
    // The pill is normalised before it is matched: " post \n" is trimmed and upper-cased to POST.
    // A verb outside the known set falls back to GET together with its green, so TELEPORT and the
    // empty string end up identical to GET.
    const struct {
        const char* method;
        const char* pill;
        VornDocColorWord color;
    } verbs[] = {{"TELEPORT", "GET", VornDocColorWord::green}, {" post \n", "POST", VornDocColorWord::blue},
                 {"PUT", "PUT", VornDocColorWord::orange},      {"PATCH", "PATCH", VornDocColorWord::orange},
                 {"DELETE", "DELETE", VornDocColorWord::red},   {"", "GET", VornDocColorWord::green}};
    for (const auto& v : verbs) {
        const VornRouteStyle style = VornRouteStyle::resolve(QString::fromLatin1(v.method), path, none, none, none, none, {});
        EXPECT_EQ(style.pill, QString::fromLatin1(v.pill)) << v.method;
        EXPECT_EQ(style.colorWord, v.color) << v.method;
        // The spoken label is built from the resolved pill, not the authored text, so TELEPORT is
        // announced as "GET /api/tasks".
        EXPECT_EQ(style.accessibilityLabel, QString::fromLatin1(v.pill) + QStringLiteral(" /api/tasks"));
        // A path and a verb, whatever the verb, leave the card bare; it takes a ledger row, a
        // handler or content to change that.
        EXPECT_TRUE(style.isBare);
    }
    // An absent method is a different input from the empty string in the table, and has to reach
    // the same fallback.
    EXPECT_EQ(VornRouteStyle::resolve(none, path, none, none, none, none, {}).pill, QStringLiteral("GET"));
    // A null string and one made of whitespace both resolve to the root. The label must use the
    // resolved path too, or it would end in a bare space after GET.
    for (const QString& blank : {QString(), QStringLiteral("  \n\t")}) {
        const VornRouteStyle root = VornRouteStyle::resolve(QStringLiteral("GET"), blank, none, none, none, none, {});
        EXPECT_EQ(root.path, QStringLiteral("/"));
        EXPECT_EQ(root.accessibilityLabel, QStringLiteral("GET /"));
    }

    // The ledger keeps the grammar's order whatever is authored, and a blank line is no row.
    using Row = VornRouteStyle::MetaRow;
    // In the last case auth is whitespace and returns is absent, so Body becomes the first row
    // instead of leaving gaps above it. The second case trims " session " before it is stored as a
    // value.
    const struct {
        std::optional<QString> auth, returns, body;
        QList<Row> rows;
    } ledgers[] = {
        {QStringLiteral("session"), none, none, {{"Auth", "session"}}},
        {QStringLiteral(" session "), QStringLiteral("Task"), QStringLiteral("{ title: string }"),
         {{"Auth", "session"}, {"Returns", "Task"}, {"Body", "{ title: string }"}}},
        {QStringLiteral("  \n"), none, QStringLiteral("Form"), {{"Body", "Form"}}},
    };
    for (const auto& l : ledgers) {
        const VornRouteStyle style = VornRouteStyle::resolve(QStringLiteral("GET"), path, l.auth, l.returns, l.body, none, {});
        EXPECT_EQ(style.metaRows, l.rows);
        // One row is enough to end bareness, as the first case shows with Auth alone.
        EXPECT_FALSE(style.isBare);
    }

    const QString handler = QStringLiteral("async fn list() -> Result<Vec<Task>> { db::all().await }");
    // Blank text counts as absent for both parts: a handler of "\n" and content of " \n " give the
    // same flags as nothing at all.
    const struct {
        std::optional<QString> handler;
        QString content;
        bool hasHandler, hasContent;
    } parts[] = {{QStringLiteral("\n"), {}, false, false},
                 {handler, {}, true, false},
                 {none, QStringLiteral("Lists every task on the caller's board."), false, true},
                 {none, QStringLiteral(" \n "), false, false}};
    for (const auto& p : parts) {
        const VornRouteStyle style = VornRouteStyle::resolve(QStringLiteral("GET"), path, none, none, none, p.handler, p.content);
        EXPECT_EQ(style.hasHandler, p.hasHandler);
        EXPECT_EQ(style.hasContent, p.hasContent);
        // This equality holds because no ledger key is passed in this table. With a meta row
        // present isBare is false even when both parts are missing, as the ledger cases above
        // check.
        EXPECT_EQ(style.isBare, !p.hasHandler && !p.hasContent);
    }

    // named() turns authored text into an optional: trimmed when something remains, nullopt when
    // the text is absent or blank. Callers can then test for presence without checking for blanks
    // again.
    EXPECT_EQ(VornRouteStyle::named(none), std::nullopt);
    EXPECT_EQ(VornRouteStyle::named(QStringLiteral(" \tx\n ")), QStringLiteral("x"));
    EXPECT_EQ(VornRouteStyle::named(QStringLiteral(" ")), std::nullopt);
}

// Checks the gallery entry for the route card: the resolved values of its states, the code shown
// beside it, and the code the knobs generate. No widget is built, so no application object is set
// up here.
TEST(RouteCatalog, StatesKnobsAndCode)
{
    const VornBlockEntry& entry = Catalog::route();
    // Cells match the column names by position. The verb column holds the resolved verb, which is
    // why the unknown-verb state reads "get", and a dash stands for a ledger with no rows. Adding
    // a column means adding a cell to each row.
    expectStateTable(entry, {"verb", "pill", "colorWord", "path", "metaRows", "hasHandler", "hasContent", "isBare"},
                     {{"bare — path only, no ledger", {"get", "GET", "green", "/api/tasks", "—", "false", "false", "true"}},
                      {"POST — the create verb is blue", {"post", "POST", "blue", "/api/tasks", "—", "false", "false", "true"}},
                      {"DELETE — the destructive verb is red", {"delete", "DELETE", "red", "/api/tasks", "—", "false", "false", "true"}},
                      {"PATCH — a partial write warns in orange", {"patch", "PATCH", "orange", "/api/tasks", "—", "false", "false", "true"}},
                      {"one meta row — an unauthored line is an absence", {"get", "GET", "green", "/api/tasks", "Auth", "false", "false", "false"}},
                      {"all three meta rows, in grammar order",
                       {"post", "POST", "blue", "/api/tasks", "Auth · Returns · Body", "false", "false", "false"}},
                      {"a fenced handler draws as source", {"get", "GET", "green", "/api/tasks", "—", "true", "false", "false"}},
                      {"prose survives the meta keys", {"get", "GET", "green", "/api/tasks", "—", "false", "true", "false"}},
                      {"no path — the route is the root", {"get", "GET", "green", "/", "—", "false", "false", "true"}},
                      {"an unknown verb reads as GET", {"get", "GET", "green", "/api/tasks", "—", "false", "false", "true"}}});
    // The same text is reached again from the default knobs below, so a change to the snippet, to
    // a knob default or to the generator has to keep all of them in step.
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornRoute({.method = "GET", .path = "/api/tasks"})));
    // The example is picked by position; inserting another one before it makes this compare the
    // wrong snippet.
    EXPECT_EQ(entry.examples[1].code,
              HOST_CODE(VornRoute({.method = "POST", .path = "/api/tasks", .auth = "session", .returns = "Task",
                                   .requestBody = "{ title: string }",
                                   .handler = "async fn create(task: NewTask) -> Result<Task> { db::insert(task).await }",
                                   .content = "Creates a task on the caller's board."})));
    // The defaults come from the entry's own knob list instead of being spelled out here, so a
    // newly added knob that defaults to on would show up as extra code and fail the comparison.
    const VornBlockKnobValues defaults = VornBlockKnobValues::defaults(entry.knobs->knobs);
    EXPECT_EQ(Catalog::routeKnobCode(defaults), entry.codeUsage);
    // A toggle missing from the values counts as off, and a missing method counts as GET. The
    // method goes through the same normalising as authored text: "delete" is written as DELETE and
    // TELEPORT as GET. Fields are emitted in one fixed order whatever was switched on, which
    // matters because C++ designated initialisers must follow declaration order.
    const struct {
        VornBlockKnobValues values;
        QString code;
    } knobCodes[] = {
        {knobs({{"body", true}}, {{"method", "GET"}}),
         HOST_CODE(VornRoute({.method = "GET", .path = "/api/tasks", .requestBody = "{ title: string }"}))},
        {knobs({{"content", true}}, {{"method", "delete"}}),
         HOST_CODE(VornRoute({.method = "DELETE", .path = "/api/tasks", .content = "Lists every task on the caller's board."}))},
        {knobs({}, {{"method", "TELEPORT"}}), HOST_CODE(VornRoute({.method = "GET", .path = "/api/tasks"}))},
        {knobs({}), HOST_CODE(VornRoute({.method = "GET", .path = "/api/tasks"}))},
        {knobs({{"auth", true}, {"returns", true}, {"body", true}, {"handler", true}, {"content", true}}, {{"method", "POST"}}),
         HOST_CODE(VornRoute({.method = "POST", .path = "/api/tasks", .auth = "session", .returns = "Task[]",
                              .requestBody = "{ title: string }", .handler = "async fn list() -> Result<Vec<Task>> { db::all().await }",
                              .content = "Lists every task on the caller's board."}))},
    };
    for (const auto& k : knobCodes) EXPECT_EQ(Catalog::routeKnobCode(k.values), k.code);
    // Compares the whole list, so the order in which the verbs are offered is fixed as well as the
    // set.
    EXPECT_EQ(Catalog::routeVerbs(), (QStringList{"GET", "POST", "PUT", "PATCH", "DELETE"}));
    // Body alone: one ledger row, and the card is no longer bare.
    const Catalog::RouteKnobProps body = Catalog::routeKnobProps(knobs({{"body", true}}));
    // Passes the knob's props through the real resolver, so the code text and the card that is
    // drawn cannot disagree about what the body knob switches on.
    const VornRouteStyle style = VornRouteStyle::resolve(body.method, body.path, body.auth, body.returns, body.requestBody, body.handler, body.content);
    // A fatal check, because the next line indexes the first row and would read out of range on an
    // empty list.
    ASSERT_EQ(style.metaRows.size(), 1);
    EXPECT_EQ(style.metaRows[0].label, QStringLiteral("Body"));
    // Names, order, values and units are all compared. The 14, 10, 8 and 0.15 listed here are
    // measured again on a drawn card in RouteFromMarkup, so changing one of those metrics means
    // updating both places.
    EXPECT_EQ(metricWords(entry).join(QStringLiteral(", ")),
              QString::fromUtf8("padding=14 pt, spacing=10 pt, headSpacing=8 pt, pillPaddingHorizontal=8 pt, pillPaddingVertical=3 pt, "
                                "pillCornerRadius=5 pt, pillTintAlpha=0.15 α, metaSpacing=4 pt, metaLabelWidth=64 pt"));
}

// Covers the two tone functions on their own, then the resolver that combines them into rows, a
// count and a label. Everything here is plain values and needs no application object.
TEST(SmokeChecksStyle, TonesRowsCountsAndLabels)
{
    using Method = VornSmokeMethodTone;
    // Matching trims and ignores case, as " post " and "get" show. Unlike the route card, an
    // unlisted verb does not fall back to GET: TRACE and CONNECT keep a tone of their own, other.
    const struct {
        const char* method;
        Method tone;
    } methods[] = {{"GET", Method::read},       {"HEAD", Method::read},   {"OPTIONS", Method::read}, {" post ", Method::write},
                   {"PUT", Method::write},      {"PATCH", Method::write}, {"DELETE", Method::destructive},
                   {"TRACE", Method::other},    {"CONNECT", Method::other}, {"get", Method::read}};
    for (const auto& m : methods) EXPECT_EQ(VornSmokeChecksStyle::methodTone(QString::fromLatin1(m.method)), m.tone) << m.method;
    using Status = VornSmokeStatusTone;
    // Values sit on both sides of each limit: 199 and 300 are other, 200 and 299 are success.
    // Redirects and errors share one tone, and 0 is accepted as a number like the rest.
    const std::pair<std::uint16_t, Status> statuses[] = {{0, Status::other},   {199, Status::other}, {200, Status::success},
                                                         {299, Status::success}, {300, Status::other}, {405, Status::other}};
    for (const auto& [status, tone] : statuses) EXPECT_EQ(VornSmokeChecksStyle::statusTone(status), tone) << status;

    // Rows keep the author's case, trimmed, and are numbered over the rows kept.
    const VornSmokeChecksStyle ragged = VornSmokeChecksStyle::resolve(
        std::nullopt, {{"  ", "/orphan", 200}, {"GET", "   ", 200}, {" post ", " /api/orders ", 201}});
    // Three checks go in. The first has a blank method and the second a blank path, so both are
    // dropped, and the third becomes row 0, not row 2.
    ASSERT_EQ(ragged.rows.size(), 1);
    // The whole row is compared at once. The method stays "post" in lower case while its tone is
    // still write, so the tone is worked out without rewriting what the author typed.
    EXPECT_EQ(ragged.rows[0], (VornSmokeChecksRow{0, "post", "/api/orders", 201, Method::write, Status::success}));
    // The count follows the rows kept, 1 here, not the three checks passed in.
    EXPECT_EQ(ragged.countSentence, QStringLiteral("1 check"));

    // isEmpty needs both halves missing: a script with no checks still has something to show and
    // is not empty. The last case has one check, but its method is blank, so no row survives and
    // the card counts as empty. A blank script leaves no trace in the label, not even a comma.
    const struct {
        std::optional<QString> script;
        QList<VornSmokeCheck> checks;
        const char* label;
        bool isEmpty;
    } labels[] = {
        {QStringLiteral("/smoke.sh"), {{"GET", "/healthz", 200}, {"POST", "/api/orders", 201}}, "Smoke Checks, /smoke.sh — 2 checks", false},
        {std::nullopt, {{"HEAD", "/healthz", 200}}, "Smoke Checks — 1 check", false},
        {QStringLiteral("/smoke.sh"), {}, "Smoke Checks, /smoke.sh — no checks", false},
        {QStringLiteral("   "), {{"GET", "/healthz", 200}, {"GET", "/", 200}}, "Smoke Checks — 2 checks", false},
        {std::nullopt, {{" ", "/", 200}}, "Smoke Checks — no checks", true},
    };
    for (const auto& l : labels) {
        const VornSmokeChecksStyle style = VornSmokeChecksStyle::resolve(l.script, l.checks);
        EXPECT_EQ(style.accessibilityLabel, QString::fromUtf8(l.label));
        EXPECT_EQ(style.isEmpty, l.isEmpty) << l.label;
    }
    EXPECT_EQ(VornSmokeChecksStyle::countSentenceOf(12), QStringLiteral("12 checks"));
}

TEST(SmokeChecksCatalog, StatesKnobsAndCode)
{
    // Qt requires an application object before a QWidget is constructed, and this test builds one
    // through the knob view near its end, so this call has to come first.
    kitTestApp();
    const VornBlockEntry& entry = Catalog::smokeChecks();
    // The two tone columns list one word per row in row order and can be read in pairs: in the
    // five-check state the third row is destructive with success, and the fifth is read with
    // other.
    expectStateTable(entry, {"script", "count", "isEmpty", "method tones", "status tones"},
                     {{"a script and two checks", {"/smoke.sh", "2 checks", "false", "read, write", "success, success"}},
                      {"one check — the count reads singular", {"—", "1 check", "false", "read", "success"}},
                      {"every method tone, and a status that is not 2xx",
                       {"—", "5 checks", "false", "read, write, destructive, other, read", "success, success, success, other, other"}},
                      {"a blank method or path has no row", {"—", "1 check", "false", "read", "success"}},
                      {"a blank script is absent", {"—", "2 checks", "false", "read, write", "success, success"}},
                      {"a script and no checks", {"/smoke.sh", "No checks", "false", "—", "—"}},
                      {"nothing authored — the placard arm", {"—", "No checks", "true", "—", "—"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornSmokeChecks({.script = "/smoke.sh", .checks = VornBlockCatalog::smokeChecksUsageChecks()})));
    EXPECT_EQ(Catalog::smokeChecksKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // With the script knob left out the generated call omits the .script field altogether, instead
    // of passing an empty string.
    EXPECT_EQ(Catalog::smokeChecksKnobCode(knobs({{"checks", true}})),
              HOST_CODE(VornSmokeChecks({.checks = VornBlockCatalog::smokeChecksUsageChecks()})));
    // Both toggles spelled out as false give a call with no argument at all, not one with empty
    // braces.
    EXPECT_EQ(Catalog::smokeChecksKnobCode(knobs({{"script", false}, {"checks", false}})), HOST_CODE(VornSmokeChecks()));
    // Empty knob values mean everything off. That differs from VornBlockKnobValues::defaults,
    // which above yields the full usage snippet with script and checks.
    EXPECT_EQ(Catalog::smokeChecksKnobProps({}), (Catalog::SmokeChecksKnobProps{false, false}));
    // The view is created with no parent, so no other widget will delete it and the unique_ptr has
    // to own it. The static_cast below is unchecked and relies on the returned widget being the
    // card itself, not a wrapper around it.
    std::unique_ptr<QWidget> off(entry.knobs->view(knobs({}), nullptr));
    ASSERT_NE(static_cast<VornSmokeChecks*>(off.get())->placard(), nullptr) << "both knobs off: the placard";
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornSmokeChecks({.checks = VornBlockCatalog::smokeChecksEveryTone()})));
}

// Follows authored fields into table rows: which lines are kept, how their constraints are worded,
// and the count and label drawn from what remains.
TEST(SchemaStyle, NamesRowsKeysAndLabels)
{
    // Uses the catalog's own sample fields, so editing that sample changes the expectations here
    // and in the catalog test together.
    const VornSchemaStyle order = VornSchemaStyle::resolve(QStringLiteral("Order"), Catalog::schemaOrderFields());
    ASSERT_EQ(order.rows.size(), 4);
    EXPECT_EQ(order.fieldCountLabel, QStringLiteral("4 fields"));
    EXPECT_EQ(order.accessibilityLabel, QString::fromUtf8("Order schema — 4 fields"));
    QStringList pills;
    // An asterisk is added to each key constraint so that one list comparison checks wording and
    // flag together: "Primary key*" is a key, while "auto" is passed through and is not.
    for (const VornModelConstraint& c : order.rows[0].constraints) pills << c.label + (c.isKey ? QStringLiteral("*") : QString());
    EXPECT_EQ(pills, (QStringList{"Primary key*", "auto"}));
    EXPECT_EQ(order.rows[2].constraints[0].label, QStringLiteral("default=open")) << "shown as written, untinted";

    // An absent name and a blank one both become "Schema", which gives the doubled "Schema schema"
    // in the label. In the Blank case the first field has a type but no name, and that is not
    // enough to keep it. The constraints in the Case entry do not affect the count, which stays 1.
    const struct {
        std::optional<QString> name;
        QList<VornModelField> fields;
        const char* label;
        int count;
    } cases[] = {
        {QStringLiteral("Draft"), {}, "Draft schema — no fields", 0},
        {std::nullopt, Catalog::schemaOrderFields(), "Schema schema — 4 fields", 4},
        {QStringLiteral("  "), Catalog::schemaOneField(), "Schema schema — 1 field", 1},
        {QStringLiteral("Ragged"), Catalog::schemaRaggedFields(), "Ragged schema — 1 field", 1},
        {QStringLiteral("Blank"), {{"  ", "uuid", {}}, {" ", "", {}}}, "Blank schema — no fields", 0},
        {QStringLiteral("Case"), {{"id", "uuid", {"PRIMARY", " Unique ", "index", " "}}}, "Case schema — 1 field", 1},
    };
    for (const auto& c : cases) {
        const VornSchemaStyle style = VornSchemaStyle::resolve(c.name, c.fields);
        EXPECT_EQ(style.accessibilityLabel, QString::fromUtf8(c.label));
        EXPECT_EQ(style.fieldCount, c.count);
        // Emptiness depends on fields alone: Draft has a name and is still empty, whereas a smoke
        // card with a script and no checks is not.
        EXPECT_EQ(style.isEmpty, c.count == 0);
    }
    // The middle field has no name and is dropped, so b moves from third place to index 1. A blank
    // type does not drop a field; it is filled in as "string".
    const VornSchemaStyle ragged = VornSchemaStyle::resolve(QStringLiteral("R"), {{"a", "x", {}}, {" ", "y", {}}, {"b", "  ", {}}});
    ASSERT_EQ(ragged.rows.size(), 2);
    EXPECT_EQ(ragged.rows[1].index, 1) << "indexes stay dense";
    EXPECT_EQ(ragged.rows[1].type, QStringLiteral("string"));
    // Known constraint words are matched trimmed and without regard to case, then shown in a
    // standard wording: "PRIMARY" becomes "Primary key" and " Unique " becomes "Unique". An
    // unknown word such as "index" passes through, and a blank one leaves no pill.
    const VornSchemaStyle cased = VornSchemaStyle::resolve(QStringLiteral("Case"), {{"id", "uuid", {"PRIMARY", " Unique ", "index", " "}}});
    QStringList labels;
    for (const VornModelConstraint& c : cased.rows[0].constraints) labels << c.label;
    EXPECT_EQ(labels, (QStringList{"Primary key", "Unique", "index"}));
}

TEST(SchemaCatalog, StatesKnobsAndCode)
{
    // Needed before the two knob views below, which construct widgets.
    kitTestApp();
    const VornBlockEntry& entry = Catalog::schema();
    // The last column lists tinted constraints only, so the order sample's "auto" and
    // "default=open" do not appear in it. A dash there, as in the Ragged state, means the row
    // exists but carries no key constraint.
    expectStateTable(entry, {"name", "fields", "count label", "isEmpty", "first row", "key words"},
                     {{"four fields — the definition table", {"Order", "4", "4 fields", "false", "id: uuid", "Primary key, Required"}},
                      {"one field — the count reads singular", {"Token", "1", "1 field", "false", "id: uuid", "Primary key"}},
                      {"primary · required · unique — the three tinted words, the rest verbatim",
                       {"User", "4", "4 fields", "false", "id: uuid", "Primary key, Required, Unique"}},
                      {"no fields — the placard arm", {"Draft", "0", "No fields", "true", "—", "—"}},
                      {"an unnamed schema falls back to Schema", {"Schema", "4", "4 fields", "false", "id: uuid", "Primary key, Required"}},
                      {"a nameless line is dropped, a blank type is string", {"Ragged", "1", "1 field", "false", "note: string", "—"}}});
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornSchema({.name = "Order", .fields = VornBlockCatalog::schemaOrderFields()})));
    EXPECT_EQ(Catalog::schemaKnobCode(VornBlockKnobValues::defaults(entry.knobs->knobs)), entry.codeUsage);
    // The schema choice picks the name and the fields together. An unknown choice such as
    // "Invoice", or none at all, falls back to the order sample. The name and fields toggles then
    // decide whether each of the two is written out.
    const struct {
        VornBlockKnobValues values;
        QString code;
    } codes[] = {
        {knobs({{"name", true}, {"fields", true}}, {{"schema", "User"}}),
         HOST_CODE(VornSchema({.name = "User", .fields = VornBlockCatalog::schemaUserFields()}))},
        {knobs({{"name", true}, {"fields", true}}, {{"schema", "Invoice"}}),
         HOST_CODE(VornSchema({.name = "Order", .fields = VornBlockCatalog::schemaOrderFields()}))},
        {knobs({{"fields", true}}), HOST_CODE(VornSchema({.fields = VornBlockCatalog::schemaOrderFields()}))},
        {knobs({}), HOST_CODE(VornSchema())},
    };
    for (const auto& c : codes) EXPECT_EQ(Catalog::schemaKnobCode(c.values), c.code);
    // Only the number of metrics is fixed here, not their values, so adding or removing one
    // requires changing this count.
    EXPECT_EQ(metricWords(entry).size(), 20);
    // With the name knob off the view receives no name, and the fallback has to come from the
    // resolver. This confirms that the drawn card goes through it.
    std::unique_ptr<QWidget> unnamed(entry.knobs->view(knobs({{"fields", true}}), nullptr));
    EXPECT_EQ(static_cast<VornSchema*>(unnamed.get())->style().name, QStringLiteral("Schema"));
    std::unique_ptr<QWidget> bare(entry.knobs->view(knobs({{"name", true}}), nullptr));
    EXPECT_NE(static_cast<VornSchema*>(bare.get())->placard(), nullptr) << "fields off: the placard";
}

// Shared fixture for the tests that draw real documents; window and drawDocument come from the
// base class. GoogleTest builds a new fixture for each test, so widgets carry over between
// drawings within a test but not from one test to the next.
class DeveloperCardView : public KitDocumentWindow {
protected:
    DeveloperCardView() : KitDocumentWindow(520, 900) {}
};

// Draws three documents in turn into one window and keeps using the card pointers found after the
// first. Each document therefore has two routes in the same order; dropping the second one from a
// later markup would break the identity check near the end.
TEST_F(DeveloperCardView, RouteFromMarkup)
{
    // The first route fills every section, with prose broken across two lines. The second has no
    // method and a quoted blank path, so it exercises both fallbacks through the parser.
    drawDocument(QStringLiteral("::route[method=post path=\"/api/tasks\"]\nauth: session\nreturns: Task[]\nbody: { title: string }\n"
                                "```rust\nasync fn create(task: NewTask) -> Result<Task> {\n    db::insert(task).await\n}\n```\n"
                                "Creates a task on\nthe caller's <b>board</b>.\n::\n\n::route[path=\"  \"]\n::\n"));
    const auto views = window->findChildren<RouteBlockView*>();
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(views[0]->objectName(), QStringLiteral("vorndoc.route"));
    VornRoute* card = views[0]->card();
    // The head is spoken as one element: its name already holds verb and path, and having no
    // children keeps a screen reader from reading the two again.
    QAccessibleInterface* head = QAccessible::queryAccessibleInterface(card->head());
    EXPECT_EQ(head->text(QAccessible::Name), QStringLiteral("POST /api/tasks"));
    EXPECT_EQ(head->childCount(), 0);
    ASSERT_NE(card->ledger(), nullptr);
    QStringList rows;
    // Flattens each ledger row to "key: value", so a single comparison covers order, labels and
    // values.
    for (const VornDocLedgerRow& row : card->ledger()->rows()) rows << row.key + QStringLiteral(": ") + row.value;
    EXPECT_EQ(rows, (QStringList{"Auth: session", "Returns: Task[]", "Body: { title: string }"}));
    // The handler as written, indentation kept, in the pinned language; the prose reflowed, its tags literal.
    ASSERT_NE(card->handler(), nullptr);
    EXPECT_EQ(card->handler()->props().source, QStringLiteral("async fn create(task: NewTask) -> Result<Task> {\n    db::insert(task).await\n}"));
    EXPECT_EQ(card->handler()->props().language, QStringLiteral("rust"));
    ASSERT_NE(card->prose(), nullptr);
    EXPECT_EQ(card->prose()->plainText(), QStringLiteral("Creates a task on the caller's <b>board</b>."));
    // Selectability is set on the prose style, so it is checked apart from the text.
    EXPECT_TRUE(card->prose()->style().selectable);
    // Padding 14; the sections 10 apart; the ledger's label column 64 wide.
    EXPECT_EQ(card->head()->geometry().topLeft(), QPoint(14, 14));
    // QRect::bottom() is y + height - 1, so one more has to be subtracted to get the real gap of
    // 10.
    EXPECT_EQ(card->ledger()->y() - card->head()->geometry().bottom() - 1, 10);
    // The same inclusive bottom accounts for 15 here: 14 of padding plus 1.
    EXPECT_EQ(card->prose()->geometry().bottom(), card->height() - 15);

    // The pill's wash: the verb's colour at 0.15 over the card's fill.
    const QImage picture = card->grab().toImage();
    // The sample is taken 2 in from the pill's left edge at mid height. That is inside the fill
    // but short of the 8 of horizontal padding where the text begins, so no glyph colours the
    // reading. The rectangle is in the head's coordinates and has to be mapped to the card before
    // the picture is read.
    const QRectF pill = card->head()->pillRect();
    const QPoint inPill = card->head()->mapTo(card, QPointF(pill.left() + 2, pill.center().y()).toPoint());
    const QColor fill = card->fillColor();
    // The expected colour is taken for the light scheme, so this holds only while the window is
    // drawn in light. The picture is indexed with widget coordinates, which equal pixels at a
    // device pixel ratio of 1.
    const QColor verb = VornDocColorWords::color(VornDocColorWord::blue, Platform::ViewKit::Scheme::light);
    const QColor drawn = picture.pixelColor(inPill);
    // Ordinary alpha blending per channel: a verb channel of 0 over a white fill of 1 gives 0.85.
    // The tolerance of 0.01 is about two and a half steps of an 8-bit channel and absorbs
    // rounding.
    const auto blend = [](double over, double under) { return over * 0.15 + under * 0.85; };
    EXPECT_NEAR(drawn.redF(), blend(verb.redF(), fill.redF()), 0.01);
    EXPECT_NEAR(drawn.greenF(), blend(verb.greenF(), fill.greenF()), 0.01);
    EXPECT_NEAR(drawn.blueF(), blend(verb.blueF(), fill.blueF()), 0.01);

    // A route with nothing but a blank path is its head line alone, on the root.
    VornRoute* bare = views[1]->card();
    // A bare route keeps its frame, unlike a smoke card with nothing authored, which drops it for
    // a placard.
    EXPECT_TRUE(bare->showsFrame());
    EXPECT_EQ(bare->head()->path(), QStringLiteral("/"));
    EXPECT_EQ(bare->head()->pathRect().left(), bare->head()->pillRect().right() + 8) << "the path 8 after the pill";
    // Sections that were not authored have no widget at all, so their accessors return null and
    // callers must check before using them.
    EXPECT_EQ(bare->ledger(), nullptr);
    EXPECT_EQ(bare->handler(), nullptr);
    EXPECT_EQ(bare->prose(), nullptr);
    // 28 is the padding of 14 above and below. No section spacing of 10 is added, because there is
    // only one section.
    EXPECT_EQ(bare->height(), bare->head()->height() + 28);
    EXPECT_EQ(bare->head()->height(), bare->head()->heightForWidth(bare->head()->width()));
    // On a single line the pill reaches the bottom of the head, so the pill sets the height; the
    // wrapped path below shows the text taking over.
    EXPECT_EQ(bare->head()->height(), int(bare->head()->pillRect().bottom()));

    // A long path wraps beside the pill, under none of it, and the head grows to hold its lines.
    const int oneLine = bare->head()->height();
    // The path comes to 245 characters: 5 for "/api/" and 30 times the 8 of "segment/". The second
    // route is kept so that the pair of views stays in place.
    drawDocument(QStringLiteral("::route[method=GET path=/api/") + QString(QStringLiteral("segment/")).repeated(30) +
                 QStringLiteral("]\n::\n\n::route[path=/]\n::\n"));
    VornRouteHead* wrapped = views[0]->card()->head();
    EXPECT_GT(wrapped->pathRect().height(), 3 * oneLine);
    // The left edge of the whole wrapped block is checked, so continuation lines hang beside the
    // pill instead of returning to the margin beneath it.
    EXPECT_GE(wrapped->pathRect().left(), wrapped->pillRect().right());
    // The layout has to grant the height the head asks for at its final width; otherwise the last
    // lines would be cut off.
    EXPECT_EQ(wrapped->height(), wrapped->heightForWidth(wrapped->width()));

    // An edit re-parses; the widgets stay and take the new payload.
    drawDocument(QStringLiteral("::route[method=DELETE path=/api/tasks/1]\n::\n\n::route[path=/]\n::\n"));
    // Compares pointers, so it passes only if the same widgets are still there in the same order.
    EXPECT_EQ(window->findChildren<RouteBlockView*>(), views);
    EXPECT_EQ(views[0]->card()->style().accessibilityLabel, QStringLiteral("DELETE /api/tasks/1"));
    // This card had three ledger rows in the first document. A null ledger shows that a reused
    // card drops sections the new payload lacks instead of keeping old ones.
    EXPECT_EQ(views[0]->card()->ledger(), nullptr);
}

// Covers a full card and an empty one, then redraws with their contents changed: the first loses
// its script, and the second goes from placard to a script without checks.
TEST_F(DeveloperCardView, SmokeChecksFromMarkup)
{
    // 309 characters with no space to break at, the hardest case for keeping a row to one line. It
    // is inserted through arg, so the markup must not contain another %1.
    const QString longPath = QStringLiteral("/api/") + QString(300, u'x') + QStringLiteral("/end");
    drawDocument(QStringLiteral("::smoke[script=/smoke.sh]\nGET /healthz -> 200\nDELETE /api/orders/1 -> 204\nTRACE <b>/debug</b> -> 405\n"
                                "GET %1 -> 200\n::\n\n::smoke\n::\n").arg(longPath));
    const auto views = window->findChildren<SmokeChecksBlockView*>();
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(views[0]->objectName(), QStringLiteral("vorndoc.smoke"));
    VornSmokeChecks* card = views[0]->card();
    // One labelled container whose rows stay elements; the head says nothing the label does not.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(card);
    EXPECT_EQ(spoken->role(), QAccessible::Grouping);
    EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromUtf8("Smoke Checks, /smoke.sh — 4 checks"));
    // The card is a named group, not one flattened element as the route's head is, so its rows can
    // still be reached one by one.
    EXPECT_GT(spoken->childCount(), 0);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(card->head())->state().invisible);
    VornSmokeCheckRows* checks = card->rows();
    ASSERT_NE(checks, nullptr);
    QAccessibleInterface* lines = QAccessible::queryAccessibleInterface(checks);
    // The rows are accessible children of the one rows widget. The count is fatal because child(3)
    // is read below.
    ASSERT_EQ(lines->childCount(), 4);
    EXPECT_EQ(lines->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(lines->child(0)->text(QAccessible::Name), QStringLiteral("GET, /healthz, 200"));
    EXPECT_EQ(lines->child(2)->text(QAccessible::Name), QStringLiteral("TRACE, <b>/debug</b>, 405")) << "authored tags stay text";
    // The spoken rectangle and the drawn line are checked separately, since either one could grow
    // for the long path without the other.
    EXPECT_EQ(lines->child(3)->rect().height(), lines->child(0)->rect().height()) << "a long path stays on one line";
    EXPECT_EQ(checks->lineRect(3).height(), checks->lineRect(0).height());
    ASSERT_NE(card->scriptChip(), nullptr);
    EXPECT_EQ(card->scriptChip()->text.text(), QStringLiteral("/smoke.sh"));

    // The read pill is the accent at 0.14 over the card's fill; the destructive one red.
    const QImage picture = card->grab().toImage();
    const QColor fill = card->fillColor();
    // Same sampling as for the route pill, but with this card's own weight of 0.14, so the two
    // washes are not interchangeable. The lambda captures the picture and fill by reference and
    // has to run before the next drawDocument, while row positions still match the picture.
    const auto expectWash = [&](qsizetype row, const QColor& tone) {
        const QRectF pill = checks->pillRect(row);
        const QColor drawn = picture.pixelColor(checks->mapTo(card, QPointF(pill.left() + 2, pill.center().y()).toPoint()));
        const auto blend = [](double over, double under) { return over * 0.14 + under * 0.86; };
        EXPECT_NEAR(drawn.redF(), blend(tone.redF(), fill.redF()), 0.01);
        EXPECT_NEAR(drawn.greenF(), blend(tone.greenF(), fill.greenF()), 0.01);
        EXPECT_NEAR(drawn.blueF(), blend(tone.blueF(), fill.blueF()), 0.01);
    };
    // Row 0 is the GET and takes the theme's accent; row 1 is the DELETE and takes red from the
    // colour words. The tones come from two different sources.
    expectWash(0, VornTheme::vornSimple().accent);
    expectWash(1, VornDocColorWords::color(VornDocColorWord::red, Platform::ViewKit::Scheme::light));
    EXPECT_EQ(card->head()->geometry().topLeft(), QPoint(16, 16));

    VornSmokeChecks* empty = views[1]->card();
    ASSERT_NE(empty->placard(), nullptr);
    // With neither script nor checks the placard stands in place of the card, so no frame is drawn
    // around it.
    EXPECT_FALSE(empty->showsFrame());
    EXPECT_EQ(empty->placard()->icon(), QStringLiteral("checkmark.circle"));
    EXPECT_EQ(empty->placard()->detail(), QStringLiteral("no script, no checks"));

    drawDocument(QStringLiteral("::smoke\nHEAD /healthz -> 200\n::\n\n::smoke[script=/s.sh]\n::\n"));
    // The same widgets have to survive even though the second card changes from placard to framed
    // content.
    EXPECT_EQ(window->findChildren<SmokeChecksBlockView*>(), views);
    EXPECT_EQ(views[1]->card()->style().accessibilityLabel, QString::fromUtf8("Smoke Checks, /s.sh — no checks"));
}

// Follows field lines of the form "- name (type) constraints" from markup to the grid, then the
// no-fields card, then an edit that swaps which of the two is sparse.
TEST_F(DeveloperCardView, SchemaFromMarkup)
{
    drawDocument(QStringLiteral("::schema[name=Order]\n- id (uuid) primary auto\n- total (money) required min:1\n"
                                "- status (enum:open,paid) default:open\n- owner (ref:User)\n::\n\n::schema[name=Draft]\n::\n"));
    const auto views = window->findChildren<SchemaBlockView*>();
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(views[0]->objectName(), QStringLiteral("vorndoc.schema"));
    VornSchema* card = views[0]->card();
    QAccessibleInterface* head = QAccessible::queryAccessibleInterface(card->head());
    EXPECT_EQ(head->text(QAccessible::Name), QString::fromUtf8("Order schema — 4 fields"));
    EXPECT_EQ(head->childCount(), 0);
    ASSERT_NE(card->grid(), nullptr);
    EXPECT_EQ(card->grid()->rows().size(), 4);
    // First the grid must use the card's shared layout, then one number from it is fixed; without
    // the second check the shared layout could change and the first would still pass.
    EXPECT_EQ(card->grid()->gridLayout(), VornSchema::gridLayout());
    EXPECT_EQ(card->grid()->gridLayout().nameColumnWidth, 132);
    EXPECT_EQ(card->head()->titleText(), QStringLiteral("Order"));
    EXPECT_EQ(card->tag()->text(), QStringLiteral("schema"));
    // The expected fill is resolved against the card itself, so it follows whatever appearance the
    // card is drawn in.
    EXPECT_EQ(card->tag()->fillColor(), vornTertiaryBackground.resolve(card));
    EXPECT_EQ(card->head()->geometry().topLeft(), QPoint(16, 16));

    // No fields: the placard inside the card under its head, never an empty grid.
    VornSchema* draft = views[1]->card();
    // The frame stays because the head still names the schema; only the grid gives way to the
    // placard.
    EXPECT_TRUE(draft->showsFrame());
    EXPECT_EQ(draft->grid(), nullptr);
    ASSERT_NE(draft->placard(), nullptr);
    EXPECT_EQ(draft->placard()->detail(), QStringLiteral("no fields declared"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(draft->head())->text(QAccessible::Name), QString::fromUtf8("Draft schema — no fields"));

    // The first card loses its name and keeps a field with no type, and the second gains its first
    // field, so both fallbacks and the move from placard to grid are reached through an update
    // instead of a fresh build.
    drawDocument(QStringLiteral("::schema\n- note\n::\n\n::schema[name=Draft]\n- id (uuid) primary\n::\n"));
    EXPECT_EQ(window->findChildren<SchemaBlockView*>(), views);
    EXPECT_EQ(views[0]->card()->style().accessibilityLabel, QString::fromUtf8("Schema schema — 1 field"));
    EXPECT_EQ(views[0]->card()->grid()->rows()[0].type, QStringLiteral("string"));
    EXPECT_NE(views[1]->card()->grid(), nullptr);
}

// Guards the cost of one large card from parsing through layout and the accessibility count.
TEST_F(DeveloperCardView, TenThousandSmokeChecksDrawInBoundedTime)
{
    QString markup = QStringLiteral("::smoke\n");
    for (int i = 0; i < 10000; ++i) markup += QStringLiteral("GET /api/item/%1 -> 200\n").arg(i);
    markup += QStringLiteral("::\n");
    // Started after the markup is assembled, so building the string is not counted. The clock is
    // read at the very end, so the accessibility and height queries are.
    QElapsedTimer clock;
    clock.start();
    drawDocument(markup);
    auto* view = window->findChild<SmokeChecksBlockView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->card()->rows(), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view->card()->rows())->childCount(), 10000);
    VornSmokeCheckRows* lines = view->card()->rows();
    // Row 9999 is the last of 10000, so its bottom edge must equal the height requested. A capped
    // or estimated height would leave the final rows without room.
    EXPECT_EQ(lines->heightForWidth(lines->width()), lines->lineRect(9999).bottom()) << "every line is asked room for";
    // Linear work: a generous bound that a quadratic layout would pass by far.
    EXPECT_LT(clock.elapsed(), 60000);
}

TEST_F(DeveloperCardView, AMegabyteHandlerDrawsInBoundedTime)
{
    QString handler;
    // The loop stops on length, not on a line count, so the text ends just past 1048576 UTF-16
    // units. arg replaces all three %1 marks in a line with the same number, and the <b> tags are
    // there as text that must survive.
    for (int i = 0; handler.size() < 1024 * 1024; ++i) handler += QStringLiteral("    let value_%1 = db::fetch(%1).await?; // <b>%1</b>\n").arg(i);
    QElapsedTimer clock;
    clock.start();
    drawDocument(QStringLiteral("::route[method=GET path=/api/big]\n```rust\n") + handler + QStringLiteral("```\n::\n"));
    auto* view = window->findChild<RouteBlockView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->card()->handler(), nullptr);
    // One less than what was passed in: the newline before the closing fence ends the last line
    // and is not part of the source.
    EXPECT_EQ(view->card()->handler()->props().source.size(), handler.size() - 1) << "the whole listing, as written";
    // Grabbing a 200 by 200 corner forces a real paint without allocating a picture as tall as the
    // whole listing.
    EXPECT_FALSE(view->card()->grab(QRect(0, 0, 200, 200)).isNull());
    EXPECT_LT(clock.elapsed(), 60000);
}

// Goes through the three catalog entries with the shared picture helper, each at its own example
// width. It states no expectation of its own.
TEST_F(DeveloperCardView, GalleryPictures)
{
    grabCardPictures(Catalog::route(), Catalog::routeExampleWidth);
    grabCardPictures(Catalog::smokeChecks(), Catalog::smokeChecksExampleWidth);
    grabCardPictures(Catalog::schema(), Catalog::schemaExampleWidth);
}

} // namespace
