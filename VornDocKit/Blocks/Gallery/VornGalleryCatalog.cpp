/*
 * Builds the gallery's catalog entry: live examples, named states, prop and metric tables, knobs,
 * and the C++ text shown beside them. A GallerySample is the common source: galleryCode turns it
 * into text and galleryView into a builder of real VornGallery widgets, while states pair such a
 * builder with values from VornGalleryStyle::resolve. The knob functions take the same road from
 * the picked values. Each public list is a function-local static built on its first call, and
 * gallery() pulls them all together, so none of them may call gallery() back while it is being
 * built.
 */
#include "VornDocKit/Blocks/Gallery/VornGalleryCatalog.h"

#include "VornDocKit/Blocks/Features/VornFeaturesCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Renderer/MeasuredSizeClass.h"

namespace VornDocKit::VornBlockCatalog {

// Source text to print, not code that runs: renaming corpusGalleryItems() or changing the pair's
// size means editing these strings by hand. They are set up with this translation unit's globals,
// while the lists below copy them on first use, so the lists must not be asked for from another
// unit's static initialiser.
const QString corpusGalleryItemsCode = QStringLiteral("VornBlockCatalog::corpusGalleryItems()");
const QString corpusGalleryPairCode = QStringLiteral("VornBlockCatalog::corpusGalleryItems().first(2)");

namespace {

namespace GalleryM = VornGalleryMetrics;

// One gallery described for both outputs. The initialisers below are positional, so a new field
// belongs at the end, or each brace list has to be revisited.
struct GallerySample {
    QList<VornGalleryItem> items;
    // The expression that stands for `items` in printed code. Nothing ties the two together;
    // whoever fills a sample must make them name the same pictures. Only galleryCode reads it.
    QString itemsCode;
    VornPerClassColumns columns;
    std::optional<QString> initialFilter;
    // True gives the widget a callback that does nothing, which is still enough to keep its own
    // lightbox from opening.
    bool takesOpen = false;
    // Empty means that neither the text nor the widget gets a setVornDocSizeClass call.
    std::optional<VornDocSizeClass> sizeClass;
};

// The leading newline and indent make this a second statement under the constructor call, and it
// refers to the widget as `view`. The token is pasted straight after `VornDocSizeClass::`, so the
// printed line names an enumerator only as long as tokens are spelled like the enumerators.
QString sizeClassLine(VornDocSizeClass sizeClass)
{
    return QStringLiteral("\n    setVornDocSizeClass(view, VornDocSizeClass::") + SizeClass::token(sizeClass) + QStringLiteral(");");
}

// Items and columns are always printed; the filter and the callback only when the sample has them,
// so a plain sample stays a two-argument call. Keep the conditions in step with galleryView, which
// reads the same fields to build the widget.
QString galleryCode(const GallerySample& sample)
{
    QList<CodeArgument> arguments{{QStringLiteral("items"), sample.itemsCode},
                                  {QStringLiteral("columns"), perClassColumnsCode(sample.columns)}};
    if (sample.initialFilter) arguments << CodeArgument{QStringLiteral("initialFilter"), codeString(*sample.initialFilter)};
    if (sample.takesOpen) arguments << CodeArgument{QStringLiteral("onOpen"), codeIgnoringCallback()};
    QString code = codeCall(QStringLiteral("VornGallery"), arguments);
    if (sample.sizeClass) code += sizeClassLine(*sample.sizeClass);
    return code;
}

VornBlockViewBuilder galleryView(const GallerySample& sample)
{
    // The sample is captured by value because callers pass temporaries that are gone long before
    // the builder runs. Each run copies from the capture, so one builder can make several
    // independent widgets.
    return [sample](QWidget* parent) -> QWidget* {
        std::function<void(int)> onOpen;
        // Left empty, the std::function tells the gallery to open its own lightbox; the no-op
        // lambda makes it non-empty and so takes the tap.
        if (sample.takesOpen) onOpen = [](int) {};
        auto* view = new VornGallery({sample.items, sample.columns, sample.initialFilter, std::move(onOpen)}, parent);
        if (sample.sizeClass) setVornDocSizeClass(view, *sample.sizeClass);
        return view;
    };
}

// Text and widget come from the same sample, so columns, filter, callback and size class cannot
// differ between what is shown and what is printed.
VornBlockExample galleryExample(QString title, const GallerySample& sample)
{
    return {std::move(title), galleryExampleWidth, galleryCode(sample), galleryView(sample)};
}

// Must stay the same expression as corpusGalleryPairCode. first(2) requires at least two pictures
// in the corpus.
QList<VornGalleryItem> corpusPair() { return corpusGalleryItems().first(2); }

// Works on its own copy: the list is taken by value and detaches when written to, so the shared
// corpus keeps its categories.
QList<VornGalleryItem> withoutCategories(QList<VornGalleryItem> items)
{
    for (VornGalleryItem& item : items) item.category.reset();
    return items;
}

} // namespace

const QList<VornGalleryItem>& corpusGalleryItems()
{
    // Field order is source, caption, alt, category. Two pictures share "ui" and one has "field",
    // so the set shows both a repeated category and a filter that leaves a single picture. The
    // example titles count on three images and two categories.
    static const QList<VornGalleryItem> items{
        {QStringLiteral("/img/a.png"), QStringLiteral("First"), QStringLiteral("A"), QStringLiteral("ui")},
        {QStringLiteral("/img/b.png"), QStringLiteral("Second"), QStringLiteral("B"), QStringLiteral("ui")},
        {QStringLiteral("/img/c.png"), QStringLiteral("Third"), QStringLiteral("C"), QStringLiteral("field")},
    };
    return items;
}

const QList<VornBlockExample>& galleryExamples()
{
    // The first example has a second job: gallery() uses its code as the entry's own snippet. Keep
    // the list non-empty, and expect that snippet to change if the order does.
    static const QList<VornBlockExample> examples{
        galleryExample(QStringLiteral("Two columns (the corpus)"), {corpusPair(), corpusGalleryPairCode, VornPerClassColumns(2)}),
        galleryExample(QStringLiteral("Category chips (three images, two categories)"),
                       {corpusGalleryItems(), corpusGalleryItemsCode, VornPerClassColumns(3)}),
        galleryExample(QStringLiteral("One per class (\"1 2 3\") at mobile"),
                       {corpusGalleryItems(), corpusGalleryItemsCode, VornPerClassColumns(1, 2, 3), std::nullopt, false,
                        VornDocSizeClass::mobile}),
        galleryExample(QStringLiteral("A host takes the tap"),
                       {corpusPair(), corpusGalleryPairCode, VornPerClassColumns(2), std::nullopt, true}),
    };
    return examples;
}

// Flattens a resolved style into words. Without an active filter the word is "All", the same as
// for a category spelled that way; indices 0, 1 and 2 become "0, 1, 2", and no indices give an
// empty text.
QList<VornBlockState::Value> galleryStateValues(const VornGalleryStyle& style)
{
    QStringList visible;
    for (const int index : style.visibleIndices) visible << QString::number(index);
    return {{QStringLiteral("columns"), QString::number(style.columns)},
            {QStringLiteral("categories"), listWord(style.categories)},
            {QStringLiteral("showsFilters"), flagWord(style.showsFilters)},
            {QStringLiteral("activeFilter"), style.activeFilter.value_or(QStringLiteral("All"))},
            {QStringLiteral("visibleIndices"), visible.join(QStringLiteral(", "))}};
}

const QList<VornBlockState>& galleryStates()
{
    // The values come from the first arguments and the widget from `view`, two separate
    // descriptions of one state. A change to items, columns or filter has to be made in both, as
    // the "field" state does by passing its word twice.
    const auto state = [](QString name, const QList<VornGalleryItem>& items, VornPerClassColumns listed, VornDocSizeClass sizeClass,
                          std::optional<QString> filter, const GallerySample& view) {
        return VornBlockState{std::move(name), galleryStateValues(VornGalleryStyle::resolve(items, listed, sizeClass, filter)),
                              galleryView(view)};
    };
    // Neither alt nor category is set, which leaves resolve no category to build chips from. The
    // state using it can omit the items' code text because states call only galleryView.
    const QList<VornGalleryItem> single{{QStringLiteral("/img/a.png"), QStringLiteral("First"), std::nullopt, std::nullopt}};
    static const QList<VornBlockState> states{
        state(QStringLiteral("three images, no filter"), corpusGalleryItems(), VornPerClassColumns(3), VornDocSizeClass::desktop,
              std::nullopt, {corpusGalleryItems(), corpusGalleryItemsCode, VornPerClassColumns(3)}),
        state(QStringLiteral("the \"field\" chip"), corpusGalleryItems(), VornPerClassColumns(3), VornDocSizeClass::desktop,
              QStringLiteral("field"), {corpusGalleryItems(), corpusGalleryItemsCode, VornPerClassColumns(3), QStringLiteral("field")}),
        // Its view draws two columns while its values are resolved with three.
        state(QStringLiteral("no categories, no chips"), single, VornPerClassColumns(3), VornDocSizeClass::desktop, std::nullopt,
              {single, QString(), VornPerClassColumns(2)}),
        state(QStringLiteral("at mobile, one column"), corpusGalleryItems(), VornPerClassColumns(1, 2, 3), VornDocSizeClass::mobile,
              std::nullopt, {corpusGalleryItems(), corpusGalleryItemsCode, VornPerClassColumns(1, 2, 3), std::nullopt, false,
                             VornDocSizeClass::mobile}),
    };
    return states;
}

// One row for each field of VornGallery::Props, in the same order. The names and types are plain
// strings, so a changed field has to be carried over here by hand.
const QList<VornBlockProp>& galleryProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("items"), QStringLiteral("QList<VornGalleryItem>"),
         P::body(QStringLiteral("one `- src=… alt=… caption=…` line an image")),
         QStringLiteral("`category=` on an item builds the chips (the web's rule: collect, sort, dedup); an item's `alt` is its "
                        "spoken label, its `caption` the two-line word under the cell and the lightbox's title")},
        {QStringLiteral("columns"), QStringLiteral("VornPerClassColumns"), P::attribute(QStringLiteral("columns")),
         QStringLiteral("the per-class triple (schema v5; `columns=\"1 2 3\"`), clamped 1…4 — the spec spells it `columns` here "
                        "and `cols` on `::features`")},
        {QStringLiteral("initialFilter"), QStringLiteral("std::optional<QString>"), P::wiring(),
         QStringLiteral("the chip a caller starts on; a document always starts on \"All\", and a word no item names is ignored "
                        "rather than showing an empty grid")},
        {QStringLiteral("onOpen"), QStringLiteral("std::function<void(int)>"), P::wiring(),
         QStringLiteral("a host that wants the tap; with none the component opens its own lightbox. The index is into the "
                        "AUTHORED items, never the filtered position")},
    };
    return props;
}

