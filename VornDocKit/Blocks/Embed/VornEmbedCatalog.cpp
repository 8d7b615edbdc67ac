/*
 * Describes the embed card to the component gallery. The entry returned at the end gathers sample
 * cards, named states, the parameter table, the metrics and the knob panel, which the functions
 * above it supply. The code text of a sample and the widget built for it start from the same
 * source, title and kind, so what the reader copies matches what is drawn. State rows come from
 * VornEmbedStyle::resolve, the function behind the card's own style(), so the table reports what
 * the card itself decides.
 */
#include "VornDocKit/Blocks/Embed/VornEmbedCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace EmbedM = VornEmbedMetrics;

// Shared by the examples and the states, so both show a kind with the same source. The lists copy
// these strings on their first call, so they should not be asked for from another file's static
// initialiser, which may run before these are set.
const QString mapsSample = QStringLiteral("https://maps.example.com/v1");
const QString videoSample = QStringLiteral("https://video.example.com/launch");
const QString audioSample = QStringLiteral("https://audio.example.com/ep1");

// The source always, the title when there is one, the kind always.
QString embedCode(const QString& src, const std::optional<QString>& title, const QString& kind)
{
    // The arguments follow the order of the members of VornEmbed::Props. The title is tested for
    // presence and not for content, so a blank title that was given is still written out.
    QList<CodeArgument> arguments{{QStringLiteral("src"), codeString(src)}};
    if (title) arguments << CodeArgument{QStringLiteral("title"), codeString(*title)};
    arguments << CodeArgument{QStringLiteral("kind"), codeString(kind)};
    return codeCall(QStringLiteral("VornEmbed"), arguments);
}

// Returns a recipe and not a widget, so a list of examples can exist without building a single
// card. The strings are taken by value and moved into the closure, because it outlives the
// caller's arguments.
VornBlockViewBuilder embedView(QString src, std::optional<QString> title, QString kind)
{
    return [src = std::move(src), title = std::move(title), kind = std::move(kind)](QWidget* parent) -> QWidget* {
        // The captures are copied and not moved out, so one builder can be run many times and
        // gives a new card each time. The fourth member, openAction, is left out and keeps its
        // empty default.
        return new VornEmbed({src, title, kind}, parent);
    };
}

VornBlockExample embedExample(QString name, const QString& src, const std::optional<QString>& title, const QString& kind)
{
    // Only the name is moved. The source, title and kind are read twice, once for the code and
    // once for the view, so moving them into the first call would leave the second with nothing.
    return {std::move(name), embedExampleWidth, embedCode(src, title, kind), embedView(src, title, kind)};
}

// Takes a style that is already resolved and shows its values beside a live card made from the raw
// strings; the two must describe the same input.
VornBlockState embedState(QString name, const VornEmbedStyle& style, const QString& src, const std::optional<QString>& title,
                          const QString& kind)
{
    return {std::move(name), embedStateValues(style), embedView(src, title, kind)};
}

// Takes the strings in the order of resolve (kind, title, source), the reverse of embedExample.
// Two plain strings swapped by mistake would still compile.
VornBlockState embedState(QString name, const QString& kind, const std::optional<QString>& title, const QString& src)
{
    return embedState(std::move(name), VornEmbedStyle::resolve(kind, title, src), src, title, kind);
}

} // namespace

// The order matters at the front: embed() takes the code of the first example as the entry's
// snippet.
const QList<VornBlockExample>& embedExamples()
{
    static const QList<VornBlockExample> examples{
        embedExample(QStringLiteral("A titled generic embed (the corpus)"), corpusEmbedSrc, QStringLiteral("Demo"), QStringLiteral("generic")),
        embedExample(QStringLiteral("A map, untitled (the kind names it)"), mapsSample, std::nullopt, QStringLiteral("map")),
        embedExample(QStringLiteral("Video"), videoSample, QStringLiteral("Launch film"), QStringLiteral("video")),
        embedExample(QStringLiteral("Audio"), audioSample, std::nullopt, QStringLiteral("audio")),
    };
    return examples;
}

// Flattens a style into name and value rows. An untitled map gives kind "map", symbol "map.fill"
// and headline "Embedded Map", with titled reading as false.
QList<VornBlockState::Value> embedStateValues(const VornEmbedStyle& style)
{
    return {{QStringLiteral("kind"), VornEmbedKinds::rawValue(style.kind)},
            {QStringLiteral("symbol"), style.symbol},
            {QStringLiteral("headline"), style.headline},
            {QStringLiteral("titled"), flagWord(style.titled)},
            {QStringLiteral("showsSource"), flagWord(style.showsSource)},
            {QStringLiteral("isOpenable"), flagWord(style.isOpenable)}};
}

