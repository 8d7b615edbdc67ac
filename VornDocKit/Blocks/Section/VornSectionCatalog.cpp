/*
 * Builds the gallery page of the section: examples, states, parameters, metrics and knobs,
 * gathered by section() into one entry. For examples and knobs one set of props feeds both the
 * code text from sectionCode() and the live widget from sectionView(), so the two stay in step.
 * State rows take their values from VornSectionStyle::resolve(), the same rules the widget uses.
 * Views are held as builders, so a widget and its children come into being when a builder is run
 * with a parent.
 */
#include "VornDocKit/Blocks/Section/VornSectionCatalog.h"

#include "VornDocKit/Blocks/Callout/VornCallout.h"
#include "VornDocKit/Blocks/Divider/VornDivider.h"
#include "VornDocKit/Blocks/Quote/VornQuote.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// The sample head shared by examples, states and knobs; the Markdown sample in section() spells
// the same words out by hand and has to be changed along with them.
const QString sectionHead = QStringLiteral("A section");
const QString sectionSub = QStringLiteral("with a subtitle");

// Writes the constructor call for the props, naming just the arguments that are set, so absent
// optionals and a false isCapped leave no trace.
QString sectionCode(const VornSection::Props& props, bool hasChildren = true)
{
    QList<CodeArgument> arguments;
    if (props.bg) arguments << CodeArgument{QStringLiteral("bg"), codeString(*props.bg)};
    if (props.headline) arguments << CodeArgument{QStringLiteral("headline"), codeString(*props.headline)};
    if (props.subtitle) arguments << CodeArgument{QStringLiteral("subtitle"), codeString(*props.subtitle)};
    if (props.isCapped) arguments << CodeArgument{QStringLiteral("isCapped"), codeFlag(true)};
    // Without arguments the props are still the first argument, written as an empty aggregate.
    const QString call = arguments.isEmpty() ? QStringLiteral("VornSection({})") : codeCall(QStringLiteral("VornSection"), arguments);
    const QString children = hasChildren ? codeMember(QStringLiteral("sectionChildren")) : QStringLiteral("{}");
    // The children are the second constructor argument, so the closing parenthesis is cut off and
    // put back after them: "VornSection({})" without children becomes "VornSection({}, {})". This
    // needs a call text that ends in ")".
    return call.chopped(1) + QStringLiteral(", ") + children + u')';
}

VornBlockViewBuilder sectionView(VornSection::Props props, bool hasChildren = true)
{
    // Captures by value, because the builder outlives this call; each run makes a new section with
    // new children.
    return [props, hasChildren](QWidget* parent) -> QWidget* {
        return new VornSection(props, hasChildren ? sectionChildren() : std::vector<std::function<QWidget*(QWidget*)>>{}, parent);
    };
}

VornBlockState sectionState(QString name, VornSection::Props props, bool hasChildren = true)
{
    // The 3 stands for the builders in sectionChildren(); the style only looks at zero or not,
    // through isEmpty. It is resolved here, before the props are moved from below.
    const VornSectionStyle style =
        VornSectionStyle::resolve(props.bg, props.headline, props.subtitle, hasChildren ? 3 : 0, props.isCapped);
    return {std::move(name), sectionStateValues(style), sectionView(std::move(props), hasChildren)};
}

} // namespace

std::vector<std::function<QWidget*(QWidget*)>> sectionChildren()
{
    return {[](QWidget* parent) -> QWidget* {
                return new VornCallout({VornCalloutStyle::Kind::note, std::nullopt, QStringLiteral("A child block, already drawn.")},
                                       parent);
            },
            [](QWidget* parent) -> QWidget* { return new VornDivider({}, parent); },
            [](QWidget* parent) -> QWidget* { return new VornQuote({QStringLiteral("A nested quote."), std::nullopt}, parent); }};
}

VornSectionStyle sectionCappedStyle()
{
    return VornSectionStyle::resolve(QStringLiteral("muted"), sectionHead, std::nullopt, 3, true);
}

const QList<VornBlockExample>& sectionExamples()
{
    const auto example = [](QString title, VornSection::Props props) -> VornBlockExample {
        return {std::move(title), sectionExampleWidth, sectionCode(props), sectionView(props)};
    };
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("bg=muted with a head (the corpus)"), {QStringLiteral("muted"), sectionHead, sectionSub, false}),
        example(QStringLiteral("No head — a bare card"), {}),
        example(QStringLiteral("bg=none — the card disappears, the column stays"),
                {QStringLiteral("none"), QStringLiteral("Untinted"), std::nullopt, false}),
    };
    return examples;
}

