/*
 * Builds the route card's gallery page out of real `VornRoute` props, so the page shows what the
 * card itself decides. The same props feed both a card and `routeCode`, which keeps a printed call
 * in step with the picture beside it; the states list what `VornRouteStyle::resolve` returns for
 * theirs. `route` gathers the lists into one entry. Each list is a function-local static made on
 * first call, so one that needs another finds it ready whatever the order of calls, and later
 * calls return the same object.
 */
#include "VornDocKit/Blocks/Route/VornRouteCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"

#include <QVBoxLayout>

namespace VornDocKit::VornBlockCatalog {

namespace {

using RouteViewProps = VornRoute::Props;

// Writes the call that would produce these props, with arguments in the order of the `Props`
// fields. Method and path are written even when empty; the rest appear just when they carry
// something, so a bare card prints two arguments and one with every field filled prints seven.
QString routeCode(const RouteViewProps& props)
{
    QList<CodeArgument> arguments{{QStringLiteral("method"), codeString(props.method)}, {QStringLiteral("path"), codeString(props.path)}};
    // The pairs hold references into `props`, which outlives them, so no text is copied here.
    const std::pair<const char*, const std::optional<QString>&> optional[] = {
        {"auth", props.auth}, {"returns", props.returns}, {"requestBody", props.requestBody}, {"handler", props.handler}};
    // Presence is what counts: an optional that holds an empty string is still written out.
    for (const auto& [label, value] : optional)
        if (value) arguments << CodeArgument{QString::fromLatin1(label), codeString(*value)};
    // Content is a plain string with no absent state, so an empty one takes that part.
    if (!props.content.isEmpty()) arguments << CodeArgument{QStringLiteral("content"), codeString(props.content)};
    return codeCall(QStringLiteral("VornRoute"), arguments);
}

// The starting point of the smaller samples: a verb and a path, with everything else absent.
// Passing an empty path explicitly is how the root state is made.
RouteViewProps bare(const QString& method, const QString& path = routeExamplePath()) { return {method, path, {}, {}, {}, {}, {}}; }

// Hands over `routeCode` together with the props, so the example's code is derived from them and
// not typed by hand.
VornBlockExample routeExample(QString title, RouteViewProps props)
{
    return cardExample<VornRoute>(std::move(title), routeExampleWidth, routeCode, std::move(props));
}

// The lambda passes the fields to `resolve` in the same order as `VornRoute::style`. Auth,
// returns, request body and handler share one type, so swapping two of them would still compile
// and show wrong values.
VornBlockState routeState(QString name, RouteViewProps props)
{
    return cardState<VornRoute>(
        std::move(name),
        [](const RouteViewProps& p) {
            return routeStateValues(VornRouteStyle::resolve(p.method, p.path, p.auth, p.returns, p.requestBody, p.handler, p.content));
        },
        std::move(props));
}

// The `::route` sample in `route` spells out this same source, and `fullCard`'s closing sentence
// too; change them together to keep card and markup alike.
QString createHandler() { return QStringLiteral("async fn create(task: NewTask) -> Result<Task> { db::insert(task).await }"); }

// Filled by position, so it follows the field order of `VornRoute::Props`.
RouteViewProps fullCard()
{
    return {QStringLiteral("POST"),         routeExamplePath(), sampleText("session"), sampleText("Task"), sampleText("{ title: string }"),
            createHandler(),                QStringLiteral("Creates a task on the caller's board.")};
}

// Copies field by field between two structs of the same shape. Four neighbours have the same type,
// so reordering either struct would mix their values without a compile error.
RouteViewProps routeKnobView(const RouteKnobProps& knobs)
{
    return {knobs.method, knobs.path, knobs.auth, knobs.returns, knobs.requestBody, knobs.handler, knobs.content};
}

} // namespace

QString routeExamplePath() { return QStringLiteral("/api/tasks"); }
QString routeExampleHandler() { return QStringLiteral("async fn list() -> Result<Vec<Task>> { db::all().await }"); }
QString routeKnobAuth() { return QStringLiteral("session"); }
QString routeKnobReturns() { return QStringLiteral("Task[]"); }
QString routeKnobBody() { return QStringLiteral("{ title: string }"); }
QString routeKnobContent() { return QStringLiteral("Lists every task on the caller's board."); }

// Derived from `allVornDocHttpVerbs`, so a verb added there turns up in both the every-verb
// example and the method knob with no edit here.
const QStringList& routeVerbs()
{
    static const QStringList verbs = [] {
        QStringList pills;
        for (const VornDocHttpVerb verb : allVornDocHttpVerbs) pills << VornDocHttpVerbs::pill(verb);
        return pills;
    }();
    return verbs;
}

const QList<VornBlockExample>& routeExamples()
{
    // The bare example has to stay at the front: `route` takes the first entry's code as the code
    // of the whole page.
    static const QList<VornBlockExample> examples{
        routeExample(QStringLiteral("Bare — the pill and the path"), bare(QStringLiteral("GET"))),
        routeExample(QStringLiteral("The full card — meta ledger, handler and prose"), fullCard()),
        {QStringLiteral("Every verb — the colour-word table"), routeExampleWidth,
         QStringLiteral("for (const VornDocHttpVerb verb : allVornDocHttpVerbs)\n"
                        "    column->addWidget(new VornRoute({.method = VornDocHttpVerbs::pill(verb), .path = \"/api/tasks\"}));"),
         [](QWidget* parent) -> QWidget* {
             // The stack belongs to `parent` and the cards belong to the stack, so deleting the
             // returned widget frees the column and every card in it.
             auto* stack = new QWidget(parent);
             auto* column = new QVBoxLayout(stack);
             column->setContentsMargins(0, 0, 0, 0);
             column->setSpacing(8);
             for (const QString& pill : routeVerbs()) column->addWidget(new VornRoute(bare(pill), stack));
             return stack;
         }},
        routeExample(QStringLiteral("An unknown verb reads as GET"), bare(QStringLiteral("TELEPORT"))),
    };
    return examples;
}

// Lists each decision in a style except the spoken label, as name and printable value. Ledger rows
// are given by label alone, joined in order, so a card with all three reads "Auth · Returns ·
// Body" and one with none reads as a dash.
QList<VornBlockState::Value> routeStateValues(const VornRouteStyle& style)
{
    QStringList labels;
    for (const VornRouteStyle::MetaRow& row : style.metaRows) labels << row.label;
    return {{QStringLiteral("verb"), rawValue(style.verb)},
            {QStringLiteral("pill"), style.pill},
            {QStringLiteral("colorWord"), rawValue(style.colorWord)},
            {QStringLiteral("path"), style.path},
            {QStringLiteral("metaRows"), labels.isEmpty() ? QStringLiteral("—") : labels.join(QStringLiteral(" · "))},
            {QStringLiteral("hasHandler"), flagWord(style.hasHandler)},
            {QStringLiteral("hasContent"), flagWord(style.hasContent)},
            {QStringLiteral("isBare"), flagWord(style.isBare)}};
}

const QList<VornBlockState>& routeStates()
{
    // A lambda, because the variants are filled in field by field before the list can be made.
    // Each starts from `bare` and sets just the fields its state is about, so any other difference
    // between two states comes from `resolve`. The state without a path passes an empty string,
    // which resolves to "/".
    static const QList<VornBlockState> states = [] {
        RouteViewProps oneRow = bare(QStringLiteral("GET"));
        oneRow.auth = sampleText("session");
        RouteViewProps threeRows = bare(QStringLiteral("POST"));
        threeRows.auth = sampleText("session");
        threeRows.returns = sampleText("Task");
        threeRows.requestBody = sampleText("{ title: string }");
        RouteViewProps handler = bare(QStringLiteral("GET"));
        handler.handler = routeExampleHandler();
        RouteViewProps prose = bare(QStringLiteral("GET"));
        prose.content = routeKnobContent();
        return QList<VornBlockState>{
            routeState(QStringLiteral("bare — path only, no ledger"), bare(QStringLiteral("GET"))),
            routeState(QStringLiteral("POST — the create verb is blue"), bare(QStringLiteral("POST"))),
            routeState(QStringLiteral("DELETE — the destructive verb is red"), bare(QStringLiteral("DELETE"))),
            routeState(QStringLiteral("PATCH — a partial write warns in orange"), bare(QStringLiteral("PATCH"))),
            routeState(QStringLiteral("one meta row — an unauthored line is an absence"), oneRow),
            routeState(QStringLiteral("all three meta rows, in grammar order"), threeRows),
            routeState(QStringLiteral("a fenced handler draws as source"), handler),
            routeState(QStringLiteral("prose survives the meta keys"), prose),
            routeState(QStringLiteral("no path — the route is the root"), bare(QStringLiteral("GET"), QString())),
            routeState(QStringLiteral("an unknown verb reads as GET"), bare(QStringLiteral("TELEPORT"))),
        };
    }();
    return states;
}

const QList<VornBlockProp>& routeProps()
{
    using P = VornBlockProp::Provenance;
    const QString optionalText = QStringLiteral("std::optional<QString>");
    // One row for each field of `VornRoute::Props`, in the same order: name, C++ type, where the
    // block supplies it, and a note. Names and types are plain text that nothing checks against
    // the struct, so a renamed or retyped field must be changed here as well.
    static const QList<VornBlockProp> props{
        {QStringLiteral("method"), QStringLiteral("QString"), P::attribute(QStringLiteral("method")),
         QStringLiteral("the five verbs, case-insensitively; anything else is GET (parse_route's own fallback). The FFI carries it "
                        "UPPERCASE, and VornDocHttpVerbs::from lowers it again rather than trusting one casing")},
        {QStringLiteral("path"), QStringLiteral("QString"), P::attribute(QStringLiteral("path")),
         QStringLiteral("the endpoint, monospaced beside the pill; an absent path draws the root, never a blank line")},
        {QStringLiteral("auth"), optionalText, P::attribute(QStringLiteral("auth")),
         QStringLiteral("[blocks.route].attributes lists auth, but parse_route reads it as the BODY LINE `auth: session` — a recorded "
                        "drift; the provenance names the table as written")},
        {QStringLiteral("returns"), optionalText, P::attribute(QStringLiteral("returns")),
         QStringLiteral("same drift: the grammar reads the body line `returns: Task[]`, the toml lists an attribute")},
        {QStringLiteral("requestBody"), optionalText, P::attribute(QStringLiteral("body")),
         QStringLiteral("same drift for the body line `body: { title: string }`; the component names the parameter requestBody "
                        "because a widget already owns `body`, while the adapter keeps the parser boundary's label")},
        {QStringLiteral("handler"), optionalText, P::body(QStringLiteral("```rust … ```")),
         QStringLiteral("the fenced block of the body with the fence stripped by the parser, which also drops the fence's info "
                        "string (\"rust\"), so the kit pins the language (VornRouteStyle::handlerLanguage)")},
        {QStringLiteral("content"), QStringLiteral("QString"), P::body(QStringLiteral("the body lines that were neither a meta key nor the fence")),
         QStringLiteral("inline markdown, soft-wrapped through VornDocSoftWrap so a hard-wrapped source reflows to the column")},
    };
    return props;
}

const QList<VornBlockMetric>& routeMetrics()
{
    namespace M = VornRouteMetrics;
    const QString pt = QStringLiteral("pt");
    // The numbers are read from the constants the card is laid out with and follow them; the names
    // are typed by hand. The tint is an opacity, hence its own unit in place of points.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("pillPaddingHorizontal"), M::pillPaddingHorizontal, pt},
        {QStringLiteral("pillPaddingVertical"), M::pillPaddingVertical, pt},
        {QStringLiteral("pillCornerRadius"), M::pillCornerRadius, pt},
        {QStringLiteral("pillTintAlpha"), M::pillTintAlpha, QString::fromUtf8("\u03B1")},
        {QStringLiteral("metaSpacing"), M::metaSpacing, pt},
        {QStringLiteral("metaLabelWidth"), M::metaLabelWidth, pt},
    };
    return metrics;
}

