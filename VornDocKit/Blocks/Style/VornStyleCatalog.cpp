/*
 * Supplies the gallery with the style card's entry, built from a handful of sample property lists.
 * States resolve those lists through VornStyleTable and the knobs build a real VornStyle, so what
 * the gallery reports follows the card's own rules. styleTableCode writes the construction code
 * for examples and knobs alike. The shared lists are function-local statics: style() calls the
 * functions it needs while building its entry, so the result does not depend on the order in which
 * globals are initialised.
 */
#include "VornDocKit/Blocks/Style/VornStyleCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using StyleViewProps = VornStyle::Props;

QString styleTableCode(const QList<VornStyleProperty>& properties)
{
    // No properties means no argument at all, which matches the card's constructor that starts
    // from default props.
    if (properties.isEmpty()) return codeCall(QStringLiteral("VornStyle"), {});
    QStringList items;
    for (const VornStyleProperty& property : properties)
        items << codeCall(QStringLiteral("VornStyleProperty"),
                          {{QStringLiteral("key"), codeString(property.key)}, {QStringLiteral("value"), codeString(property.value)}});
    return codeCall(QStringLiteral("VornStyle"), {{QStringLiteral("properties"), codeList(items)}});
}

// The code lambda captures nothing and writes only from the props it is handed, so the text needs
// no separate upkeep when a sample list changes.
VornBlockExample styleExample(QString title, QList<VornStyleProperty> properties)
{
    return cardExample<VornStyle>(
        std::move(title), styleExampleWidth, [](const StyleViewProps& p) { return styleTableCode(p.properties); }, StyleViewProps{std::move(properties)});
}

// The values come from the same resolve call the card makes through table(), so a state names the
// rows, count and spoken label the card would have for these properties.
VornBlockState styleState(QString name, QList<VornStyleProperty> properties)
{
    return cardState<VornStyle>(
        std::move(name), [](const StyleViewProps& p) { return styleStateValues(VornStyleTable::resolve(p.properties)); },
        StyleViewProps{std::move(properties)});
}

// Short form for the sample lists; the bytes are read as UTF-8.
VornStyleProperty property(const char* key, const char* value) { return {QString::fromUtf8(key), QString::fromUtf8(value)}; }

} // namespace

QString styleAccent() { return QStringLiteral("#0a84ff"); }
QString styleFont() { return QStringLiteral("Inter"); }

// These spellings also serve as knob names and as keys into styleKnobValues. Renaming one here
// means renaming it in styleAllProperties and styleKnobs too, or its toggle no longer adds a row.
const QStringList& styleKnownKeys()
{
    static const QStringList keys{QStringLiteral("accent"), QStringLiteral("font"), QStringLiteral("heading-font"), QStringLiteral("body-font")};
    return keys;
}

// The same list styleKnobProps returns while the knobs are in their starting position, with accent
// and font on.
const QList<VornStyleProperty>& styleUsualProperties()
{
    static const QList<VornStyleProperty> properties{{QStringLiteral("accent"), styleAccent()}, {QStringLiteral("font"), styleFont()}};
    return properties;
}

const QList<VornStyleProperty>& styleAllProperties()
{
    static const QList<VornStyleProperty> properties{property("accent", "#0a84ff"), property("font", "Inter"),
                                                     property("heading-font", "Vorn Display"), property("body-font", "Vorn Text")};
    return properties;
}

// Covers the three digit counts VornStyleTable::color accepts, plus a word it refuses, so four
// rows give a swatchCount of 3. The alpha 80 in the eight-digit value is 128/255, about half
// opaque.
const QList<VornStyleProperty>& styleHexProperties()
{
    static const QList<VornStyleProperty> properties{property("accent", "#f0a"), property("ink", "#10b981"),
                                                     property("veil", "#0a84ff80"), property("font", "Inter")};
    return properties;
}

const QMap<QString, QString>& styleKnobValues()
{
    // A QMap sorts its keys, so walking it would give accent, body-font, font, heading-font.
    // styleKnobProps walks styleKnownKeys instead and only looks values up here.
    static const QMap<QString, QString> values = [] {
        QMap<QString, QString> map;
        for (const VornStyleProperty& p : styleAllProperties()) map.insert(p.key, p.value);
        return map;
    }();
    return values;
}

const QList<VornBlockExample>& styleExamples()
{
    // The first example counts for more than its place on the page: style() takes its code as the
    // entry's own sample, so the list must not become empty.
    static const QList<VornBlockExample> examples{
        styleExample(QStringLiteral("What a document usually writes"), styleUsualProperties()),
        styleExample(QStringLiteral("Every override the spec names"), styleAllProperties()),
        styleExample(QString::fromUtf8("Three digits, six, eight — and a word"), styleHexProperties()),
        styleExample(QStringLiteral("Nothing authored"), {}),
    };
    return examples;
}

// Keys come from the resolved rows, so a property dropped as blank is not listed. The usual two
// give "accent · font", a repeated accent gives "accent · accent" because rows are not merged, and
// no rows give a dash.
QList<VornBlockState::Value> styleStateValues(const VornStyleTable& table)
{
    QStringList keys;
    for (const VornStyleRow& row : table.rows) keys << row.key;
    return {{QStringLiteral("rows"), keys.isEmpty() ? QString::fromUtf8("—") : keys.join(QString::fromUtf8(" · "))},
            {QStringLiteral("isEmpty"), flagWord(table.isEmpty)},
            {QStringLiteral("countSentence"), table.countSentence},
            {QStringLiteral("swatchCount"), QString::number(table.swatchCount)},
            {QStringLiteral("accessibilityLabel"), table.accessibilityLabel}};
}