QList<VornBlockState::Value> sectionStateValues(const VornSectionStyle& style)
{
    // The rows come from the resolved style, so a state shows the background actually in force:
    // "chartreuse" reads "default" here.
    return {{QStringLiteral("background"), VornSectionBackgrounds::rawValue(style.background)},
            {QStringLiteral("hasHead"), flagWord(style.hasHead)},
            {QStringLiteral("headline"), textWord(style.headline)},
            {QStringLiteral("subtitle"), textWord(style.subtitle)},
            {QStringLiteral("isCapped"), flagWord(style.isCapped)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& sectionStates()
{
    static const QList<VornBlockState> states = [] {
        QList<VornBlockState> built;
        for (const VornSectionBackground background : allVornSectionBackgrounds) {
            // named() reads each of these words back to the same background, so a "bg=" state
            // lists its own word; "default" gets there through the fallback.
            const QString word = VornSectionBackgrounds::rawValue(background);
            built << sectionState(QStringLiteral("bg=") + word, {word, sectionHead, std::nullopt, false});
        }
        built << sectionState(QStringLiteral("an unknown word is the default"),
                              {QStringLiteral("chartreuse"), sectionHead, std::nullopt, false});
        // With hasChildren false the count is 0, so isEmpty is set while hasHead still holds.
        built << sectionState(QStringLiteral("empty — a head over nothing"),
                              {QStringLiteral("muted"), QStringLiteral("Nothing under here"), std::nullopt, false}, false);
        // The children are still built, but the capped face hides their column and just the
        // placard shows; the headline and background stay in the listed values.
        built << sectionState(QStringLiteral("at the depth cap"), {QStringLiteral("muted"), sectionHead, std::nullopt, true});
        return built;
    }();
    return states;
}

// The rows follow the Props fields in declaration order, then the children argument; a field added
// to Props needs a row here and a line in sectionCode().
const QList<VornBlockProp>& sectionProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("bg"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("bg")),
         QStringLiteral("the eight-word surface vocabulary (default · muted · dark · accent · warning · danger · success · none) "
                        "with the web's synonyms. `muted` and `dark` are the WEB's own words (`.section-dark` is "
                        "`--surface-alt`, the inset ground); `accent`, `warning`, `danger` and `success` are native-only. An "
                        "unrecognized word — a typo included — is the default tint, never a missing card")},
        {QStringLiteral("headline"), QStringLiteral("std::optional<QString>"), P::body(QStringLiteral("the `## ` line heading the body")),
         QStringLiteral("the card's title; a blank one is no title, not an empty line")},
        {QStringLiteral("subtitle"), QStringLiteral("std::optional<QString>"), P::body(QStringLiteral("the line under the `## ` line")),
         QStringLiteral("under the headline, or on its own where the author wrote no headline")},
        {QStringLiteral("isCapped"), QStringLiteral("bool"), P::wiring(),
         QStringLiteral("the recursion stop, made visible: the ADAPTER knows the depth and decides, the component draws the `…` "
                        "placard. Twenty levels, a hard cap against pathological input")},
        {QStringLiteral("children"), QStringLiteral("std::vector<std::function<QWidget*(QWidget*)>>"),
         P::body(QStringLiteral("the section's blocks")),
         QStringLiteral("already drawn: dispatching a child block is the adapter's job, which keeps the view free of parsed "
                        "blocks and dependent on Qt Widgets alone")},
    };
    return props;
}

const QList<VornBlockMetric>& sectionMetrics()
{
    namespace M = VornSectionMetrics;
    const QString pt = QStringLiteral("pt");
    // Reads the constants themselves, so a changed value shows up here without an edit. maxDepth
    // counts levels, hence the empty unit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("capPaddingVertical"), M::capPaddingVertical, pt},
        {QStringLiteral("maxDepth"), M::maxDepth, QString()},
    };
    return metrics;
}

// The single reading of the knobs, used for both the view and the code. The names asked for here
// must match those declared in sectionKnobs().
SectionKnobProps sectionKnobProps(const VornBlockKnobValues& values)
{
    SectionKnobProps props;
    props.bg = values.pick(QStringLiteral("bg"));
    if (values.isOn(QStringLiteral("head"))) {
        props.headline = sectionHead;
        props.subtitle = sectionSub;
    }
    props.isCapped = values.isOn(QStringLiteral("at the cap"));
    return props;
}

QString sectionKnobCode(const VornBlockKnobValues& values)
{
    const SectionKnobProps props = sectionKnobProps(values);
    // The knob's bg is a plain string and becomes a present optional, so it is written out even
    // when the pick is "default".
    return sectionCode({props.bg, props.headline, props.subtitle, props.isCapped});
}

const VornBlockKnobs& sectionKnobs()
{
    // With the initial values, "muted", head on and cap off, the knobs give the same props as the
    // first example.
    static const VornBlockKnobs knobs = [] {
        QStringList words;
        for (const VornSectionBackground background : allVornSectionBackgrounds) words << VornSectionBackgrounds::rawValue(background);
        return VornBlockKnobs{
            {VornBlockKnob::pick(QStringLiteral("bg"), words, QStringLiteral("muted")), VornBlockKnob::toggle(QStringLiteral("head"), true),
             VornBlockKnob::toggle(QStringLiteral("at the cap"), false)},
            [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
                const SectionKnobProps props = sectionKnobProps(values);
                return sectionView({props.bg, props.headline, props.subtitle, props.isCapped})(parent);
            },
            sectionKnobCode,
        };
    }();
    return knobs;
}

const VornBlockEntry& section()
{
    // Runs once, on the first call, and pulls in the other lists as it goes. None of the functions
    // called here may call section(), as re-entering the initialiser of a local static is
    // undefined.
    static const VornBlockEntry entry{
        QStringLiteral("section"),
        QStringLiteral("VornSection"),
        QStringLiteral("SectionContainerBlockView"),
        QStringLiteral("VornSectionStyle"),
        QStringLiteral("Blocks/Section"),
        VornBlockTier::content,
        QStringLiteral("The section — a tinted card with an optional head over its children; `bg=` is an eight-word surface "
                       "vocabulary whose unknown words are the default tint, never a missing card."),
        QStringLiteral("file-text"),
        sectionExamples(),
        sectionStates(),
        sectionProps(),
        sectionMetrics(),
        sectionCode({QStringLiteral("muted"), sectionHead, sectionSub, false}),
        // The headline and subtitle in the body's head, the only place the parser reads them from.
        QStringLiteral("::section[bg=muted]\n## A section\nwith a subtitle\nThe section's blocks.\n::"),
        sectionKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