// Turns knob values into parameters for both the live card and the printed code. The keys must
// match the names declared in `routeKnobs`; the one called "body" fills `requestBody`. A toggle
// that is off leaves its field absent, or empty for content.
RouteKnobProps routeKnobProps(const VornBlockKnobValues& values)
{
    RouteKnobProps props;
    // Goes through the verb and back to its pill, so the result is one of the entries of
    // `routeVerbs`, with GET as the fallback for text that names no verb.
    props.method = VornDocHttpVerbs::pill(VornDocHttpVerbs::from(values.pick(QStringLiteral("method")), VornDocHttpVerb::get));
    // The path has no knob and stays the same whatever is switched on.
    props.path = routeExamplePath();
    if (values.isOn(QStringLiteral("auth"))) props.auth = routeKnobAuth();
    if (values.isOn(QStringLiteral("returns"))) props.returns = routeKnobReturns();
    if (values.isOn(QStringLiteral("body"))) props.requestBody = routeKnobBody();
    if (values.isOn(QStringLiteral("handler"))) props.handler = routeExampleHandler();
    if (values.isOn(QStringLiteral("content"))) props.content = routeKnobContent();
    return props;
}

// Takes the same route from values to props as the card built in `routeKnobs`, so the code shown
// describes the card shown.
QString routeKnobCode(const VornBlockKnobValues& values) { return routeCode(routeKnobView(routeKnobProps(values))); }

