/*
 * Builds the info card's gallery page out of a few sample cards. Each sample is a whole Props
 * value, and the helpers turn one value into both a live card and the words shown beside it, so
 * the two agree. The knobs work the same way: infoCardKnobProps maps their values to props, which
 * then feed the preview and the code text. The public lists are function-local statics, built on
 * first call and handed out by reference; infoCard gathers them, so its first call builds
 * whichever are not there yet.
 */
#include "VornDocKit/Blocks/InfoCard/VornInfoCardCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using State = VornInfoCardState;

// The card's call: intent when given, the three texts always, the image when given, the sample lists by
// their members' names, the state when not standard.
QString infoCardCode(const VornInfoCard::Props& props)
{
    // For noSources the list is intent, title, summary and state: the empty subtitle, the absent
    // image and the empty lists add nothing.
    QList<CodeArgument> arguments;
    if (!props.intent.isEmpty()) arguments << CodeArgument{QStringLiteral("intent"), codeString(props.intent)};
    arguments << CodeArgument{QStringLiteral("title"), codeString(props.title)};
    if (!props.subtitle.isEmpty()) arguments << CodeArgument{QStringLiteral("subtitle"), codeString(props.subtitle)};
    arguments << CodeArgument{QStringLiteral("summary"), codeString(props.summary)};
    // Tested by presence, so an image that is set but blank is still written out.
    if (props.image) arguments << CodeArgument{QStringLiteral("image"), codeString(*props.image)};
    // Both lists are printed as the name of their sample accessor, whatever they hold, so the text
    // is true only of props filled from those accessors, as the samples here are.
    if (!props.facts.isEmpty()) arguments << CodeArgument{QStringLiteral("facts"), codeMember(QStringLiteral("corpusInfoCardFacts"))};
    if (!props.steps.isEmpty()) arguments << CodeArgument{QStringLiteral("steps"), codeMember(QStringLiteral("corpusInfoCardSteps"))};
    if (props.state != State::standard)
        arguments << CodeArgument{QStringLiteral("state"), codeCase(QStringLiteral("VornInfoCardState"), rawValue(props.state))};
    return codeCall(QStringLiteral("VornInfoCard"), arguments);
}

VornBlockViewBuilder infoCardView(VornInfoCard::Props props)
{
    // The builder keeps its own copy of the props, so it can be called later and repeatedly, each
    // time making a new card owned by the given parent.
    return [props](QWidget* parent) -> QWidget* { return new VornInfoCard(props, parent); };
}

VornBlockExample infoCardExample(QString title, VornInfoCard::Props props)
{
    // The code text and the view come from the same props, so an example cannot show one card and
    // print another.
    return {std::move(title), infoCardExampleWidth, infoCardCode(props), infoCardView(props)};
}

VornBlockState infoCardState(QString name, VornInfoCard::Props props)
{
    // Resolved with the same arguments the card passes in its own style, so the values listed are
    // the ones the card draws by. It comes first because the props are moved away in the return
    // below.
    const VornInfoCardStyle style = VornInfoCardStyle::resolve(props.intent, props.subtitle, props.summary, props.image,
                                                               props.facts, props.steps, props.state);
    return {std::move(name), infoCardStateValues(style), infoCardView(std::move(props))};
}

// The summary is a parameter because the example uses a longer sentence than the state does;
// everything else is shared.
VornInfoCard::Props onboarding(QString summary)
{
    return {QStringLiteral("success"), QStringLiteral("Halvory onboarding"), QStringLiteral("New customer setup"), std::move(summary),
            std::nullopt, {}, corpusInfoCardSteps(), State::standard};
}

// Serves the facts example and state, and is also the card the knobs start from.
VornInfoCard::Props release()
{
    return {QStringLiteral("info"), QStringLiteral("Release 2.4"), QStringLiteral("Shipped this week"),
            QStringLiteral("Highlights from the latest release."), std::nullopt, corpusInfoCardFacts(), {}, State::standard};
}

// Real facts are supplied although none can be read while loading, because each bar takes its
// width from the text it stands for.
VornInfoCard::Props loadingRelease()
{
    return {QStringLiteral("info"), QStringLiteral("Release 2.5"), QStringLiteral("Landing"), QStringLiteral("The notes are on their way."),
            std::nullopt, corpusInfoCardFacts(), {}, State::loading};
}

// Sets the empty state by hand and leaves subtitle, image and both lists out, so only the badge,
// title and summary have something to show.
VornInfoCard::Props noSources()
{
    return {QStringLiteral("warning"), QStringLiteral("No sources yet"), QString(), QStringLiteral("Connect one to begin."),
            std::nullopt, {}, {}, State::empty};
}

// Fills both lists to show which one is drawn. The intent is empty as well, so the printed call
// starts with the title.
VornInfoCard::Props bothAuthored()
{
    return {QString(), QStringLiteral("Both authored"), QString(), QStringLiteral("The web draws the steps; so does the card."),
            std::nullopt, corpusInfoCardFacts(), corpusInfoCardSteps(), State::standard};
}

} // namespace

