/*
 * Supplies the gallery's data for the accordion: sample items, code snippets as text, builders for
 * live views, and the style values listed beside them. Private helpers turn an item list into a
 * snippet, a builder or a state, and the accessors that return references keep their results in
 * function-local statics, built on the first call. `faq()` gathers the other tables, so its first
 * call builds them too. A knob pick runs through two parallel functions, one giving the items to
 * show and one the code to print, and the two have to agree branch by branch.
 */
#include "VornDocKit/Blocks/Faq/VornFaqCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace FaqM = VornFaqMetrics;

// Private to this page, so its example spells the item out through `itemCode`, where the shared
// lists are written by name.
const VornFaqItem& markdownAnswerItem()
{
    static const VornFaqItem item{QStringLiteral("Where do blocks live?"), QStringLiteral("In **VornDocKit**, one folder each.")};
    return item;
}

// `items` is already code text, a member name or a written list, and goes in unquoted; only an
// item's question and answer pass through `codeString`.
QString itemsCode(const QString& items) { return codeCall(QStringLiteral("VornFaq"), {{QStringLiteral("items"), items}}); }

QString itemCode(const VornFaqItem& item)
{
    return codeCall(QStringLiteral("VornFaqItem"), {{QStringLiteral("question"), codeString(item.question)}, {QStringLiteral("answer"), codeString(item.answer)}});
}

// The builder owns its list. The lambda is not mutable, so `{items}` copies the list instead of
// emptying it, and the builder can be run again for another view.
VornBlockViewBuilder faqView(QList<VornFaqItem> items)
{
    return [items = std::move(items)](QWidget* parent) -> QWidget* { return new VornFaq({items}, parent); };
}

// The code and the items arrive separately and are not compared here, so the caller has to pass a
// snippet that spells the same items.
VornBlockExample faqExample(QString title, QString code, QList<VornFaqItem> items)
{
    return {std::move(title), faqExampleWidth, std::move(code), faqView(std::move(items))};
}

VornBlockState faqState(QString name, const VornFaqStyle& style, VornBlockViewBuilder view)
{
    return {std::move(name), faqStateValues(style), std::move(view)};
}

VornBlockState faqState(QString name, QList<VornFaqItem> items)
{
    // Resolved before the list is moved into the builder on the next line, as the size of a
    // moved-from list can't be relied on.
    const VornFaqStyle style = VornFaqStyle::resolve(items.size());
    return faqState(std::move(name), style, faqView(std::move(items)));
}

} // namespace

// `faq()` repeats these two questions as markup and the "1" pick takes the first of them, so an
// edit here must keep at least one item and be carried over to that markup.
const QList<VornFaqItem>& corpusFaqItems()
{
    static const QList<VornFaqItem> items{{QStringLiteral("Is it fast?"), QStringLiteral("Yes.")},
                                          {QStringLiteral("Is it themed?"), QStringLiteral("Via style packs.")}};
    return items;
}

const QList<VornFaqItem>& kitFaqItems()
{
    static const QList<VornFaqItem> items{
        {QStringLiteral("Does this work offline?"), QStringLiteral("Yes — parsing runs locally, through the parser's binding layer.")},
        {QStringLiteral("What about Android?"), QStringLiteral("Android parity is a follow-up plan.")},
        {QStringLiteral("Can I edit blocks inline?"), QStringLiteral("Not yet — v1 is read-only render.")},
    };
    return items;
}

const QList<VornBlockExample>& faqExamples()
{
    static const QList<VornBlockExample> examples{
        faqExample(QStringLiteral("Two questions (the corpus)"), itemsCode(codeMember(QStringLiteral("corpusFaqItems"))), corpusFaqItems()),
        faqExample(QStringLiteral("Three questions"), itemsCode(codeMember(QStringLiteral("kitFaqItems"))), kitFaqItems()),
        faqExample(QStringLiteral("An answer with inline markdown"), itemsCode(codeList({itemCode(markdownAnswerItem())})), {markdownAnswerItem()}),
    };
    return examples;
}

// The last row is `count - 1`. Two rows give a rule after 0 and none after 1; one row asks about 0
// both times and gets none; no rows ask about -1, which `showsRule` turns down.
QList<VornBlockState::Value> faqStateValues(const VornFaqStyle& style)
{
    return {{QStringLiteral("count"), QString::number(style.count)},
            {QStringLiteral("showsCard"), flagWord(style.showsCard)},
            {QStringLiteral("showsRule(after: 0)"), flagWord(style.showsRule(0))},
            {QStringLiteral("showsRule(after: last)"), flagWord(style.showsRule(style.count - 1))}};
}

