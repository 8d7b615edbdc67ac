/*
 * Supplies the gallery page for the app manifest, with app() gathering the examples, states,
 * parameters, metrics and knobs into one entry. An example passes one set of facts to both
 * appCode() and appView(), so the printed call and the drawn band agree; a state passes its facts
 * to the style's resolve() and to appView(). Knob values take the same road after appKnobProps()
 * and appKnobView() have turned them into facts. The lists are kept in function statics, but they
 * hold builders, not widgets: a band and its children are made only when a builder is called with
 * a parent.
 */
#include "VornDocKit/Blocks/App/VornAppManifestCatalog.h"

#include "VornDocKit/Blocks/AppDeploy/VornAppDeployCatalog.h"
#include "VornDocKit/Blocks/Build/VornBuildConfig.h"
#include "VornDocKit/Blocks/Callout/VornCallout.h"
#include "VornDocKit/Blocks/Deploy/VornDeploy.h"
#include "VornDocKit/Blocks/Row/VornRow.h"
#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"

#include <QVBoxLayout>

namespace VornDocKit::VornBlockCatalog {

namespace {

using AppViewProps = VornAppManifest::Props;

// Which sample children a band gets: none leaves it to its placard, manifest gives the callout and
// row, structural the three cards. The facts do not carry this choice, so it travels beside them
// through the helpers below.
enum class AppChildren { none, manifest, structural };

// The returned widgets have no parent yet, so each call must be followed by handing the list to a
// band, which takes ownership of them.
QList<QWidget*> appChildrenOf(AppChildren children)
{
    switch (children) {
    case AppChildren::manifest: return appManifestChildren();
    case AppChildren::structural: return appStructuralChildren();
    case AppChildren::none: break;
    }
    return {};
}

// Writes the constructor call that would make the band, listing only the facts that are set. With
// a name and port 8080 alone, the arguments are name and port, followed by the children if there
// are some.
QString appCode(const AppViewProps& props, AppChildren children)
{
    QList<CodeArgument> arguments;
    // The test is whether the optional holds a value, not whether the text is empty, so an
    // authored empty string is still written out.
    const auto text = [&](const char* label, const std::optional<QString>& value) {
        if (value) arguments << CodeArgument{QString::fromLatin1(label), codeString(*value)};
    };
    text("name", props.name);
    text("binary", props.binary);
    text("region", props.region);
    // A port of 0 is written as well, since the optional is set, although the band draws no chip
    // for it.
    if (props.port) arguments << CodeArgument{QStringLiteral("port"), QString::number(*props.port)};
    text("platform", props.platform);
    text("auth", props.auth);
    // The shared sample body is printed as a reference to appManifestContent instead of a long
    // literal; other text is quoted in full.
    if (!props.content.isEmpty())
        arguments << CodeArgument{QStringLiteral("content"), props.content == appManifestContent()
                                                                  ? codeMember(QStringLiteral("appManifestContent"))
                                                                  : codeString(props.content)};
    QString call = codeCall(QStringLiteral("VornAppManifest"), arguments);
    // The children are the band's second argument: widgets drawn before it, not a value of its facts.
    if (children != AppChildren::none) {
        const QString member =
            codeMember(children == AppChildren::manifest ? QStringLiteral("appManifestChildren") : QStringLiteral("appStructuralChildren"));
        // The closing parenthesis is taken off so the children can follow as a second argument,
        // then put back. Without facts the first argument would be missing and the children would
        // land in its place, so an empty {} holds it.
        call.chop(1);
        call += (arguments.isEmpty() ? QStringLiteral("{}, ") : QStringLiteral(", ")) + member + u')';
    }
    return call;
}

// The builder keeps its own copy of the facts and copies them again for each band, and
// appChildrenOf() runs inside it. It can therefore be called many times, and no two bands share a
// child widget.
VornBlockViewBuilder appView(AppViewProps props, AppChildren children, double height)
{
    return appFramed([props = std::move(props), children](QWidget* parent) -> QWidget* {
        return new VornAppManifest(props, appChildrenOf(children), parent);
    }, height);
}

VornBlockExample appExample(QString title, AppViewProps props, AppChildren children, double height = appExampleHeight)
{
    // The code text must be made first, because the next line moves props away into the view.
    QString code = appCode(props, children);
    return {std::move(title), appExampleWidth, std::move(code), appView(std::move(props), children, height)};
}

VornBlockState appState(QString name, AppViewProps props, AppChildren children = AppChildren::manifest)
{
    // These counts repeat the lengths of appManifestChildren() and appStructuralChildren(), so
    // that the values can be worked out without creating widgets. Adding or removing a sample
    // child there means changing the number here, or the state's values would disagree with its
    // band.
    const int count = children == AppChildren::none ? 0 : children == AppChildren::manifest ? 2 : 3;
    auto values = appStateValues(VornAppManifestStyle::resolve(props.name, props.binary, props.region, props.port, props.platform,
                                                               props.auth, props.content, count));
    return {std::move(name), std::move(values), appView(std::move(props), children, appExampleHeight)};
}

// The values are positional and follow the order of the fields in Props. Several neighbours share
// a type, so swapping binary and region, for instance, would still compile.
AppViewProps everyAppFact()
{
    return {appKnobName(), appKnobBinary(), appKnobRegion(), appKnobPort, appKnobPlatform(), appKnobAuth(), appManifestContent()};
}

// The name and body stay fixed whatever the knobs say. hasChildren is left out because Props has
// no such field; callers turn it into an AppChildren value themselves.
AppViewProps appKnobView(const AppKnobProps& knobs)
{
    return {appKnobName(), knobs.binary, knobs.region, knobs.port, knobs.platform, knobs.auth, appManifestContent()};
}

} // namespace

// These sample values feed both everyAppFact() and appKnobProps(), so with all knobs on the knob
// view shows the same facts as the first example.
QString appKnobName() { return QStringLiteral("marketplace"); }
QString appKnobBinary() { return QStringLiteral("marketplace-server"); }
QString appKnobRegion() { return QStringLiteral("sjc"); }
QString appKnobPlatform() { return QStringLiteral("fly"); }
QString appKnobAuth() { return QStringLiteral("password"); }

// Holds one line of prose and then a directive, so the subtitle drawn from it is the first line
// alone: reading stops at ::build. appCode() compares against this same text to recognise the
// sample.
const QString& appManifestContent()
{
    static const QString content = QStringLiteral("The guitar marketplace, as the manifest declares it.\n::build[base=rust]\n::");
    return content;
}

QList<QWidget*> appManifestChildren()
{
    VornRow::Props row;
    row.leading = VornRowLeading::glyph(QStringLiteral("database"));
    row.title = QStringLiteral("orders");
    // The action is present but empty, so running it changes nothing.
    row.action = [] {};
    return {new VornCallout({VornCalloutStyle::Kind::info, QStringLiteral("Children draw as themselves"),
                             QStringLiteral("A manifest's children are ::build, ::deploy and ::infra-database.")}),
            new VornRow(std::move(row))};
}

QList<QWidget*> appStructuralChildren()
{
    return {new VornBuildConfig({QStringLiteral("rust"), QStringLiteral("tokio"), QStringLiteral("2024"),
                                 {{QStringLiteral("features"), QStringLiteral("pdf, native")}, {QStringLiteral("profile"), QStringLiteral("release")}}}),
            new VornAppDeploy({.region = QStringLiteral("sjc"), .scale = 2, .domain = appDeployKnobDomain(), .memory = QStringLiteral("1gb")}),
            new VornDeploy({.env = QStringLiteral("production"), .app = QStringLiteral("marketplace"), .machines = 2, .memory = 512})};
}

// The wrapped view is created with the frame as its parent, so the frame owns it. The stretch
// below takes the spare height: in a frame of 240, a view whose preferred height is 180 leaves 60
// to the stretch and stays at the top.
VornBlockViewBuilder appFramed(VornBlockViewBuilder view, double height)
{
    return [view = std::move(view), height](QWidget* parent) -> QWidget* {
        auto* frame = new QWidget(parent);
        frame->setMinimumHeight(qRound(height));
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(view(frame));
        column->addStretch(1);
        return frame;
    };
}

// The first example has a second use: app() takes its code as the code of the whole entry. It
// should stay the one with all facts set, and the list must not be empty. The last one asks for
// the taller frame because it stacks three cards.
const QList<VornBlockExample>& appExamples()
{
    static const QList<VornBlockExample> examples{
        appExample(QStringLiteral("Every fact authored — the five chips in order"), everyAppFact(), AppChildren::manifest),
        appExample(QStringLiteral("name and port only — an unauthored fact has no chip"), {.name = sampleText("task-manager"), .port = 8080},
                   AppChildren::manifest),
        appExample(QStringLiteral("No children — the manifest declares itself"), {.name = sampleText("corpus-app"), .platform = sampleText("fly")},
                   AppChildren::none),
        appExample(QStringLiteral("An unnamed manifest is called App"), AppViewProps{}, AppChildren::manifest),
        appExample(QStringLiteral("The manifest's children draw structurally"), {.name = sampleText("marketplace"), .platform = sampleText("fly")},
                   AppChildren::structural, appStructuralExampleHeight),
    };
    return examples;
}

// Turns a resolved style into labelled words for a state. An empty chip list becomes a dash, so
// the row still shows something.
QList<VornBlockState::Value> appStateValues(const VornAppManifestStyle& style)
{
    return {{QStringLiteral("name"), style.name},
            {QStringLiteral("chips"), style.chips.isEmpty() ? QStringLiteral("—") : VornDocCardWords::chipTexts(style.chips, QStringLiteral(" · "))},
            {QStringLiteral("subtitle"), textWord(style.subtitle)},
            {QStringLiteral("children"), QString::number(style.childCount)},
            {QStringLiteral("hasChildren"), flagWord(style.hasChildren)}};
}

// Each state's values come from VornAppManifestStyle::resolve(), the function the band itself
// uses, so they are not typed by hand; only the names are. In the state whose body is all blocks,
// the first line already starts with ::, so nothing is kept and the subtitle is absent.
const QList<VornBlockState>& appStates()
{
    static const QList<VornBlockState> states{
        appState(QStringLiteral("every fact authored — platform · region · port · binary · auth"), everyAppFact()),
        appState(QStringLiteral("platform and region only — the order holds with gaps in it"),
                 {.name = sampleText("corpus-app"), .region = sampleText("sjc"), .platform = sampleText("fly")}),
        appState(QStringLiteral("no facts — the name alone"), {.name = sampleText("corpus-app")}),
        appState(QStringLiteral("port=8080 — the only fact that is a number"), {.name = sampleText("task-manager"), .port = 8080}),
        appState(QStringLiteral("port=0 — no number, so no chip"), {.name = sampleText("task-manager"), .port = 0}),
        appState(QStringLiteral("an unnamed manifest falls back to App"), AppViewProps{}),
        appState(QStringLiteral("prose before the first block is the subtitle"), {.name = sampleText("marketplace"), .content = appManifestContent()}),
        appState(QStringLiteral("a body that is all blocks has no subtitle"),
                 {.name = sampleText("marketplace"), .content = QStringLiteral("::build[base=rust]\n::")}),
        appState(QStringLiteral("no children — the childless arm"), {.name = sampleText("corpus-app"), .platform = sampleText("fly")},
                 AppChildren::none),
    };
    return states;
}

// The rows follow the fields of Props, then add children, which is the constructor's second
// argument and not a fact. A field added to Props needs its row written here by hand.
const QList<VornBlockProp>& appProps()
{
    using P = VornBlockProp::Provenance;
    const QString text = QStringLiteral("std::optional<QString>");
    static const QList<VornBlockProp> props{
        {QStringLiteral("name"), text, P::attribute(QStringLiteral("name")),
         QStringLiteral("the app's name, set monospaced-bold because it is an identifier. `parse_app` defaults the attribute to "
                        "the EMPTY STRING, so the fallback word (\"App\") is the band's")},
        {QStringLiteral("binary"), text, P::attribute(QStringLiteral("binary")),
         QStringLiteral("the executable the manifest ships. DECODED and shown as a chip — the kit builds nothing")},
        {QStringLiteral("region"), text, P::attribute(QStringLiteral("region")),
         QStringLiteral("where the app runs (`sjc`). DECODED: a document renderer deploys nothing, so the band records the word")},
        {QStringLiteral("port"), QStringLiteral("std::optional<std::uint32_t>"), P::attribute(QStringLiteral("port")),
         QStringLiteral("the port the process binds. ZERO is NO PORT — nothing can bind it — so a zero draws no chip, the same "
                        "rule `VornPanel`'s zero height follows")},
        {QStringLiteral("platform"), text, P::attribute(QStringLiteral("platform")),
         QStringLiteral("the host the app deploys to (`fly`). First chip in the head's order: where it runs before what runs")},
        {QStringLiteral("auth"), text, P::attribute(QStringLiteral("auth")),
         QStringLiteral("the door (`auth=password`), recorded as the last chip and acted on by nothing in the kit. The parser's "
                        "`[blocks.app].attributes` (version 0.23.0) lists `auth`, so the ledger names the attribute it always was")},
        {QStringLiteral("content"), QStringLiteral("QString"), P::body(QStringLiteral("the manifest's prose, before its first child block")),
         QStringLiteral("the RAW body, child blocks and all — that is what crosses the FFI. Only its LEADING PROSE is drawn, as "
                        "the subtitle; a body that opens on a `::` directive has none, and the children speak for themselves")},
        {QStringLiteral("children"), QStringLiteral("QList<QWidget*>"), P::body(QStringLiteral("the manifest's blocks")),
         QStringLiteral("the children arrive already drawn: dispatching a child block is the adapter's job (`AppBlockView`, one "
                        "dispatch level deeper, so the level cap stops a manifest nested in itself), which keeps the view free of "
                        "the parsed block types; a real manifest's children are infrastructure blocks (`::build`, `::app-deploy`, "
                        "`::app-env`, `::auth`, `::binding`, `::cicd`) which, since parser 0.23.0, arrive as block kinds of their "
                        "own and draw structurally inside the band")},
    };
    return props;
}

// The numbers are read from the constants the band is drawn with, so a changed constant shows up
// here by itself. A new constant has to be added to the list.
const QList<VornBlockMetric>& appMetrics()
{
    namespace M = VornAppManifestMetrics;
    const QString pt = QStringLiteral("pt");
    const QString alpha = QStringLiteral("alpha");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("nameSpacing"), M::nameSpacing, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("chipSpacing"), M::chipSpacing, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("chipTintAlpha"), M::chipTintAlpha, alpha},
        {QStringLiteral("childSpacing"), M::childSpacing, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("backgroundOpacity"), M::backgroundOpacity, alpha},
    };
    return metrics;
}

