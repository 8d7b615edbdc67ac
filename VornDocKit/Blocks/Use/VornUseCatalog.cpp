/*
 * Builds the gallery entry for the dependency card out of a few sample crate lists. The samples
 * feed the examples, which pair a card with the code for it, the states, which list what
 * VornUseStyle::resolve makes of the same props, and the knobs, which choose a sample for an
 * adjustable card. use() gathers these with the prop and metric tables. The lists and tables are
 * function-local statics returned by const reference, so a call builds whatever it depends on
 * first and the references stay valid afterwards.
 */
#include "VornDocKit/Blocks/Use/VornUseCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using UseViewProps = VornUse::Props;

// Writes the constructor call for a list. The list is looked up among the four named samples, so
// the code can name useUsageCrates instead of spelling out its crates. When the lookup finds no
// name, the call is written without the crates argument, so a new sample needs a row in this table
// before its example can show it.
QString useCode(const QList<VornCrateDep>& crates)
{
    QList<CodeArgument> arguments;
    // An empty list leaves before the lookup, so the placard example reads as a plain call with no
    // arguments.
    if (crates.isEmpty()) return codeCall(QStringLiteral("VornUse"), arguments);
    if (std::optional<QString> member = sampleMemberCode(crates, {{QStringLiteral("useUsageCrates"), &useUsageCrates()},
                                                                  {QStringLiteral("useBareCrates"), &useBareCrates()},
                                                                  {QStringLiteral("useOneCrate"), &useOneCrate()},
                                                                  {QStringLiteral("useRaggedCrates"), &useRaggedCrates()}}))
        arguments << CodeArgument{QStringLiteral("crates"), *member};
    return codeCall(QStringLiteral("VornUse"), arguments);
}

VornBlockExample useExample(QString title, const QList<VornCrateDep>& crates)
{
    // The lambda works from the props it is handed and captures nothing, so it holds no reference
    // to crates, which is a temporary when the caller passes {}. The braces copy the list into the
    // props.
    return cardExample<VornUse>(
        std::move(title), useExampleWidth, [](const UseViewProps& p) { return useCode(p.crates); }, UseViewProps{crates});
}

VornBlockState useState(QString name, const QList<VornCrateDep>& crates)
{
    // The values come from resolve, which VornUse::style() also calls, so a state shows what the
    // style decided and not the raw input.
    return cardState<VornUse>(
        std::move(name), [](const UseViewProps& p) { return useStateValues(VornUseStyle::resolve(p.crates)); }, UseViewProps{crates});
}

// With crates off the result is the empty list, whatever details says. With crates on, details
// chooses between useUsageCrates and useBareCrates.
const QList<VornCrateDep>& useKnobCrates(const UseKnobProps& knobs)
{
    // Static because a reference to it is returned; an ordinary local would be gone before the
    // caller read it.
    static const QList<VornCrateDep> none;
    if (!knobs.hasCrates) return none;
    return knobs.hasDetails ? useUsageCrates() : useBareCrates();
}

} // namespace

const QList<VornCrateDep>& useUsageCrates()
{
    static const QList<VornCrateDep> crates{{QStringLiteral("reqwest"), QStringLiteral("0.12"), {QStringLiteral("json"), QStringLiteral("rustls-tls")}},
                                            {QStringLiteral("anyhow"), std::nullopt, {}}};
    return crates;
}

const QList<VornCrateDep>& useBareCrates()
{
    // The same two names as useUsageCrates in the same order, so the details knob changes versions
    // and features but not the rows.
    static const QList<VornCrateDep> crates{{QStringLiteral("reqwest"), std::nullopt, {}}, {QStringLiteral("anyhow"), std::nullopt, {}}};
    return crates;
}

const QList<VornCrateDep>& useOneCrate()
{
    static const QList<VornCrateDep> crates{{QStringLiteral("tokio"), QStringLiteral("1.40"), {}}};
    return crates;
}

const QList<VornCrateDep>& useRaggedCrates()
{
    // Input for the dropping rules. The first name trims to nothing, so resolve skips that crate
    // along with its version and feature. serde then becomes row 0, and its two features come down
    // to the one word "derive".
    static const QList<VornCrateDep> crates{{QStringLiteral("   "), QStringLiteral("1.0"), {QStringLiteral("dropped")}},
                                            {QStringLiteral("serde"), QStringLiteral("  "), {QStringLiteral(" derive "), QStringLiteral("  ")}}};
    return crates;
}

const QList<VornBlockExample>& useExamples()
{
    // The two-crate example must stay first, because use() takes the first example's code as the
    // code of the whole entry.
    static const QList<VornBlockExample> examples{
        useExample(QString::fromUtf8("Two crates — a version and features, a bare name"), useUsageCrates()),
        useExample(QString::fromUtf8("The inline form — bare names"), useBareCrates()),
        useExample(QStringLiteral("One pinned crate"), useOneCrate()),
        useExample(QString::fromUtf8("No crates — the placard"), {}),
    };
    return examples;
}