// Numbers are read from the metrics namespace and follow it on their own; names and units are
// typed here, and a new metric appears only once it is given a row.
const QList<VornBlockMetric>& galleryMetrics()
{
    const QString pt = QStringLiteral("pt"), alpha = QStringLiteral("alpha");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("cellSpacing"), GalleryM::cellSpacing, pt},
        {QStringLiteral("captionSpacing"), GalleryM::captionSpacing, pt},
        {QStringLiteral("cellCornerRadius"), GalleryM::cellCornerRadius, pt},
        {QStringLiteral("captionLineLimit"), GalleryM::captionLineLimit, QStringLiteral("lines")},
        {QStringLiteral("cellPointSize"), GalleryM::cellPointSize, pt},
        {QStringLiteral("minColumns"), GalleryM::minColumns, QStringLiteral("cols")},
        {QStringLiteral("maxColumns"), GalleryM::maxColumns, QStringLiteral("cols")},
        {QStringLiteral("filterSpacing"), GalleryM::filterSpacing, pt},
        {QStringLiteral("filterRowPaddingBottom"), GalleryM::filterRowPaddingBottom, pt},
        {QStringLiteral("chipPaddingHorizontal"), GalleryM::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), GalleryM::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), GalleryM::chipCornerRadius, pt},
        {QStringLiteral("lightboxMinWidth"), GalleryM::lightboxMinWidth, pt},
        {QStringLiteral("lightboxMinHeight"), GalleryM::lightboxMinHeight, pt},
        {QStringLiteral("lightboxCloseSide"), GalleryM::lightboxCloseSide, pt},
        {QStringLiteral("lightboxChevronSide"), GalleryM::lightboxChevronSide, pt},
        {QStringLiteral("lightboxChevronInset"), GalleryM::lightboxChevronInset, pt},
        {QStringLiteral("lightboxBarPaddingHorizontal"), GalleryM::lightboxBarPaddingHorizontal, pt},
        {QStringLiteral("lightboxBarPaddingTop"), GalleryM::lightboxBarPaddingTop, pt},
        {QStringLiteral("lightboxBarPaddingBottom"), GalleryM::lightboxBarPaddingBottom, pt},
        {QStringLiteral("lightboxCaptionSpacing"), GalleryM::lightboxCaptionSpacing, pt},
        {QStringLiteral("lightboxCaptionPaddingHorizontal"), GalleryM::lightboxCaptionPaddingHorizontal, pt},
        {QStringLiteral("lightboxCaptionPaddingVertical"), GalleryM::lightboxCaptionPaddingVertical, pt},
        {QStringLiteral("lightboxChromeAlpha"), GalleryM::lightboxChromeAlpha, alpha},
        {QStringLiteral("lightboxScrimAlpha"), GalleryM::lightboxScrimAlpha, alpha},
        {QStringLiteral("lightboxScrubberHeight"), GalleryM::lightboxScrubberHeight, pt},
        {QStringLiteral("lightboxCounterInkAlpha"), GalleryM::lightboxCounterInkAlpha, alpha},
        {QStringLiteral("lightboxCaptionInkAlpha"), GalleryM::lightboxCaptionInkAlpha, alpha},
        {QStringLiteral("lightboxNavigateSeconds"), GalleryM::lightboxNavigateSeconds, QStringLiteral("s")},
    };
    return metrics;
}

