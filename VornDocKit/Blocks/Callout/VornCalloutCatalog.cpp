/*
 * Builds the gallery's description of the callout: sample widgets, the code text that would create
 * them, resolved style values and live knobs, gathered by callout() into one entry. Examples and
 * knobs start from one VornCallout::Props and derive both the widget and its printed call from it,
 * so the two agree. States instead pair a style resolved here with a view built separately. The
 * lists are function-local statics, so callers get references to shared data that outlives the
 * call.
 */
#include "VornDocKit/Blocks/Callout/VornCalloutCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using CalloutKind = VornCalloutStyle::Kind;
// These two strings feed the first example, the knob panel and the entry's sample call. The
// authored `::callout` source in callout() spells the same words out again, so a change here has
// to be made there too.
const QString calloutHeadsUp = QStringLiteral("Heads up");
const QString calloutCorpusText = QStringLiteral("Callouts carry their type and title natively.");

// The builder keeps its own copy of the props, so it can run after the caller's are gone, and each
// run creates a new widget under the parent it is given.
VornBlockViewBuilder calloutView(VornCallout::Props props, bool dorIdu = false)
{
    return withReading([props](QWidget* parent) -> QWidget* { return new VornCallout(props, parent); }, dorIdu);
}

VornBlockExample calloutExample(QString title, VornCallout::Props props)
{
    return {std::move(title), calloutExampleWidth, calloutCode(props), calloutView(props)};
}

// The style and the view arrive separately and nothing here compares them. A caller must give both
// the same kind, title presence and reading, or the printed values describe a different panel from
// the one shown.
VornBlockState calloutState(QString name, const VornCalloutStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), calloutStateValues(style), std::move(view)};
}

// Only the first character changes: "warning" becomes "Warning". An empty word stays empty, as
// both of its halves are empty.
QString calloutCapitalised(const QString& word) { return word.left(1).toUpper() + word.mid(1); }

} // namespace

QString calloutCode(const VornCallout::Props& props)
{
    QList<CodeArgument> arguments;
    // Leaving the kind out is right only while Props itself defaults to info. If that default
    // moves, this test must move with it, or the printed call builds another kind.
    if (props.kind != CalloutKind::info)
        arguments << CodeArgument{QStringLiteral("kind"),
                                  codeCase(QStringLiteral("VornCalloutStyle::Kind"), VornCalloutStyle::rawValue(props.kind))};
    // This tests presence, not content: a title that is set but empty is still printed as an
    // argument, while std::nullopt prints none.
    if (props.title) arguments << CodeArgument{QStringLiteral("title"), codeString(*props.title)};
    arguments << CodeArgument{QStringLiteral("text"), codeString(props.text)};
    return codeCall(QStringLiteral("VornCallout"), arguments);
}

const QList<VornBlockExample>& calloutExamples()
{
    // The braces fill Props by position (kind, title, text), so an untitled callout needs an
    // explicit std::nullopt to keep its text out of the title.
    static const QList<VornBlockExample> examples{
        calloutExample(QStringLiteral("Warning with a title (the corpus)"), {CalloutKind::warning, calloutHeadsUp, calloutCorpusText}),
        calloutExample(QStringLiteral("What this plan is not (a plan doc)"),
                       {CalloutKind::warning, QStringLiteral("What this plan is not"),
                        QStringLiteral("It builds nothing tonight. It is the A0 recipe, the state table, and the walk.")}),
        calloutExample(QStringLiteral("A note from a setup plan"),
                       {CalloutKind::note, QStringLiteral("Upgrade Path"),
                        QStringLiteral("`do-release-upgrade` goes one version at a time: 24.04 → 24.10 → 25.04 → 25.10. "
                                       "Each step needs a reboot.")}),
        calloutExample(QStringLiteral("Untitled tip"), {CalloutKind::tip, std::nullopt, QStringLiteral("Try **⌘K** to open the palette.")}),
    };
    return examples;
}

QList<VornBlockState::Value> calloutStateValues(const VornCalloutStyle& style)
{
    // An unset size has no number to print, so a word names the fallback that titleFont() or
    // bodyFont() takes. The standard reading lists "subheadline", "body token" and a line spacing
    // of 3; the dorIdu reading lists the sizes 13 and 13.5.
    return {{QStringLiteral("kind"), VornCalloutStyle::rawValue(style.kind)},
            {QStringLiteral("symbol"), style.symbol()},
            {QStringLiteral("showsTitle"), flagWord(style.showsTitle)},
            {QStringLiteral("titleSize"), style.titleSize ? numberWord(*style.titleSize) : QStringLiteral("subheadline")},
            {QStringLiteral("bodySize"), style.bodySize ? numberWord(*style.bodySize) : QStringLiteral("body token")},
            {QStringLiteral("bodyLineSpacing"), numberWord(style.bodyLineSpacing)},
            {QStringLiteral("dorIdu"), flagWord(style.dorIdu)}};
}