// Each name must be spelled exactly as in the toggle list of appKnobs(), since the lookup is by
// text. A knob that is off gives an absent value, not an empty one, so its argument disappears
// from the printed call as well. The children knob is a plain flag.
AppKnobProps appKnobProps(const VornBlockKnobValues& values)
{
    const auto on = [&](const char* name) { return values.isOn(QString::fromLatin1(name)); };
    return {on("binary") ? std::optional(appKnobBinary()) : std::nullopt,
            on("region") ? std::optional(appKnobRegion()) : std::nullopt,
            on("port") ? std::optional(appKnobPort) : std::nullopt,
            on("platform") ? std::optional(appKnobPlatform()) : std::nullopt,
            on("auth") ? std::optional(appKnobAuth()) : std::nullopt,
            on("children")};
}

QString appKnobCode(const VornBlockKnobValues& values)
{
    const AppKnobProps knobs = appKnobProps(values);
    return appCode(appKnobView(knobs), knobs.hasChildren ? AppChildren::manifest : AppChildren::none);
}

const VornBlockKnobs& appKnobs()
{
    QList<VornBlockKnob> toggles;
    // All toggles start on, so the page opens with the full set of facts and the two sample
    // children.
    for (const char* name : {"binary", "region", "port", "platform", "auth", "children"})
        toggles << VornBlockKnob::toggle(QString::fromLatin1(name), true);
    static const VornBlockKnobs knobs{
        toggles,
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // The same conversion as in appKnobCode(), including the choice of children, which
            // keeps the live view and its printed call in step. Change both together.
            const AppKnobProps knobs = appKnobProps(values);
            return appView(appKnobView(knobs), knobs.hasChildren ? AppChildren::manifest : AppChildren::none, appExampleHeight)(parent);
        },
        appKnobCode,
    };
    return knobs;
}

// The first call fills the other lists too, since the entry is built from them. appExamples() is
// asked twice but builds its list once.
const VornBlockEntry& app()
{
    static const VornBlockEntry entry{
        QStringLiteral("app"),
        QStringLiteral("VornAppManifest"),
        QStringLiteral("AppBlockView"),
        QStringLiteral("VornAppManifestStyle"),
        QStringLiteral("Blocks/App"),
        VornBlockTier::chrome,
        QStringLiteral("The app manifest — the band a `::app` draws around the blocks it declares: the name, the deployment facts as "
                       "chips in one fixed order, and the body's leading prose, over children that are already drawn."),
        QStringLiteral("apps"),
        appExamples(),
        appStates(),
        appProps(),
        appMetrics(),
        appExamples().first().code,
        QStringLiteral("::app[name=marketplace binary=marketplace-server region=sjc port=8080 platform=fly auth=password]\n"
                       "The guitar marketplace, as the manifest declares it.\n"
                       "::callout[type=info title=\"Children draw as themselves\"]\n"
                       "A manifest's children are ::build, ::app-deploy and ::app-env — since vorn-parse 0.23.0 they draw "
                       "structurally inside the band.\n::\n::"),
        appKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