// The one reading of the knobs, shared by the live widget and the printed code so that both show
// the same pick. "2" gives two columns and "abc" three, but a readable number outside the offered
// choices, such as 7, is passed on as it is. The size class is trimmed and lower-cased first, so "
// Tablet " is looked up as "tablet"; an unknown word becomes mobile.
GalleryKnobProps galleryKnobProps(const VornBlockKnobValues& values)
{
    GalleryKnobProps props;
    bool read = false;
    // A whole number with an optional sign; a missing or unreadable pick is three.
    const int count = values.pick(QStringLiteral("columns")).toInt(&read);
    props.columns = VornPerClassColumns(read ? count : 3);
    props.items = values.isOn(QStringLiteral("categories")) ? corpusGalleryItems() : withoutCategories(corpusGalleryItems());
    props.sizeClass = SizeClass::fromRaw(values.pick(QStringLiteral("size class")).trimmed().toLower()).value_or(VornDocSizeClass::mobile);
    return props;
}

// With categories on, the corpus call says it all. With them off, the helper that strips them is
// private to this source, so the pictures are written out one by one with the category left out.
QString galleryKnobItemsCode(const VornBlockKnobValues& values)
{
    if (values.isOn(QStringLiteral("categories"))) return corpusGalleryItemsCode;
    QStringList written;
    for (const VornGalleryItem& item : corpusGalleryItems())
        written << codeCall(QStringLiteral("VornGalleryItem"), {{QStringLiteral("src"), codeString(item.src)},
                                                                {QStringLiteral("caption"), codeString(item.caption.value_or(QString()))},
                                                                {QStringLiteral("alt"), codeString(item.alt.value_or(QString()))}});
    return QStringLiteral("QList<VornGalleryItem>") + codeList(written);
}

