/*
 * Supplies the database card's gallery page: sample props, the code text that would build them,
 * the widgets, and the tables describing them. Examples, states and knobs all start from a Props
 * value; the code text and the live widget are both derived from it, which keeps them in
 * agreement. State values come from the resolved style instead, so they report what the card
 * decided rather than what was authored. Each table is a function-local static handed out by
 * reference, and infraDatabase() gathers them into one entry.
 */
#include "VornDocKit/Blocks/InfraDatabase/VornInfraDatabaseCatalog.h"

#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using DatabaseProps = VornInfraDatabase::Props;

// Writes the constructor call with only the arguments that differ from the Props defaults. For the
// name "cache", auth not shared, volume 1 and no properties, just name and volumeGb are written.
QString infraDatabaseCode(const DatabaseProps& props)
{
    QList<CodeArgument> arguments;
    if (props.name) arguments << CodeArgument{QStringLiteral("name"), codeString(*props.name)};
    if (props.sharedAuth) arguments << CodeArgument{QStringLiteral("sharedAuth"), codeFlag(true)};
    // Tests presence, not the number, so an authored 0 would still be written out even though the
    // card draws no chip for it.
    if (props.volumeGb) arguments << CodeArgument{QStringLiteral("volumeGb"), QString::number(*props.volumeGb)};
    // The table pairs each sample list's name with its address. Both lists are function-local
    // statics, so the addresses stay valid for the life of the program.
    if (!props.properties.isEmpty())
        arguments << CodeArgument{QStringLiteral("properties"),
                                  ledgerPropertiesCode(props.properties, {{QStringLiteral("infraDatabaseMainProperties"),
                                                                           &infraDatabaseMainProperties()},
                                                                          {QStringLiteral("infraDatabaseRaggedProperties"),
                                                                           &infraDatabaseRaggedProperties()}})};
    return codeCall(QStringLiteral("VornInfraDatabase"), arguments);
}

VornBlockViewBuilder infraDatabaseView(DatabaseProps props)
{
    // Captures the props by value, so the builder can outlive its caller and run many times. Each
    // call makes a new widget, which the parent owns; with a null parent the caller does.
    return [props](QWidget* parent) -> QWidget* { return new VornInfraDatabase(props, parent); };
}

VornBlockExample infraDatabaseExample(QString title, DatabaseProps props)
{
    // The props are copied into the view rather than moved, since the code text is made from the
    // same object.
    return {std::move(title), infraDatabaseExampleWidth, infraDatabaseCode(props), infraDatabaseView(props)};
}

VornBlockState infraDatabaseState(QString name, const VornInfraDatabaseStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), infraDatabaseStateValues(style), std::move(view)};
}

// Resolves the style with the same call as VornInfraDatabase::style(), so the listed values match
// what the built widget shows.
VornBlockState infraDatabaseState(QString name, DatabaseProps props)
{
    // Must come before the next statement, which moves the props into the view and leaves nothing
    // reliable to resolve.
    const VornInfraDatabaseStyle style = VornInfraDatabaseStyle::resolve(props.name, props.sharedAuth, props.volumeGb, props.properties);
    return infraDatabaseState(std::move(name), style, infraDatabaseView(std::move(props)));
}

// Maps four switches onto sample props. All on gives the same props as the first example; all off
// equals a default Props and so gives the placard.
DatabaseProps infraDatabaseKnobView(const InfraDatabaseKnobProps& knobs)
{
    return {knobs.hasName ? std::optional<QString>(QStringLiteral("main")) : std::nullopt, knobs.isAuthShared,
            knobs.hasVolume ? std::optional<std::uint32_t>(10) : std::nullopt,
            knobs.hasProperties ? infraDatabaseMainProperties() : QList<VornDocLedgerProperty>{}};
}


} // namespace