// Covers the four kinds, headlines with and without a title, and a missing source. In the last
// state the source trims to nothing, so showsSource and isOpenable are both false while the
// headline stays "Coming soon".
const QList<VornBlockState>& embedStates()
{
    static const QList<VornBlockState> states{
        embedState(QStringLiteral("titled generic"), QStringLiteral("generic"), QStringLiteral("Demo"), corpusEmbedSrc),
        embedState(QStringLiteral("generic, untitled"), QStringLiteral("generic"), std::nullopt, corpusEmbedSrc),
        embedState(QStringLiteral("map, untitled"), QStringLiteral("map"), std::nullopt, mapsSample),
        embedState(QStringLiteral("video"), QStringLiteral("video"), QStringLiteral("Launch film"), videoSample),
        embedState(QStringLiteral("audio"), QStringLiteral("audio"), std::nullopt, audioSample),
        embedState(QStringLiteral("no source, nothing to open"), QStringLiteral("map"), QStringLiteral("Coming soon"), QString()),
    };
    return states;
}

// The provenance names the attribute in the document and not the prop, which is why kind points at
// "type". openAction has no attribute and is marked as wiring.
const QList<VornBlockProp>& embedProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("src"), QStringLiteral("String"), P::attribute(QStringLiteral("src")),
         QStringLiteral("monospaced and middle-truncated; blank draws no line and no button")},
        {QStringLiteral("title"), QStringLiteral("String?"), P::attribute(QStringLiteral("title")),
         QStringLiteral("the headline; absent, the kind names it")},
        {QStringLiteral("kind"), QStringLiteral("String?"), P::attribute(QStringLiteral("type")),
         QStringLiteral("map · video · audio · generic — the four words `parse_embed` emits; anything else (the corpus's own "
                        "`type=iframe`) is generic, which is what the flat view's default did. `width=` and `height=` are spec "
                        "attributes the FFI does not carry (NativeBlock.embed has src, title and embedType only), so no prop can name "
                        "them yet (0.22.0 batch)")},
        {QStringLiteral("openAction"), QStringLiteral("() -> Void"), P::wiring(),
         QStringLiteral("the adapter wires the src through VornDocHrefActivation, so a document route navigates instead of failing to "
                        "open")},
    };
    return props;
}

// Reads the constants from VornEmbedMetrics, so a change there reaches this table with no edit
// here.
const QList<VornBlockMetric>& embedMetrics()
{
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), EmbedM::padding, pt},
        {QStringLiteral("cornerRadius"), EmbedM::cornerRadius, pt},
        {QStringLiteral("rowSpacing"), EmbedM::rowSpacing, pt},
        {QStringLiteral("titleSpacing"), EmbedM::titleSpacing, pt},
    };
    return metrics;
}

// Turns the panel's values into card inputs. The three keys must match the names given in
// embedKnobs(), and a misspelt one would still compile. With title off the optional stays empty
// and the kind names the card; with src off the source stays empty, so the source line and the
// button go.
EmbedKnobProps embedKnobProps(const VornBlockKnobValues& values)
{
    EmbedKnobProps props;
    props.kind = values.picks.value(QStringLiteral("kind"));
    if (values.isOn(QStringLiteral("title"))) props.title = QStringLiteral("Demo");
    if (values.isOn(QStringLiteral("src"))) props.src = corpusEmbedSrc;
    return props;
}

QString embedKnobCode(const VornBlockKnobValues& values)
{
    // Goes through the same conversion as the live preview, so the printed code follows the knobs
    // in step with the card.
    const EmbedKnobProps props = embedKnobProps(values);
    return embedCode(props.src, props.title, props.kind);
}

// The starting values (generic, title on, src on) describe the same card as the first example. The
// choices come from rawValue, so they are words that VornEmbedKinds::named recognises.
const VornBlockKnobs& embedKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("kind"),
                             {VornEmbedKinds::rawValue(VornEmbedKind::map), VornEmbedKinds::rawValue(VornEmbedKind::video),
                              VornEmbedKinds::rawValue(VornEmbedKind::audio), VornEmbedKinds::rawValue(VornEmbedKind::generic)},
                             VornEmbedKinds::rawValue(VornEmbedKind::generic)),
         VornBlockKnob::toggle(QStringLiteral("title"), true), VornBlockKnob::toggle(QStringLiteral("src"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const EmbedKnobProps props = embedKnobProps(values);
            return new VornEmbed({props.src, props.title, props.kind}, parent);
        },
        embedKnobCode,
    };
    return knobs;
}

const VornBlockEntry& embed()
{
    // The values are matched to the members by position, and several neighbours are plain strings,
    // so a swap would compile unnoticed. first() needs a list that is not empty, and the document
    // sample near the end should describe the same card as that first example.
    static const VornBlockEntry entry{
        QStringLiteral("embed"),
        QStringLiteral("VornEmbed"),
        QStringLiteral("EmbedBlockView"),
        QStringLiteral("VornEmbedStyle"),
        QStringLiteral("Blocks/Embed"),
        VornBlockTier::site,
        QStringLiteral("The embed card — a typed placeholder for external content: the kind's mark, the headline, the source "
                       "middle-truncated, and one Open."),
        QStringLiteral("link"),
        embedExamples(),
        embedStates(),
        embedProps(),
        embedMetrics(),
        embedExamples().first().code,
        QStringLiteral("::embed[src=\"") + corpusEmbedSrc + QStringLiteral("\" type=generic title=\"Demo\"]\n::"),
        embedKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
