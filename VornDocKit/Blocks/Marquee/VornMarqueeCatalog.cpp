/*
 * Supplies the marquee's gallery page: sample lists, live views, matching code snippets, named
 * states and one on/off knob. Each example feeds one list to both marqueeCode and marqueeView, so
 * the printed call and the widget agree. States pair a view with values computed by
 * VornMarqueeStyle::resolve, the same function the widget uses. marquee() gathers the pieces by
 * calling the other accessors, which keep their results in function-local statics; the references
 * they return therefore stay valid while the program runs.
 */
#include "VornDocKit/Blocks/Marquee/VornMarqueeCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace MarqueeM = VornMarqueeMetrics;

// Prints the call that would build the given list. A list equal in content to a named sample is
// shown by that sample's name, and another is spelled out as string literals. The comparison is on
// the raw list, so blanks and outer spaces count; an empty list gives a call without arguments.
QString marqueeCode(const QStringList& items)
{
    if (items.isEmpty()) return codeCall(QStringLiteral("VornMarquee"), {});
    QString list;
    if (items == marqueeItems()) list = codeMember(QStringLiteral("marqueeItems"));
    else if (items == marqueeLongItems()) list = codeMember(QStringLiteral("marqueeLongItems"));
    else if (items == marqueeRaggedItems()) list = codeMember(QStringLiteral("marqueeRaggedItems"));
    else list = codeStrings(items);
    return codeCall(QStringLiteral("VornMarquee"), {{QStringLiteral("items"), list}});
}

// The closure holds its own copy of the list, because it may run after the argument is gone. Each
// call creates a new widget under the parent it is handed.
VornBlockViewBuilder marqueeView(QStringList items)
{
    return [items](QWidget* parent) -> QWidget* { return new VornMarquee({items}, parent); };
}

// The values come from the resolved list while the view gets the raw one, which the widget
// resolves again by itself.
VornBlockState marqueeState(QString name, QStringList items)
{
    return {std::move(name), marqueeStateValues(VornMarqueeStyle::resolve(items)), marqueeView(items)};
}

} // namespace

const QStringList& marqueeItems()
{
    static const QStringList items{QStringLiteral("Fresh daily"), QStringLiteral("Open late")};
    return items;
}

const QStringList& marqueeLongItems()
{
    static const QStringList items{QStringLiteral("Fresh daily"), QStringLiteral("Open late"),  QStringLiteral("Free parking"),
                                   QStringLiteral("Walk-ins welcome"), QStringLiteral("Gift cards"), QStringLiteral("Catering for twenty and up")};
    return items;
}

const QStringList& marqueeRaggedItems()
{
    // Four entries of which two survive: the null string and the spaces are dropped, and the first
    // is trimmed to "Fresh daily".
    static const QStringList items{QStringLiteral("  Fresh daily "), QString(), QStringLiteral("   "), QStringLiteral("Open late")};
    return items;
}

const QList<VornBlockExample>& marqueeExamples()
{
    static const QList<VornBlockExample> examples = [] {
        // Copies the list into the code and the view separately. The single-item list below
        // matches no named sample, so its snippet spells the string out.
        const auto example = [](QString title, QStringList items) {
            return VornBlockExample{std::move(title), marqueeExampleWidth, marqueeCode(items), marqueeView(items)};
        };
        return QList<VornBlockExample>{
            example(QStringLiteral("Two items"), marqueeItems()),
            example(QStringLiteral("A long row — it scrolls, it never moves"), marqueeLongItems()),
            example(QStringLiteral("One item — no separator"), {QStringLiteral("Open late")}),
            example(QStringLiteral("No items — the placard"), {}),
        };
    }();
    return examples;
}

// Describes a resolved style as name and value pairs. The ragged sample gives items 2, first
// "Fresh daily", separators 1 and reads "Fresh daily, Open late". For an empty style the separator
// count is held at 0 rather than -1, and first() is not called, since it needs a non-empty list.
QList<VornBlockState::Value> marqueeStateValues(const VornMarqueeStyle& style)
{
    const qsizetype count = style.items.size();
    return {{QStringLiteral("items"), QString::number(count)},
            {QStringLiteral("first"), style.items.isEmpty() ? textWord(std::nullopt) : style.items.first().text},
            {QStringLiteral("separators"), QString::number(std::max<qsizetype>(0, count - 1))},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("reads"), style.accessibilityLabel.isEmpty() ? textWord(std::nullopt) : style.accessibilityLabel}};
}

const QList<VornBlockState>& marqueeStates()
{
    // The last state passes a list that is not empty but resolves to nothing, so it reaches the
    // placard through trimming rather than through an empty input.
    static const QList<VornBlockState> states{
        marqueeState(QStringLiteral("two items"), marqueeItems()),
        marqueeState(QStringLiteral("blank items are dropped"), marqueeRaggedItems()),
        marqueeState(QStringLiteral("one item"), {QStringLiteral("Open late")}),
        marqueeState(QStringLiteral("only blanks — the placard arm"), {QString(), QStringLiteral("  ")}),
    };
    return states;
}

const QList<VornBlockProp>& marqueeProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("items"), QStringLiteral("[String]"), P::body(QStringLiteral("- item")),
         QStringLiteral("one per body line, in authored order — the leading `- ` optional. A blank item is dropped (as in `parse_marquee`) "
                        "and the rest are trimmed; no items is the placard")},
    };
    return props;
}

const QList<VornBlockMetric>& marqueeMetrics()
{
    const QString pt = QStringLiteral("pt");
    // Read from the constants the row and band lay out with, so a changed metric shows here
    // without a second edit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("paddingVertical"), MarqueeM::paddingVertical, pt},
        {QStringLiteral("paddingHorizontal"), MarqueeM::paddingHorizontal, pt},
        {QStringLiteral("itemSpacing"), MarqueeM::itemSpacing, pt},
        {QStringLiteral("hairline"), MarqueeM::hairline, pt},
    };
    return metrics;
}

// The key must match the name given to the toggle in marqueeKnobs(); the view and the snippet both
// go through this function, so they switch together.
MarqueeKnobProps marqueeKnobProps(const VornBlockKnobValues& values) { return {values.isOn(QStringLiteral("items"))}; }

QString marqueeKnobCode(const VornBlockKnobValues& values)
{
    return marqueeCode(marqueeKnobProps(values).hasItems ? marqueeItems() : QStringList());
}

const VornBlockKnobs& marqueeKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("items"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornMarquee({marqueeKnobProps(values).hasItems ? marqueeItems() : QStringList()}, parent);
        },
        marqueeKnobCode,
    };
    return knobs;
}

// The fields are positional and must follow the order VornBlockEntry expects. The block source
// text repeats the two strings of marqueeItems() by hand, so a change to that sample has to be
// made here as well for the source to match the code snippet.
const VornBlockEntry& marquee()
{
    static const VornBlockEntry entry{
        QStringLiteral("marquee"),
        QStringLiteral("VornMarquee"),
        QStringLiteral("MarqueeBlockView"),
        QStringLiteral("VornMarqueeStyle"),
        QStringLiteral("Blocks/Marquee"),
        VornBlockTier::site,
        QStringLiteral("The ticker band — a site's short items in one static uppercase row, accent separators and a hairline above and "
                       "below; it never animates, a long row scrolls by hand."),
        VornMarqueeStyle::glyph,
        marqueeExamples(),
        marqueeStates(),
        marqueeProps(),
        marqueeMetrics(),
        marqueeCode(marqueeItems()),
        QStringLiteral("::marquee\n- Fresh daily\n- Open late\n::"),
        marqueeKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