QString galleryKnobCode(const VornBlockKnobValues& values)
{
    const GalleryKnobProps props = galleryKnobProps(values);
    GallerySample sample{props.items, galleryKnobItemsCode(values), props.columns};
    // Desktop, the knob's default, adds no size class line to the text; mobile and tablet do. The
    // live widget below is given its class in all three cases.
    if (props.sizeClass != VornDocSizeClass::desktop) sample.sizeClass = props.sizeClass;
    return galleryCode(sample);
}

const VornBlockKnobs& galleryKnobs()
{
    // The knob names are lookup keys: "columns", "categories" and "size class" must match the
    // strings read in galleryKnobProps and galleryKnobItemsCode.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("columns"), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                             QStringLiteral("3")),
         VornBlockKnob::toggle(QStringLiteral("categories"), true),
         VornBlockKnob::pick(QStringLiteral("size class"), {QStringLiteral("mobile"), QStringLiteral("tablet"), QStringLiteral("desktop")},
                             QStringLiteral("desktop"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const GalleryKnobProps props = galleryKnobProps(values);
            // The empty callback leaves taps to the gallery's own lightbox, so it can be tried out
            // from the knobs.
            auto* view = new VornGallery({props.items, props.columns, std::nullopt, {}}, parent);
            setVornDocSizeClass(view, props.sizeClass);
            return view;
        },
        galleryKnobCode,
    };
    return knobs;
}

const VornBlockEntry& gallery()
{
    // The arguments are positional and many are plain strings, so two swapped ones would still
    // compile. Building the entry also builds the lists it calls for, whatever was asked for
    // before.
    static const VornBlockEntry entry{
        QStringLiteral("gallery"),
        QStringLiteral("VornGallery"),
        QStringLiteral("GalleryBlockView"),
        QStringLiteral("VornGalleryStyle"),
        QStringLiteral("Blocks/Gallery"),
        VornBlockTier::site,
        QStringLiteral("The gallery — a grid of square thumbnails with two-line captions, the author's category chips over it, "
                       "and a lightbox behind each cell."),
        QStringLiteral("image"),
        galleryExamples(),
        galleryStates(),
        galleryProps(),
        galleryMetrics(),
        galleryExamples().first().code,
        QStringLiteral("::gallery[columns=2]\n- src=/img/a.png alt=\"A\" caption=\"First\"\n- src=/img/b.png alt=\"B\"\n::"),
        galleryKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
