/*
 * Supplies the gallery's data for the page frame. pageChildren() provides the sample blocks,
 * pageView() wraps them with props into a builder, and pageCode() writes the matching call as
 * text. Examples and knobs use both with the same props and count, so preview and quoted code
 * agree; states pair the view with values taken from a resolved VornPageStyle. page() gathers
 * everything into one entry.
 */
#include "VornDocKit/Blocks/Page/VornPageCatalog.h"

#include "VornDocKit/Blocks/Callout/VornCallout.h"
#include "VornDocKit/Blocks/Summary/VornSummary.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

const QString pageHome = QStringLiteral("Home");

// An absent title or layout is left out of the call instead of being written as an empty argument.
QString pageCode(const VornPage::Props& props, int count)
{
    QList<CodeArgument> arguments{{QStringLiteral("route"), codeString(props.route)}};
    if (props.title) arguments << CodeArgument{QStringLiteral("title"), codeString(*props.title)};
    if (props.layout) arguments << CodeArgument{QStringLiteral("layout"), codeString(*props.layout)};
    // chopped(1) removes the last character of the codeCall() text, which has to be its closing
    // parenthesis, so that the children argument can follow. The final "))" then closes
    // pageChildren and the VornPage call.
    return codeCall(QStringLiteral("VornPage"), arguments).chopped(1) + QStringLiteral(", VornBlockCatalog::pageChildren(") +
           QString::number(count) + QStringLiteral("))");
}

// Props and count are captured by value, so the builder can outlive this call. It makes new
// children each time it runs, so two previews never share a widget.
VornBlockViewBuilder pageView(VornPage::Props props, int count)
{
    return [props, count](QWidget* parent) -> QWidget* { return new VornPage(props, pageChildren(count), parent); };
}

VornBlockState pageState(QString name, VornPage::Props props, int count)
{
    // The count goes through pageChildren(), so the values describe the children actually built: a
    // count of 9 would be reported as 4.
    const VornPageStyle style = VornPageStyle::resolve(props.layout, static_cast<int>(pageChildren(count).size()));
    // The style is already resolved here, so props can be moved into the view.
    return {std::move(name), pageStateValues(style), pageView(std::move(props), count)};
}

} // namespace

std::vector<std::function<QWidget*(QWidget*)>> pageChildren(int count)
{
    using K = VornCalloutStyle::Kind;
    const auto callout = [](K kind, QString title, QString text) {
        // The builder runs after this helper has returned, hence the captures by value.
        return [kind, title, text](QWidget* parent) -> QWidget* { return new VornCallout({kind, title, text}, parent); };
    };
    std::vector<std::function<QWidget*(QWidget*)>> all{
        [](QWidget* parent) -> QWidget* {
            return new VornSummary({QStringLiteral("One source, every target — the page frame arranges what the route carries.")}, parent);
        },
        callout(K::tip, QStringLiteral("Fast"), QStringLiteral("The renderer resolves the style pack once.")),
        callout(K::note, QStringLiteral("Themed"), QStringLiteral("The same blocks draw natively.")),
        callout(K::info, QStringLiteral("Typed"), QStringLiteral("Every block a validated record.")),
    };
    // Clamping comes before the cast, which would turn -1 into a huge size. It also keeps resize()
    // from growing the vector with empty functions, which throw when called. So -1 gives no
    // children and 9 gives four.
    all.resize(static_cast<std::size_t>(std::clamp(count, 0, 4)));
    return all;
}

const QList<VornBlockExample>& pageExamples()
{
    const auto example = [](QString title, const VornPage::Props& props, int count) -> VornBlockExample {
        return {std::move(title), pageExampleWidth, pageCode(props, count), pageView(props, count)};
    };
    // With three children the hero example puts the summary card on top and two callouts in the
    // column below; four children under split make two halves of two.
    static const QList<VornBlockExample> examples{
        example(QStringLiteral("The home route (the corpus)"), {QStringLiteral("/"), pageHome, std::nullopt}, 3),
        example(QStringLiteral("layout=cards"), {QStringLiteral("/pricing"), QStringLiteral("Pricing"), QStringLiteral("cards")}, 4),
        example(QStringLiteral("layout=hero (the first child leads)"), {QStringLiteral("/"), pageHome, QStringLiteral("hero")}, 3),
        example(QStringLiteral("layout=split"), {QStringLiteral("/menu"), QStringLiteral("Menu"), QStringLiteral("split")}, 4),
    };
    return examples;
}

// Flattens a resolved style into name and text pairs. Split with four children gives layout
// "split", childCount "4" and arrangement "columns(2, 2)".
QList<VornBlockState::Value> pageStateValues(const VornPageStyle& style)
{
    return {{QStringLiteral("layout"), VornPageStyle::rawValue(style.layout)},
            {QStringLiteral("childCount"), QString::number(style.childCount)},
            {QStringLiteral("leadsWithBanner"), flagWord(style.leadsWithBanner)},
            {QStringLiteral("arrangement"), style.arrangement().descriptor()},
            {QStringLiteral("drawsTitle"), flagWord(style.drawsTitle())}};
}