const QList<VornBlockState>& calloutStates()
{
    static const QList<VornBlockState> states = [] {
        QList<VornBlockState> list;
        // One titled state for each kind, in the order of allKinds. For Kind::warning the state is
        // named "warning", its title is "Warning" and its text is "A warning callout with a
        // title."
        for (CalloutKind kind : VornCalloutStyle::allKinds) {
            const QString raw = VornCalloutStyle::rawValue(kind);
            list << calloutState(raw, VornCalloutStyle::resolve(kind, true, VornDocReadingStyle::standard),
                                 calloutView({kind, calloutCapitalised(raw), QStringLiteral("A ") + raw + QStringLiteral(" callout with a title.")}));
        }
        // The `false` given to resolve and the std::nullopt title say the same thing twice and
        // have to change together.
        list << calloutState(QStringLiteral("untitled"), VornCalloutStyle::resolve(CalloutKind::info, false, VornDocReadingStyle::standard),
                             calloutView({CalloutKind::info, std::nullopt,
                                          QStringLiteral("An untitled callout: the symbol alone heads the body.")}));
        // The reading is also given twice, as the enum for the values and as `true` for the view.
        // The sizes in the text are typed by hand, so they need an edit whenever the dorIdu
        // metrics change.
        list << calloutState(QStringLiteral("dorIdu reading"), VornCalloutStyle::resolve(CalloutKind::info, true, VornDocReadingStyle::dorIdu),
                             calloutView({CalloutKind::info, QStringLiteral("Reading style"),
                                          QStringLiteral("The `.dorIdu` sizes: 13 title, 13.5 body on the 1.65 rhythm.")},
                                         true));
        return list;
    }();
    return states;
}

const QList<VornBlockProp>& calloutProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("kind"), QStringLiteral("VornCalloutStyle::Kind"), P::attribute(QStringLiteral("type")),
         QStringLiteral("note · info · tip · warning · danger · success; the adapter maps `warn` and `error` "
                        "(`VornCalloutStyle::kindFrom`), anything unknown is info")},
        {QStringLiteral("title"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("title")),
         QStringLiteral("a blank title shows nothing")},
        {QStringLiteral("text"), QStringLiteral("QString"), P::body(QStringLiteral("the block body")),
         QStringLiteral("inline markdown; hard-wrapped lines reflow (`VornDocSoftWrap`)")},
    };
    return props;
}

// The numbers come from the VornCalloutMetrics constants, so the table follows a change to them.
// The two body line spacings are not listed here; the state values show them as bodyLineSpacing.
const QList<VornBlockMetric>& calloutMetrics()
{
    namespace M = VornCalloutMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("fillAlpha"), M::fillAlpha, QStringLiteral("alpha")},
        {QStringLiteral("dorIduTitleSize"), M::dorIduTitleSize, pt},
        {QStringLiteral("dorIduBodySize"), M::dorIduBodySize, pt},
    };
    return metrics;
}

CalloutKnobProps calloutKnobProps(const VornBlockKnobValues& values)
{
    CalloutKnobProps props;
    // kindFromRaw matches exactly, so a picked word outside the six raw values becomes info
    // instead of failing.
    props.kind = VornCalloutStyle::kindFromRaw(values.pick(QStringLiteral("kind"))).value_or(CalloutKind::info);
    if (values.isOn(QStringLiteral("title"))) props.title = calloutHeadsUp;
    props.text = calloutCorpusText;
    return props;
}

// Goes through the same calloutKnobProps as the live view, so the printed call matches the widget
// for every knob setting.
QString calloutKnobCode(const VornBlockKnobValues& values)
{
    return codeWithReading(calloutCode(calloutKnobProps(values)), readsDorIdu(values.pick(QStringLiteral("reading"))));
}

const VornBlockKnobs& calloutKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("kind"),
                             [] {
                                 // Offering the raw values themselves keeps each choice readable
                                 // by kindFromRaw, and a kind added to allKinds appears here
                                 // without further work.
                                 QStringList raws;
                                 for (CalloutKind kind : VornCalloutStyle::allKinds) raws << VornCalloutStyle::rawValue(kind);
                                 return raws;
                             }(),
                             QStringLiteral("warning")),
         VornBlockKnob::toggle(QStringLiteral("title"), true),
         VornBlockKnob::pick(QStringLiteral("reading"), readingOptions(), QStringLiteral("standard"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // calloutView only returns a builder; the trailing call with `parent` is what creates
            // the widget.
            return calloutView(calloutKnobProps(values), readsDorIdu(values.pick(QStringLiteral("reading"))))(parent);
        },
        calloutKnobCode,
    };
    return knobs;
}

const VornBlockEntry& callout()
{
    // The fields are filled by position and the first five are all strings, so swapping two of
    // them still compiles and merely mislabels the entry. The sample call matches the knobs'
    // starting point: warning, title on.
    static const VornBlockEntry entry{
        QStringLiteral("callout"),
        QStringLiteral("VornCallout"),
        QStringLiteral("CalloutBlockView"),
        QStringLiteral("VornCalloutStyle"),
        QStringLiteral("Blocks/Callout"),
        VornBlockTier::content,
        QStringLiteral("The callout — a tinted panel with a kind's symbol, an optional title and an inline-markdown body; "
                       "the body the ::callout VornDoc block renders through."),
        QStringLiteral("alert-circle"),
        calloutExamples(),
        calloutStates(),
        calloutProps(),
        calloutMetrics(),
        calloutCode({CalloutKind::warning, calloutHeadsUp, calloutCorpusText}),
        QStringLiteral("::callout[type=warning title=\"Heads up\"]\nCallouts carry their type and title natively.\n::"),
        calloutKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