const QList<VornDocLedgerProperty>& infraDatabaseMainProperties()
{
    static const QList<VornDocLedgerProperty> properties{{QStringLiteral("engine"), QStringLiteral("postgres")},
                                                         {QStringLiteral("region"), QStringLiteral("sjc")}};
    return properties;
}

const QList<VornDocLedgerProperty>& infraDatabaseRaggedProperties()
{
    // The blanks are two spaces rather than empty strings, so this list exercises text that is
    // present but blank.
    static const QList<VornDocLedgerProperty> properties{{QStringLiteral("  "), QStringLiteral("orphan")},
                                                         {QStringLiteral("backups"), QStringLiteral("  ")},
                                                         {QStringLiteral("engine"), QStringLiteral("sqlite")}};
    return properties;
}

// The first example has a second use: infraDatabase() takes its code as the entry's own sample, so
// reordering the list changes that too and the list must not be empty.
const QList<VornBlockExample>& infraDatabaseExamples()
{
    static const QList<VornBlockExample> examples{
        infraDatabaseExample(QStringLiteral("Every fact authored, over two settings"),
                             {QStringLiteral("main"), true, 10, infraDatabaseMainProperties()}),
        infraDatabaseExample(QStringLiteral("A name and a volume — auth not shared has no chip"), {QStringLiteral("cache"), false, 1, {}}),
        infraDatabaseExample(QStringLiteral("Settings alone — no chip row"), {std::nullopt, false, std::nullopt, infraDatabaseMainProperties()}),
        infraDatabaseExample(QStringLiteral("Nothing authored — the placard"), DatabaseProps{}),
    };
    return examples;
}