const QList<VornBlockState>& styleStates()
{
    static const QList<VornBlockState> states{
        styleState(QStringLiteral("the usual two"), styleUsualProperties()),
        styleState(QStringLiteral("every spec override"), styleAllProperties()),
        styleState(QStringLiteral("colours in three shapes"), styleHexProperties()),
        styleState(QStringLiteral("one override"), {property("accent", "#0a84ff")}),
        styleState(QString::fromUtf8("a repeated key — two lines, two rows"), {property("accent", "#0a84ff"), property("accent", "#10b981")}),
        styleState(QStringLiteral("nothing authored"), {}),
    };
    return states;
}

const QList<VornBlockProp>& styleProps()
{
    using P = VornBlockProp::Provenance;
    const QString text = QStringLiteral("QString");
    // The first entry describes the whole list, which is the one member of Props. The dotted names
    // after it are keys inside that list, not further members.
    static const QList<VornBlockProp> props{
        {QStringLiteral("properties"), QStringLiteral("QList<VornStyleProperty>"), P::body(QString::fromUtf8("<key>: <value> — every body line, in order")),
         QStringLiteral("the whole authored body: parse_style splits each non-blank line on the FIRST colon and keeps both halves "
                        "verbatim, blank keys and blank values dropped. A repeated key is two lines, so it is two rows")},
        {QStringLiteral("properties.accent"), text, P::attribute(QStringLiteral("accent")),
         QString::fromUtf8("DRIFT (measured 2026-09-22, 0.22.0): the block registry lists it as an attribute, parse_style reads it as "
                           "the body line `accent: #0a84ff` and ::style[accent=…] parses to an EMPTY property list. Recorded, not fixed "
                           "this session. A hex value draws its swatch; as of 0.22.0 the native theme resolver ALSO reads this key and "
                           "applies it (D-S8-5) — the card lists, the theme applies")},
        {QStringLiteral("properties.font"), text, P::attribute(QStringLiteral("font")),
         QStringLiteral("the body line `font: Inter`; a word, so the row carries no swatch. The theme resolver reads this key too (D-S8-5)")},
        {QStringLiteral("properties.heading-font"), text, P::attribute(QStringLiteral("heading-font")),
         QString::fromUtf8("the body line `heading-font: …` — listed by the card, read by nothing else on the native side yet")},
        {QStringLiteral("properties.body-font"), text, P::attribute(QStringLiteral("body-font")),
         QString::fromUtf8("the body line `body-font: …` — listed by the card, read by nothing else on the native side yet")},
    };
    return props;
}

const QList<VornBlockMetric>& styleMetrics()
{
    namespace M = VornStyleMetrics;
    const QString pt = QStringLiteral("pt");
    // Read from the constants VornStyle lays itself out with, so a changed size shows here without
    // a second edit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, pt},           {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("keyWidth"), M::keyWidth, pt},         {QStringLiteral("rowLabelSpacing"), M::rowLabelSpacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},   {QStringLiteral("headGlyph"), M::headGlyph, pt},
        {QStringLiteral("swatch"), M::swatch, pt},             {QStringLiteral("swatchRadius"), M::swatchRadius, pt},
        {QStringLiteral("cardPadding"), M::cardPadding, pt},   {QStringLiteral("cardRadius"), M::cardRadius, pt},
    };
    return metrics;
}

QList<VornStyleProperty> styleKnobProps(const VornBlockKnobValues& values)
{
    QList<VornStyleProperty> properties;
    // Walking the known keys fixes the row order, whichever knob was turned on last: font and
    // body-font on give "Inter", then "Vorn Text". The contains test skips a key that has no
    // sample value, which would otherwise be added with an empty one.
    for (const QString& key : styleKnownKeys())
        if (values.isOn(key) && styleKnobValues().contains(key)) properties.append({key, styleKnobValues().value(key)});
    return properties;
}

QString styleKnobCode(const VornBlockKnobValues& values) { return styleTableCode(styleKnobProps(values)); }

const VornBlockKnobs& styleKnobs()
{
    // Toggle names must match styleKnownKeys, because styleKnobProps asks for them by name. The
    // widget and the code text both go through styleKnobProps, so for the same knob values they
    // describe the same card.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("accent"), true), VornBlockKnob::toggle(QStringLiteral("font"), true),
         VornBlockKnob::toggle(QStringLiteral("heading-font"), false), VornBlockKnob::toggle(QStringLiteral("body-font"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornStyle({styleKnobProps(values)}, parent); },
        styleKnobCode,
    };
    return knobs;
}

const VornBlockEntry& style()
{
    // The initialiser is positional, so a value moved or left out shifts those after it. The block
    // source written here and the first example state the same two overrides, accent #0a84ff and
    // font Inter; change them together.
    static const VornBlockEntry entry{
        QStringLiteral("style"),
        QStringLiteral("VornStyle"),
        QStringLiteral("StyleBlockView"),
        QStringLiteral("VornStyleTable"),
        QStringLiteral("Blocks/Style"),
        VornBlockTier::chrome,
        QString::fromUtf8("The style block — the presentation overrides a document authored, one row per key: value with a swatch beside "
                          "every value that is a hex colour; the card lists what was asked for, the theme is what applies it."),
        QStringLiteral("palette"),
        styleExamples(),
        styleStates(),
        styleProps(),
        styleMetrics(),
        styleExamples().first().code,
        QStringLiteral("::style\naccent: #0a84ff\nfont: Inter\n::"),
        styleKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