const QList<VornBlockState>& faqStates()
{
    static const QList<VornBlockState> states{
        faqState(QStringLiteral("two rows"), corpusFaqItems()),
        faqState(QStringLiteral("three rows"), kitFaqItems()),
        faqState(QStringLiteral("one row, no rule"), {corpusFaqItems().first()}),
        faqState(QStringLiteral("nothing authored"), {}),
    };
    return states;
}

const QList<VornBlockProp>& faqProps()
{
    static const QList<VornBlockProp> props{
        {QStringLiteral("items"), QStringLiteral("[VornFaqItem]"), VornBlockProp::Provenance::body(QStringLiteral("### Question")),
         QStringLiteral("`parse_faq` opens an item on a `### ` (or `## `) line and takes the lines under it as the answer; `[blocks.faq]` has "
                        "no attributes and NativeFaqItem has no other field, so the adapter drops nothing")},
    };
    return props;
}

// The numbers are read from the metrics constants, so the table follows a change there. The
// indicator's two measures are not listed.
const QList<VornBlockMetric>& faqMetrics()
{
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("paddingHorizontal"), FaqM::paddingHorizontal, pt},
        {QStringLiteral("cornerRadius"), FaqM::cornerRadius, pt},
        {QStringLiteral("questionPaddingVertical"), FaqM::questionPaddingVertical, pt},
        {QStringLiteral("answerPaddingTop"), FaqM::answerPaddingTop, pt},
        {QStringLiteral("answerPaddingBottom"), FaqM::answerPaddingBottom, pt},
    };
    return metrics;
}

// "2" has no branch of its own: it and any unknown pick fall through to the two-item list.
QList<VornFaqItem> faqKnobItems(const VornBlockKnobValues& values)
{
    const QString pick = values.pick(QStringLiteral("items"));
    if (pick == u"3") return kitFaqItems();
    if (pick == u"1") return {corpusFaqItems().first()};
    if (pick == u"0") return {};
    return corpusFaqItems();
}

// Mirrors `faqKnobItems`: a new pick needs a branch in both, or the printed code and the view
// beside it would differ.
QString faqKnobCode(const VornBlockKnobValues& values)
{
    const QString pick = values.pick(QStringLiteral("items"));
    if (pick == u"3") return itemsCode(codeMember(QStringLiteral("kitFaqItems")));
    // The indexed item is wrapped in a list because `items` takes a list even for one row; the "0"
    // pick below leaves the argument out altogether.
    if (pick == u"1") return itemsCode(codeList({codeMember(QStringLiteral("corpusFaqItems")) + QStringLiteral("[0]")}));
    if (pick == u"0") return codeCall(QStringLiteral("VornFaq"), {});
    return itemsCode(codeMember(QStringLiteral("corpusFaqItems")));
}

// The knob's name and its options are matched as plain strings in `faqKnobItems` and
// `faqKnobCode`, so a renamed one falls back to two items without an error.
const VornBlockKnobs& faqKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("items"), {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("0")},
                             QStringLiteral("2"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornFaq({faqKnobItems(values)}, parent); },
        faqKnobCode,
    };
    return knobs;
}

// The values are matched by position, and the leading ones are all strings, so two of them swapped
// would still compile. The snippet is the first example's code, which needs that list to be
// non-empty and its first example to stay the representative one.
const VornBlockEntry& faq()
{
    static const VornBlockEntry entry{
        QStringLiteral("faq"),
        QStringLiteral("VornFaq"),
        QStringLiteral("FaqBlockView"),
        QStringLiteral("VornFaqStyle"),
        QStringLiteral("Blocks/Faq"),
        VornBlockTier::site,
        QStringLiteral("The accordion — a card of question rows, each opening onto its answer, with a rule between rows and never after the last."),
        QStringLiteral("info"),
        faqExamples(),
        faqStates(),
        faqProps(),
        faqMetrics(),
        faqExamples().first().code,
        QStringLiteral("::faq\n### Is it fast?\nYes.\n\n### Is it themed?\nVia style packs.\n::"),
        faqKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