QList<VornBlockState::Value> infraDatabaseStateValues(const VornInfraDatabaseStyle& style)
{
    // Counts the resolved rows, not the authored properties, so a property the style drops is
    // missing from the number as well.
    return {{QStringLiteral("chips"), chipsWord(style.chips)},
            {QStringLiteral("settings"), QString::number(style.rows.size())},
            {QStringLiteral("first row"), firstRowWord(style.rows)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

// Several states pin down input that is present but draws nothing: a false flag, an engaged volume
// of 0, a name of three spaces. Replacing these with absent values would lose the case each one
// shows.
const QList<VornBlockState>& infraDatabaseStates()
{
    static const QList<VornBlockState> states{
        infraDatabaseState(QStringLiteral("every fact authored — name · volume · auth"),
                           {QStringLiteral("main"), true, 10, infraDatabaseMainProperties()}),
        infraDatabaseState(QStringLiteral("shared_auth=false draws no chip"), {QStringLiteral("cache"), false, 1, {}}),
        infraDatabaseState(QStringLiteral("volume_gb=0 — no number, so no chip"), {QStringLiteral("main"), false, 0, {}}),
        infraDatabaseState(QStringLiteral("a blank name is absent"), {QStringLiteral("   "), true, std::nullopt, {}}),
        infraDatabaseState(QStringLiteral("a blank key or value has no row"),
                           {QStringLiteral("main"), false, std::nullopt, infraDatabaseRaggedProperties()}),
        infraDatabaseState(QStringLiteral("settings alone — the ledger without chips"),
                           {std::nullopt, false, std::nullopt, infraDatabaseMainProperties()}),
        infraDatabaseState(QStringLiteral("nothing authored — the placard arm"), DatabaseProps{}),
    };
    return states;
}

const QList<VornBlockProp>& infraDatabaseProps()
{
    using P = VornBlockProp::Provenance;
    // The first string is the C++ member's name, while the provenance holds the spelling used in
    // the document, hence sharedAuth beside shared_auth.
    static const QList<VornBlockProp> props{
        {QStringLiteral("name"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("name")),
         QStringLiteral("which database (`main`) — the first chip, `name=…`; trimmed, and a blank one is absent")},
        {QStringLiteral("sharedAuth"), QStringLiteral("bool"), P::attribute(QStringLiteral("shared_auth")),
         QStringLiteral("the parser defaults it to false, so false counts as not authored and draws nothing; true is the last "
                        "chip, auth=shared; the kit wires no credentials, the card only records the fact")},
        {QStringLiteral("volumeGb"), QStringLiteral("std::optional<std::uint32_t>"), P::attribute(QStringLiteral("volume_gb")),
         QStringLiteral("the volume in gigabytes, read as volume=10 GB, the unit the Markdown fallback of the block uses too; "
                        "zero means no volume (the manifest's rule for ports), so a zero draws no chip")},
        {QStringLiteral("properties"), QStringLiteral("QList<VornDocLedgerProperty>"), P::body(QStringLiteral("key: value")),
         QStringLiteral("the database's other settings in authored order, one body line each; the parser hands them over as "
                        "NativeStyleProperty and the adapter maps each onto a VornDocLedgerProperty; a blank key or value "
                        "has no row, as in the parser")},
    };
    return props;
}

const QList<VornBlockMetric>& infraDatabaseMetrics()
{
    namespace M = VornInfraDatabaseMetrics;
    const QString pt = QStringLiteral("pt");
    // Reads the constants the card is laid out with, so a changed value follows by itself, but a
    // new constant needs its own line here. The tint is a ratio and therefore has alpha as its
    // unit, not points.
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

InfraDatabaseKnobProps infraDatabaseKnobProps(const VornBlockKnobValues& values)
{
    // The keys must match the toggle names in infraDatabaseKnobs(), and their order must follow
    // InfraDatabaseKnobProps: four bools bind by position, so a swap would still compile.
    return {values.isOn(QStringLiteral("name")), values.isOn(QStringLiteral("shared_auth")), values.isOn(QStringLiteral("volume_gb")),
            values.isOn(QStringLiteral("properties"))};
}

// Takes the same path from switches to props as the knobs' live widget. With only volume_gb on,
// the props hold just a volume of 10 and the call has volumeGb as its single argument.
QString infraDatabaseKnobCode(const VornBlockKnobValues& values)
{
    return infraDatabaseCode(infraDatabaseKnobView(infraDatabaseKnobProps(values)));
}

const VornBlockKnobs& infraDatabaseKnobs()
{
    // All four toggles start on, matching the defaults in InfraDatabaseKnobProps; the two sets of
    // defaults are written separately and have to be changed together.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("name"), true), VornBlockKnob::toggle(QStringLiteral("shared_auth"), true),
         VornBlockKnob::toggle(QStringLiteral("volume_gb"), true), VornBlockKnob::toggle(QStringLiteral("properties"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornInfraDatabase(infraDatabaseKnobView(infraDatabaseKnobProps(values)), parent);
        },
        infraDatabaseKnobCode,
    };
    return knobs;
}

const VornBlockEntry& infraDatabase()
{
    // Initialising this static runs the initialisers of the other tables. None of them may call
    // infraDatabase() in turn, because re-entering a static's own initialisation is undefined
    // behaviour. The Markdown sample spells out by hand the props of the first example, whose code
    // is used just above it, so a change to one needs the same change in the other.
    static const VornBlockEntry entry{
        QStringLiteral("database"),
        QStringLiteral("VornInfraDatabase"),
        QStringLiteral("InfraDatabaseBlockView"),
        QStringLiteral("VornInfraDatabaseStyle"),
        QStringLiteral("Blocks/InfraDatabase"),
        VornBlockTier::chrome,
        QStringLiteral("The database card — a database's name, volume and shared auth as chips over the shared key/value "
                       "ledger of its settings; it records a database and provisions nothing."),
        QStringLiteral("database"),
        infraDatabaseExamples(),
        infraDatabaseStates(),
        infraDatabaseProps(),
        infraDatabaseMetrics(),
        infraDatabaseExamples().first().code,
        QStringLiteral("::database[name=main shared_auth=true volume_gb=10]\nengine: postgres\nregion: sjc\n::"),
        infraDatabaseKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