// Sums up a resolved style, counting over the rows kept. For useUsageCrates the names are reqwest
// and anyhow, versioned is 1 and pills is 2, since both features belong to reqwest.
QList<VornBlockState::Value> useStateValues(const VornUseStyle& style)
{
    QStringList names;
    qsizetype versioned = 0, pills = 0;
    for (const VornUseRow& row : style.rows) {
        names << row.name;
        versioned += row.version ? 1 : 0;
        pills += row.features.size();
    }
    return {{QStringLiteral("count"), style.countSentence},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("names"), listWord(names)},
            {QStringLiteral("versioned"), QString::number(versioned)},
            {QStringLiteral("pills"), QString::number(pills)}};
}

const QList<VornBlockState>& useStates()
{
    static const QList<VornBlockState> states{
        useState(QString::fromUtf8("two crates — a version and features, a bare name"), useUsageCrates()),
        useState(QString::fromUtf8("one crate — the count reads singular"), useOneCrate()),
        useState(QStringLiteral("a nameless crate is dropped, a blank version or feature is absent"), useRaggedCrates()),
        useState(QString::fromUtf8("no crates — the placard arm"), {}),
    };
    return states;
}

const QList<VornBlockProp>& useProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("crates"), QStringLiteral("QList<VornCrateDep>"), VornBlockProp::Provenance::body(QStringLiteral("- name version [feature1, feature2]")),
         QStringLiteral("the declared dependencies in authored order, every one a body line; `[blocks.use]` has no attributes, and the "
                        "inline form of the block, with the names in its brackets, crosses as bare names; they cross as NativeCrateDep "
                        "(native schema version 10) and the adapter maps each onto the view-side VornCrateDep; a blank name has no row, "
                        "and a blank version or feature draws nothing")},
    };
    return props;
}

// The values are read from the VornUseMetrics constants, so a changed constant shows here by
// itself, while a new one needs its own row. pillTintAlpha is the one row not given in points.
const QList<VornBlockMetric>& useMetrics()
{
    namespace M = VornUseMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("headGlyph"), M::headGlyph, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("rowTextSpacing"), M::rowTextSpacing, pt},
        {QStringLiteral("nameSpacing"), M::nameSpacing, pt},
        {QStringLiteral("pillSpacing"), M::pillSpacing, pt},
        {QStringLiteral("pillPaddingHorizontal"), M::pillPaddingHorizontal, pt},
        {QStringLiteral("pillPaddingVertical"), M::pillPaddingVertical, pt},
        {QStringLiteral("pillCornerRadius"), M::pillCornerRadius, pt},
        {QStringLiteral("pillTintAlpha"), M::pillTintAlpha, QStringLiteral("alpha")},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
    };
    return metrics;
}

UseKnobProps useKnobProps(const VornBlockKnobValues& values)
{
    // The order follows the fields of UseKnobProps. Both are bool, so swapping them would still
    // compile. The two keys must match the toggles declared in useKnobs.
    return {values.isOn(QStringLiteral("crates")), values.isOn(QStringLiteral("details"))};
}

QString useKnobCode(const VornBlockKnobValues& values) { return useCode(useKnobCrates(useKnobProps(values))); }

const VornBlockKnobs& useKnobs()
{
    // The widget factory and useKnobCode both go through useKnobProps and useKnobCrates, so the
    // card and its code pick the same sample.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("crates"), true), VornBlockKnob::toggle(QStringLiteral("details"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornUse({useKnobCrates(useKnobProps(values))}, parent);
        },
        useKnobCode,
    };
    return knobs;
}

const VornBlockEntry& use()
{
    // The markup sample spells out the crates of useUsageCrates by hand, while the code beside it
    // is generated from that list, so a change to the sample has to be repeated in the markup.
    static const VornBlockEntry entry{
        QStringLiteral("use"),
        QStringLiteral("VornUse"),
        QStringLiteral("UseBlockView"),
        QStringLiteral("VornUseStyle"),
        QStringLiteral("Blocks/Use"),
        VornBlockTier::chrome,
        QString::fromUtf8("The dependency list — one row per crate an app uses, the name monospaced, the version muted beside it and each "
                          "feature a tinted pill; it records dependencies and installs nothing."),
        QStringLiteral("package"),
        useExamples(),
        useStates(),
        useProps(),
        useMetrics(),
        useExamples().first().code,
        QStringLiteral("::use\n- reqwest 0.12 [json, rustls-tls]\n- anyhow\n::"),
        useKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
