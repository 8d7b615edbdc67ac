/*
 * Assembles the gallery entry for the build card from sample data, examples, states, parameter
 * notes, metrics and knobs. Examples, states and the knob view all come down to one Props value,
 * which feeds the widget, the printed code or the resolved style. Knob values pass through
 * buildKnobProps() and buildKnobView() to reach that form. The tables are function-local statics
 * returned by reference: each is filled on its first call, and build() pulls in the others while
 * filling its own.
 */
#include "VornDocKit/Blocks/Build/VornBuildConfigCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using BuildProps = VornBuildConfig::Props;

VornBlockExample buildExample(QString title, BuildProps props)
{
    return cardExample<VornBuildConfig>(std::move(title), buildExampleWidth, buildCode, std::move(props));
}

VornBlockState buildState(QString name, BuildProps props)
{
    // The listed values come from VornBuildConfigStyle::resolve(), the same function the card
    // draws from, so a state describes what the card would show for these props.
    return cardState<VornBuildConfig>(
        std::move(name),
        [](const BuildProps& p) { return buildStateValues(VornBuildConfigStyle::resolve(p.base, p.runtime, p.edition, p.properties)); },
        std::move(props));
}

BuildProps buildKnobView(const BuildKnobProps& knobs)
{
    // The properties knob is all or nothing: on gives both sample lines, off gives an empty list,
    // which buildCode() then leaves out of the printed call.
    return {knobs.base, knobs.runtime, knobs.edition, knobs.hasProperties ? buildProperties() : QList<VornDocLedgerProperty>{}};
}

BuildProps fullBuild() { return {buildKnobBase(), buildKnobRuntime(), buildKnobEdition(), buildProperties()}; }

} // namespace

QString buildCode(const BuildProps& props)
{
    // Arguments follow the field order of Props, and an absent fact is skipped. Base "node" with
    // edition "22" yields two arguments and no runtime. The test is for presence and not for text,
    // so a runtime of two spaces is still printed as authored.
    QList<CodeArgument> arguments;
    if (props.base) arguments << CodeArgument{QStringLiteral("base"), codeString(*props.base)};
    if (props.runtime) arguments << CodeArgument{QStringLiteral("runtime"), codeString(*props.runtime)};
    if (props.edition) arguments << CodeArgument{QStringLiteral("edition"), codeString(*props.edition)};
    // The two shared sample lists are passed along with their names. Their addresses may be handed
    // out because both are function-local statics, which stay in place once built.
    if (!props.properties.isEmpty())
        arguments << CodeArgument{QStringLiteral("properties"),
                                  ledgerPropertiesCode(props.properties, {{QStringLiteral("buildProperties"), &buildProperties()},
                                                                          {QStringLiteral("buildRaggedProperties"), &buildRaggedProperties()}})};
    return codeCall(QStringLiteral("VornBuildConfig"), arguments);
}

const QList<VornDocLedgerProperty>& buildProperties()
{
    // Returned by reference to one shared list, so callers that want to change it must take a
    // copy.
    static const QList<VornDocLedgerProperty> properties{{QStringLiteral("features"), QStringLiteral("pdf, native")},
                                                         {QStringLiteral("profile"), QStringLiteral("release")}};
    return properties;
}

const QList<VornDocLedgerProperty>& buildRaggedProperties()
{
    // The spaces are the point of this list. Trimmed here, the state that uses it would no longer
    // exercise blank keys and blank values.
    static const QList<VornDocLedgerProperty> properties{{QStringLiteral(" "), QStringLiteral("release")},
                                                         {QStringLiteral("target"), QStringLiteral("  ")},
                                                         {QStringLiteral(" profile "), QStringLiteral(" release ")}};
    return properties;
}

const QString& buildKnobBase()
{
    static const QString word = QStringLiteral("rust");
    return word;
}

const QString& buildKnobRuntime()
{
    static const QString word = QStringLiteral("tokio");
    return word;
}

const QString& buildKnobEdition()
{
    static const QString word = QStringLiteral("2024");
    return word;
}

const QList<VornBlockExample>& buildExamples()
{
    // The full build has to stay first and the list must not be empty, since build() takes the
    // entry's own code from first(). The designated initializers must follow the field order of
    // Props; fields not named stay absent or empty.
    static const QList<VornBlockExample> examples{
        buildExample(QStringLiteral("Every fact authored, over two more lines"), fullBuild()),
        buildExample(QStringLiteral("Facts only — an unauthored fact has no chip"), {.base = sampleText("node"), .edition = sampleText("22")}),
        buildExample(QStringLiteral("Lines only — the ledger without chips"), {.properties = buildProperties()}),
        buildExample(QStringLiteral("Nothing authored — the placard"), BuildProps{}),
    };
    return examples;
}

QList<VornBlockState::Value> buildStateValues(const VornBuildConfigStyle& style)
{
    return factCardValues(style);
}