const QStringList& corpusInfoCardSteps()
{
    // Built once and alive until the program ends, so the reference handed out stays good.
    static const QStringList steps{QStringLiteral("Create a workspace"), QStringLiteral("Invite your teammates"),
                                   QStringLiteral("Connect a repository")};
    return steps;
}

const QList<VornInfoFact>& corpusInfoCardFacts()
{
    static const QList<VornInfoFact> facts{{QStringLiteral("Version"), QStringLiteral("2.4.0")},
                                           {QStringLiteral("Released"), QStringLiteral("2026-06-14")},
                                           {QStringLiteral("Status"), QStringLiteral("Stable")}};
    return facts;
}

const QList<VornBlockExample>& infoCardExamples()
{
    // The order here is the order of the list, and the first place matters: infoCard takes its
    // code from the first example, which has to match the onboarding markup written out there.
    static const QList<VornBlockExample> examples{
        infoCardExample(QStringLiteral("Steps (the corpus's onboarding card)"),
                        onboarding(QStringLiteral("Walk through the first-run checklist to get the workspace ready."))),
        infoCardExample(QStringLiteral("Facts (the corpus's release card)"), release()),
        infoCardExample(QStringLiteral("Loading — the bars pulse (new in session 4)"), loadingRelease()),
        infoCardExample(QStringLiteral("Empty — dimmed, still the card's shape"), noSources()),
        infoCardExample(QStringLiteral("Steps beat facts where both are authored"), bothAuthored()),
    };
    return examples;
}

QList<VornBlockState::Value> infoCardStateValues(const VornInfoCardStyle& style)
{
    // Everything is read from the resolved style and nothing from the props, so the table shows
    // outcomes: a card with both lists authored reports which of them is drawn, not which were
    // given.
    return {{QStringLiteral("state"), rawValue(style.state)},
            {QStringLiteral("showsSteps"), flagWord(style.showsSteps)},
            {QStringLiteral("showsFacts"), flagWord(style.showsFacts)},
            {QStringLiteral("showsBadge"), flagWord(style.showsBadge)},
            {QStringLiteral("isRedacted"), flagWord(style.isRedacted)},
            {QStringLiteral("opacity"), numberWord(style.opacity)}};
}

const QList<VornBlockState>& infoCardStates()
{
    // Reuses the examples' samples, differing only in the shorter onboarding summary, so a change
    // to a sample shows in both lists.
    static const QList<VornBlockState> states{
        infoCardState(QStringLiteral("steps"), onboarding(QStringLiteral("Walk through the first-run checklist."))),
        infoCardState(QStringLiteral("facts"), release()),
        infoCardState(QStringLiteral("loading"), loadingRelease()),
        infoCardState(QStringLiteral("empty"), noSources()),
        infoCardState(QStringLiteral("both authored — steps win"), bothAuthored()),
    };
    return states;
}

const QList<VornBlockProp>& infoCardProps()
{
    using P = VornBlockProp::Provenance;
    // Follows the member order of VornInfoCard::Props, and a field added there needs a row here.
    // An attribute is written in the block's brackets, while a body field is read from the lines
    // beneath them.
    static const QList<VornBlockProp> props{
        {QStringLiteral("intent"), QStringLiteral("QString"), P::attribute(QStringLiteral("intent")),
         QStringLiteral("the badge's word and its tint — an INTENT map, not the colour word: `info` is the page's accent and an "
                        "intent no case names is secondary")},
        {QStringLiteral("title"), QStringLiteral("QString"), P::body(QStringLiteral("the `# Heading` line")), QString()},
        {QStringLiteral("subtitle"), QStringLiteral("QString"), P::body(QStringLiteral("the line under the heading")), QString()},
        {QStringLiteral("summary"), QStringLiteral("QString"), P::body(QStringLiteral("the paragraph under the subtitle")), QString()},
        {QStringLiteral("image"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("image")),
         QStringLiteral("a leading thumbnail, downsampled; a blank value draws none")},
        {QStringLiteral("facts"), QStringLiteral("QList<VornInfoFact>"), P::body(QStringLiteral("`Label: value` lines")),
         QStringLiteral("drawn only where no step is authored")},
        {QStringLiteral("steps"), QStringLiteral("QStringList"), P::body(QStringLiteral("`1. …` lines")),
         QStringLiteral("steps beat facts, the web's own precedence")},
        {QStringLiteral("state"), QStringLiteral("VornInfoCardState"), P::attribute(QStringLiteral("state")),
         QStringLiteral("`default` / `loading` / `empty`, read from the wire word; an unknown word degrades to default. `loading` "
                        "draws placeholder bars that pulse — new in session 4, the web's `vorndoc-infocard--loading`")},
    };
    return props;
}

