/*
 * Builds the gallery entry for the volume card from three sample lists and an empty one. Each list
 * goes into card props; the examples add the code that names the sample, and the states add the
 * values read from the resolved style. The knob switches between the two-volume sample and
 * nothing. volumes() collects all of it, and calling it first is fine, because each table is a
 * local static that builds the samples it uses on demand.
 */
#include "VornDocKit/Blocks/Volumes/VornVolumesCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using VolumesViewProps = VornVolumes::Props;

// Finds the sample equal to the given list and writes its name as the entries argument. The
// comparison is by value, so a copy held in props still matches. A list that equals no sample
// produces a call without arguments, just as an empty one does.
QString volumesCode(const QList<VornVolumeEntry>& entries)
{
    // The pairs hold references, not copies. That works because the sample functions return
    // references to statics.
    const std::pair<const char*, const QList<VornVolumeEntry>&> named[] = {{"volumesUsageEntries", volumesUsageEntries()},
                                                                          {"volumesOneEntry", volumesOneEntry()},
                                                                          {"volumesRaggedEntries", volumesRaggedEntries()}};
    QList<CodeArgument> arguments;
    // The loop does not stop at a match, so the samples must differ from one another, or the call
    // would list entries twice.
    if (!entries.isEmpty())
        for (const auto& [name, list] : named)
            if (entries == list) arguments << CodeArgument{QStringLiteral("entries"), codeMember(QString::fromLatin1(name))};
    return codeCall(QStringLiteral("VornVolumes"), arguments);
}

VornBlockExample volumesExample(QString title, const QList<VornVolumeEntry>& entries)
{
    // The list is copied into the props, and the lambda reads it from there. It captures nothing,
    // so the temporary behind a {} argument is not kept by reference.
    return cardExample<VornVolumes>(
        std::move(title), volumesExampleWidth, [](const VolumesViewProps& p) { return volumesCode(p.entries); }, VolumesViewProps{entries});
}

VornBlockState volumesState(QString name, const QList<VornVolumeEntry>& entries)
{
    // Resolves the props the way VornVolumes::style() does, so the listed values follow the card's
    // own rules.
    return cardState<VornVolumes>(
        std::move(name), [](const VolumesViewProps& p) { return volumesStateValues(VornVolumesStyle::resolve(p.entries)); },
        VolumesViewProps{entries});
}

const QList<VornVolumeEntry>& volumesKnobEntries(const VolumesKnobProps& knobs)
{
    // Has to outlive the call, since a reference to it can be returned.
    static const QList<VornVolumeEntry> none;
    return knobs.hasEntries ? volumesUsageEntries() : none;
}

} // namespace

const QList<VornVolumeEntry>& volumesUsageEntries()
{
    static const QList<VornVolumeEntry> entries{{QStringLiteral("data"), QStringLiteral("/data")},
                                                {QStringLiteral("cache"), QStringLiteral("/var/cache")}};
    return entries;
}

const QList<VornVolumeEntry>& volumesOneEntry()
{
    static const QList<VornVolumeEntry> entries{{QStringLiteral("uploads"), QStringLiteral("/srv/uploads")}};
    return entries;
}

const QList<VornVolumeEntry>& volumesRaggedEntries()
{
    // One entry with a blank name, one with a blank mount, and one with spaces around both parts,
    // which tries trimming apart from dropping.
    static const QList<VornVolumeEntry> entries{{QStringLiteral("  "), QStringLiteral("/orphan")},
                                                {QStringLiteral("scratch"), QStringLiteral("   ")},
                                                {QStringLiteral(" data "), QStringLiteral(" /data ")}};
    return entries;
}

const QList<VornBlockExample>& volumesExamples()
{
    // The first element doubles as the source of the entry's code in volumes(), so the list must
    // not be empty and its order matters.
    static const QList<VornBlockExample> examples{
        volumesExample(QStringLiteral("Two volumes"), volumesUsageEntries()),
        volumesExample(QStringLiteral("One volume"), volumesOneEntry()),
        volumesExample(QString::fromUtf8("No volumes — the placard"), {}),
    };
    return examples;
}