const QList<VornBlockState>& pageStates()
{
    const QString root = QStringLiteral("/");
    // The carousel state shows the fallback: its values read layout "default" and arrangement
    // "column", just like an absent word. The last state covers a page without children, where the
    // arrangement is still built but holds nothing.
    static const QList<VornBlockState> states{
        pageState(QStringLiteral("default"), {root, pageHome, std::nullopt}, 3),
        pageState(QStringLiteral("hero"), {root, std::nullopt, QStringLiteral("hero")}, 3),
        pageState(QStringLiteral("cards"), {root, std::nullopt, QStringLiteral("cards")}, 4),
        pageState(QStringLiteral("split"), {root, std::nullopt, QStringLiteral("split")}, 4),
        pageState(QStringLiteral("unknown layout degrades"), {root, std::nullopt, QStringLiteral("carousel")}, 3),
        pageState(QStringLiteral("empty route"), {QStringLiteral("/empty"), std::nullopt, std::nullopt}, 0),
    };
    return states;
}

const QList<VornBlockProp>& pageProps()
{
    using P = VornBlockProp::Provenance;
    // These texts restate behaviour that lives elsewhere, so a change to the layout words in
    // VornPageStyle or to the constructor's parameters has to be carried over here by hand.
    static const QList<VornBlockProp> props{
        {QStringLiteral("route"), QStringLiteral("QString"), P::attribute(QStringLiteral("route")),
         QStringLiteral("the route this page answers; carried, not drawn")},
        {QStringLiteral("title"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("title")),
         QStringLiteral("the route's label — the host's header draws it, not the frame (one page is visible at a time in the "
                        "preview pane)")},
        {QStringLiteral("layout"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("layout")),
         QStringLiteral("default · hero · cards · split; unknown degrades to default (lint L041). The spec's `sidebar=` "
                        "reaches no prop: NativeBlock.page carries no sidebar field")},
        {QStringLiteral("children"), QStringLiteral("std::vector<std::function<QWidget*(QWidget*)>>"),
         P::body(QStringLiteral("the page's blocks")),
         QStringLiteral("already drawn — the adapter dispatches each child through the block dispatcher, so the frame never "
                        "sees a NativeBlock")},
    };
    return props;
}

const QList<VornBlockMetric>& pageMetrics()
{
    namespace M = VornPageMetrics;
    const QString pt = QStringLiteral("pt");
    // The numbers are read from the constants the layout code itself uses, so a changed value
    // shows up here without an edit; a new constant needs its own row.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("cardsMinimum"), M::cardsMinimum, pt},
        {QStringLiteral("cardsSpacing"), M::cardsSpacing, pt},
        {QStringLiteral("splitSpacing"), M::splitSpacing, pt},
    };
    return metrics;
}

PageKnobProps pageKnobProps(const VornBlockKnobValues& values)
{
    PageKnobProps props;
    const QString layout = values.pick(QStringLiteral("layout"));
    // The word "default" becomes an absent layout, so the generated code omits the argument; the
    // resolved style is the same either way.
    if (layout != u"default") props.layout = layout;
    bool ok = false;
    // A leading sign reads; anything else that is not a number keeps the three.
    const int count = values.pick(QStringLiteral("children")).toInt(&ok, 10);
    // toInt() returns 0 on failure, so ok has to tell a real 0 from unreadable text. The number is
    // not limited here: 9 would stay 9 in the code, while pageChildren() builds four.
    props.childCount = ok ? count : 3;
    return props;
}

QString pageKnobCode(const VornBlockKnobValues& values)
{
    // Reads the values through the same function as the preview, so both apply the same defaults.
    const PageKnobProps props = pageKnobProps(values);
    return pageCode({QStringLiteral("/"), pageHome, props.layout}, props.childCount);
}

const VornBlockKnobs& pageKnobs()
{
    // The lambda runs once, when the static is initialised, because the layout options have to be
    // collected in a loop first.
    static const VornBlockKnobs knobs = [] {
        QStringList layouts;
        // Taking the options from allLayouts keeps the knob in step with the words layoutFrom()
        // accepts.
        for (const VornPageStyle::Layout layout : VornPageStyle::allLayouts) layouts << VornPageStyle::rawValue(layout);
        return VornBlockKnobs{
            {VornBlockKnob::pick(QStringLiteral("layout"), layouts, QStringLiteral("default")),
             VornBlockKnob::pick(QStringLiteral("children"), {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")},
                                 QStringLiteral("3"))},
            [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
                const PageKnobProps props = pageKnobProps(values);
                // pageView() only returns a builder; the trailing call runs it at once with the
                // given parent.
                return pageView({QStringLiteral("/"), pageHome, props.layout}, props.childCount)(parent);
            },
            pageKnobCode,
        };
    }();
    return knobs;
}

const VornBlockEntry& page()
{
    // The first call also triggers building the lists taken from the functions above. The values
    // are positional and several neighbours are plain strings, so swapping two of them would still
    // compile; keep them in the order of the members of VornBlockEntry.
    static const VornBlockEntry entry{
        QStringLiteral("page"),
        QStringLiteral("VornPage"),
        QStringLiteral("PageBlockView"),
        QStringLiteral("VornPageStyle"),
        QStringLiteral("Blocks/Page"),
        VornBlockTier::site,
        QStringLiteral("The page frame — one route of a multipage site: its children arranged by the authored layout (one "
                       "column, a banner over a column, a card grid, or two columns); the body the ::page VornDoc block "
                       "renders through."),
        QStringLiteral("file-text"),
        pageExamples(),
        pageStates(),
        pageProps(),
        pageMetrics(),
        pageCode({QStringLiteral("/"), pageHome, std::nullopt}, 3),
        QStringLiteral("::page[route=/ title=\"Home\"]\n\n::summary\nOne source, every target.\n::\n\n::"),
        pageKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