const QList<VornBlockMetric>& infoCardMetrics()
{
    namespace M = VornInfoCardMetrics;
    const QString pt = QStringLiteral("pt"), alpha = QStringLiteral("alpha");
    // Values come from the same namespace the card lays itself out with, so a changed measure
    // reaches this table by itself; a new constant needs its own row.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headerSpacing"), M::headerSpacing, pt},
        {QStringLiteral("headerTrailingGap"), M::headerTrailingGap, pt},
        {QStringLiteral("titleSpacing"), M::titleSpacing, pt},
        {QStringLiteral("imageSide"), M::imageSide, pt},
        {QStringLiteral("imagePointSize"), M::imagePointSize, pt},
        {QStringLiteral("stepSpacing"), M::stepSpacing, pt},
        {QStringLiteral("stepNumberSide"), M::stepNumberSide, pt},
        {QStringLiteral("stepRowSpacing"), M::stepRowSpacing, pt},
        {QStringLiteral("factSpacing"), M::factSpacing, pt},
        {QStringLiteral("factMinGap"), M::factMinGap, pt},
        {QStringLiteral("badgePaddingHorizontal"), M::badgePaddingHorizontal, pt},
        {QStringLiteral("badgePaddingVertical"), M::badgePaddingVertical, pt},
        {QStringLiteral("badgeTintAlpha"), M::badgeTintAlpha, alpha},
        {QStringLiteral("emptyOpacity"), M::emptyOpacity, alpha},
        {QStringLiteral("loadingPulseFrom"), M::loadingPulseFrom, alpha},
        {QStringLiteral("loadingPulseTo"), M::loadingPulseTo, alpha},
        {QStringLiteral("loadingPulseSeconds"), M::loadingPulseSeconds, QStringLiteral("s")},
    };
    return metrics;
}

InfoCardKnobProps infoCardKnobProps(const VornBlockKnobValues& values)
{
    // Starts from the release card, so the default knobs (info, facts, no image, default state)
    // give that card back unchanged.
    InfoCardKnobProps props = release();
    const QString intent = values.pick(QStringLiteral("intent"));
    // The picker needs a visible word for no intent, while the card expresses it as an empty
    // string.
    props.intent = intent == u"none" ? QString() : intent;
    if (values.isOn(QStringLiteral("image"))) props.image = QStringLiteral("/img/release.png");
    if (values.pick(QStringLiteral("body")) == u"steps") {
        props.steps = corpusInfoCardSteps();
        // Steps would win on the card anyway, but infoCardCode prints any list that is not empty,
        // so leftover facts would show up in the code text.
        props.facts.clear();
    }
    // Goes through the same word reader as a parsed block, so the knob's options have to be words
    // stateFromToken knows.
    props.state = VornInfoCardStyle::stateFromToken(values.pick(QStringLiteral("state")));
    return props;
}

QString infoCardKnobCode(const VornBlockKnobValues& values) { return infoCardCode(infoCardKnobProps(values)); }

const VornBlockKnobs& infoCardKnobs()
{
    // The names and option words are the keys infoCardKnobProps looks up; renaming one here
    // without the other cuts the control off from the card. Each default is one of its picker's
    // own options.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("state"), {QStringLiteral("default"), QStringLiteral("loading"), QStringLiteral("empty")},
                             QStringLiteral("default")),
         VornBlockKnob::pick(QStringLiteral("intent"),
                             {QStringLiteral("success"), QStringLiteral("warning"), QStringLiteral("danger"), QStringLiteral("info"),
                              QStringLiteral("none")},
                             QStringLiteral("info")),
         VornBlockKnob::pick(QStringLiteral("body"), {QStringLiteral("facts"), QStringLiteral("steps")}, QStringLiteral("facts")),
         VornBlockKnob::toggle(QStringLiteral("image"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornInfoCard(infoCardKnobProps(values), parent); },
        infoCardKnobCode,
    };
    return knobs;
}

const VornBlockEntry& infoCard()
{
    // Filled by position from the lists above. The markup sample is written by hand and repeats
    // the onboarding card's title, subtitle, summary and steps, so a change to that sample or to
    // corpusInfoCardSteps has to be made here too.
    static const VornBlockEntry entry{
        QStringLiteral("infocard"),
        QStringLiteral("VornInfoCard"),
        QStringLiteral("InfoCardBlockView"),
        QStringLiteral("VornInfoCardStyle"),
        QStringLiteral("Blocks/InfoCard"),
        VornBlockTier::content,
        QStringLiteral("The info card — an intent badge, title and subtitle, an optional image, a summary, and either numbered steps "
                       "or a fact list; loading pulses, empty dims."),
        QStringLiteral("info"),
        infoCardExamples(),
        infoCardStates(),
        infoCardProps(),
        infoCardMetrics(),
        infoCardExamples().first().code,
        QStringLiteral("::infocard[intent=success]\n# Halvory onboarding\nNew customer setup\n\nWalk through the first-run checklist "
                       "to get the workspace ready.\n\n1. Create a workspace\n2. Invite your teammates\n3. Connect a repository\n::"),
        infoCardKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