QList<VornBlockState::Value> volumesStateValues(const VornVolumesStyle& style)
{
    QStringList rows;
    // Joins the parts with the same arrow() that the rows view paints. An entry kept as data and
    // /data reads as data, a space, the arrow, a space, /data.
    for (const VornVolumesRow& row : style.rows) rows << row.name + u' ' + VornVolumesStyle::arrow() + u' ' + row.mount;
    return {{QStringLiteral("count"), style.countSentence}, {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}, {QStringLiteral("rows"), listWord(rows)}};
}

const QList<VornBlockState>& volumesStates()
{
    // The ragged sample is used here and not among the examples, so its effect on the rows can be
    // read from the listed values.
    static const QList<VornBlockState> states{
        volumesState(QStringLiteral("two volumes"), volumesUsageEntries()),
        volumesState(QString::fromUtf8("one volume — the count reads singular"), volumesOneEntry()),
        volumesState(QStringLiteral("a blank name or mount has no row"), volumesRaggedEntries()),
        volumesState(QString::fromUtf8("no volumes — the placard arm"), {}),
    };
    return states;
}

const QList<VornBlockProp>& volumesProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("entries"), QStringLiteral("QList<VornVolumeEntry>"), VornBlockProp::Provenance::body(QStringLiteral("name -> /mount/path")),
         QStringLiteral("the declared volumes in authored order, every one a body line; `[blocks.volumes]` has no attributes; they cross "
                        "as NativeVolumeEntry (native schema version 10) and the adapter maps each onto the view-side VornVolumeEntry; a "
                        "blank name or mount has no row")},
    };
    return props;
}

const QList<VornBlockMetric>& volumesMetrics()
{
    namespace M = VornVolumesMetrics;
    const QString pt = QStringLiteral("pt");
    // Names and values are paired by hand: a constant changed in VornVolumesMetrics carries over,
    // but a renamed or added one has to be edited here.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},         {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt}, {QStringLiteral("headGlyph"), M::headGlyph, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},   {QStringLiteral("columnSpacing"), M::columnSpacing, pt},
        {QStringLiteral("nameWidth"), M::nameWidth, pt},     {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
    };
    return metrics;
}

// The key must be spelled as in the toggle that volumesKnobs() declares.
VolumesKnobProps volumesKnobProps(const VornBlockKnobValues& values) { return {values.isOn(QStringLiteral("entries"))}; }

QString volumesKnobCode(const VornBlockKnobValues& values) { return volumesCode(volumesKnobEntries(volumesKnobProps(values))); }

const VornBlockKnobs& volumesKnobs()
{
    // The factory and volumesKnobCode choose their list by the same two calls, so the card built
    // and the code shown agree for any knob setting.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("entries"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornVolumes({volumesKnobEntries(volumesKnobProps(values))}, parent);
        },
        volumesKnobCode,
    };
    return knobs;
}

const VornBlockEntry& volumes()
{
    // The markup sample repeats the two entries of volumesUsageEntries as text, while the code
    // comes from the first example, so both places need the edit when that sample changes.
    static const VornBlockEntry entry{
        QStringLiteral("volumes"),
        QStringLiteral("VornVolumes"),
        QStringLiteral("VolumesBlockView"),
        QStringLiteral("VornVolumesStyle"),
        QStringLiteral("Blocks/Volumes"),
        VornBlockTier::chrome,
        QString::fromUtf8("The volume list — one row per named volume, the name, an arrow and the mount path monospaced; it records "
                          "mounts and mounts nothing."),
        QStringLiteral("box"),
        volumesExamples(),
        volumesStates(),
        volumesProps(),
        volumesMetrics(),
        volumesExamples().first().code,
        QStringLiteral("::volumes\ndata -> /data\ncache -> /var/cache\n::"),
        volumesKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