const VornBlockKnobs& routeKnobs()
{
    // The defaults give a GET with every toggle off, which is the bare card; its code then holds
    // just method and path. The choices come from `routeVerbs`, and "GET" has to be among them to
    // be a valid start.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("method"), routeVerbs(), QStringLiteral("GET")), VornBlockKnob::toggle(QStringLiteral("auth"), false),
         VornBlockKnob::toggle(QStringLiteral("returns"), false), VornBlockKnob::toggle(QStringLiteral("body"), false),
         VornBlockKnob::toggle(QStringLiteral("handler"), false), VornBlockKnob::toggle(QStringLiteral("content"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Each call makes a new card, owned by `parent` when there is one and by the caller
            // otherwise.
            return new VornRoute(routeKnobView(routeKnobProps(values)), parent);
        },
        routeKnobCode,
    };
    return knobs;
}

const VornBlockEntry& route()
{
    // Filled by position, so the order of these values is the order of the entry's fields. Making
    // it builds the examples, states, props, metrics and knobs if nothing has asked for them yet.
    // `first()` needs a list that is not empty, which the fixed examples guarantee.
    static const VornBlockEntry entry{
        QStringLiteral("route"),
        QStringLiteral("VornRoute"),
        QStringLiteral("RouteBlockView"),
        QStringLiteral("VornRouteStyle"),
        QStringLiteral("Blocks/Route"),
        VornBlockTier::content,
        QString::fromUtf8("The API route card — a method pill coloured by its verb and a monospaced path, the authored auth · returns "
                          "· body as a meta ledger, the fenced handler as source, and the body's remaining prose as inline markdown."),
        QStringLiteral("link"),
        routeExamples(),
        routeStates(),
        routeProps(),
        routeMetrics(),
        routeExamples().first().code,
        QStringLiteral("::route[method=POST path=\"/api/tasks\"]\nauth: session\nreturns: Task[]\nbody: { title: string }\n```rust\n"
                       "async fn create(task: NewTask) -> Result<Task> { db::insert(task).await }\n```\n"
                       "Creates a task on the caller's board.\n::"),
        routeKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