const QList<VornBlockState>& buildStates()
{
    // Each state isolates one rule of the style. The blank runtime is present but holds only
    // spaces, which differs from leaving it out: only the former exercises the trimming of a fact.
    static const QList<VornBlockState> states{
        buildState(QStringLiteral("every fact authored — base · runtime · edition"), fullBuild()),
        buildState(QStringLiteral("base and edition only — the order holds with gaps in it"), {.base = sampleText("node"), .edition = sampleText("22")}),
        buildState(QStringLiteral("a blank fact is no fact"), {.base = sampleText("rust"), .runtime = sampleText("  ")}),
        buildState(QStringLiteral("a blank key or value has no ledger row"), {.base = sampleText("rust"), .properties = buildRaggedProperties()}),
        buildState(QStringLiteral("lines only — no chips"), {.properties = buildProperties()}),
        buildState(QStringLiteral("nothing authored — the placard arm"), BuildProps{}),
    };
    return states;
}

const QList<VornBlockProp>& buildProps()
{
    using P = VornBlockProp::Provenance;
    const QString text = QStringLiteral("std::optional<QString>");
    // Names and types are plain text, with no link to the fields of Props. Renaming a field or
    // changing its type there means editing this table by hand.
    static const QList<VornBlockProp> props{
        {QStringLiteral("base"), text, P::attribute(QStringLiteral("base")),
         QStringLiteral("the base image (`rust`) — the first chip. DECODED: the kit builds nothing, so the card records the word")},
        {QStringLiteral("runtime"), text, P::attribute(QStringLiteral("runtime")),
         QStringLiteral("the runtime (`tokio`) — the second chip; trimmed, and a blank one is absent")},
        {QStringLiteral("edition"), text, P::attribute(QStringLiteral("edition")),
         QStringLiteral("the language edition (`2024`), a word and not a number — `parse_build` reads it as a string")},
        {QStringLiteral("properties"), QStringLiteral("QList<VornDocLedgerProperty>"), P::body(QStringLiteral("key: value")),
         QStringLiteral("every other body line, drawn through the kit's one key/value ledger VornDocPropertiesLedger; they arrive "
                        "from the parser as NativeStyleProperty (native schema version 8) and the adapter maps each onto the "
                        "view's own VornDocLedgerProperty; a blank key or value has no row")},
    };
    return props;
}

const QList<VornBlockMetric>& buildMetrics()
{
    namespace M = VornBuildConfigMetrics;
    const QString pt = QStringLiteral("pt");
    // The values are read from the constants and so follow them, but the names are typed out. A
    // new metric appears in the gallery only once it has a row here.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("chipSpacing"), M::chipSpacing, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("chipTintAlpha"), M::chipTintAlpha, QStringLiteral("alpha")},
        {QStringLiteral("keyWidth"), M::keyWidth, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt},
    };
    return metrics;
}

BuildKnobProps buildKnobProps(const VornBlockKnobValues& values)
{
    // Turns one switch into a fact: on gives the sample word, off gives none. The name must be
    // spelled exactly as in the toggles of buildKnobs(), and a mismatch would not be caught at
    // compile time.
    const auto fact = [&](const char* name, const QString& sample) {
        return values.isOn(QString::fromLatin1(name)) ? std::optional<QString>(sample) : std::nullopt;
    };
    return {fact("base", buildKnobBase()), fact("runtime", buildKnobRuntime()), fact("edition", buildKnobEdition()),
            values.isOn(QStringLiteral("properties"))};
}

// Takes the same path as the widget maker in buildKnobs(), so the printed code matches the card on
// view. With runtime switched off, both lose it.
QString buildKnobCode(const VornBlockKnobValues& values) { return buildCode(buildKnobView(buildKnobProps(values))); }

const VornBlockKnobs& buildKnobs()
{
    // All four toggles start on, so the first view equals fullBuild(). A new toggle also needs
    // reading in buildKnobProps(), or it would change nothing.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("base"), true), VornBlockKnob::toggle(QStringLiteral("runtime"), true),
         VornBlockKnob::toggle(QStringLiteral("edition"), true), VornBlockKnob::toggle(QStringLiteral("properties"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Each call makes a new card; a non-null parent owns it through Qt's object tree,
            // otherwise the caller does.
            return new VornBuildConfig(buildKnobView(buildKnobProps(values)), parent);
        },
        buildKnobCode,
    };
    return knobs;
}

const VornBlockEntry& build()
{
    // Filling this entry calls the other builders, so none of them may call build() in turn:
    // re-entering a static while it is being initialized is undefined. Threads arriving during the
    // first call wait for it to finish.
    static const VornBlockEntry entry{
        QStringLiteral("build"),
        QStringLiteral("VornBuildConfig"),
        QStringLiteral("BuildBlockView"),
        QStringLiteral("VornBuildConfigStyle"),
        QStringLiteral("Blocks/Build"),
        VornBlockTier::chrome,
        QStringLiteral("The build card — an app's build facts as chips in one fixed order (base · runtime · edition) over a ledger "
                       "of the other body lines; the kit builds nothing, it records the words."),
        QStringLiteral("package"),
        buildExamples(),
        buildStates(),
        buildProps(),
        buildMetrics(),
        buildExamples().first().code,
        QStringLiteral("::build[base=rust runtime=tokio edition=2024]\nfeatures: pdf, native\nprofile: release\n::"),
        buildKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
