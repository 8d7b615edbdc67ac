/*
 * Builds the catalog entry for the list row: sample rows with the host code that draws them, the
 * style each state resolves to, the prop and metric tables, and the knobs of a live preview. Every
 * preview starts as a RowSample, and one path turns it into a VornRow widget while another writes
 * it out as source text, so the two have to read the same fields in the same way. Knob values take
 * a detour through RowKnobProps and then join those same two paths. The tables are function-local
 * statics, built on first use and returned by reference for the rest of the program. row() gathers
 * them all, so its first call builds whatever has not been asked for yet.
 */
#include "VornDocKit/Blocks/Row/VornRowCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"

#include <QApplication>

namespace VornDocKit::VornBlockCatalog {

namespace {

using Variant = VornRowStyle::Variant;

// One sample row: what it draws, and the host code that draws it.
struct RowSample {
    // The first four fields are filled by position in glyphRow, avatarRow and the braced samples
    // below, so their order is part of the contract. leadingCode and title are both strings, and
    // swapping them would still compile.
    VornRowLeading leading;
    // Source text for the leading argument, kept beside the value because a host view's factory
    // cannot be turned back into code. Nothing checks that it matches leading, so the two are
    // written together. Only rowCode reads it.
    QString leadingCode;
    QString title;
    // Absent and empty differ here: rowCode tests for presence, so a subtitle holding an empty
    // string would still be written out as an argument.
    std::optional<QString> subtitle = std::nullopt;
    bool isOpen = false;
    bool isDisabled = false;
    bool isDone = false;
    bool isAction = false;
    bool isUnread = false;
    Variant variant = Variant::standard;
    // On by default, since most samples stand for clickable rows; the spinner example turns it
    // off.
    bool hasAction = true;
    // Asks for the chevron in both outputs: rowPropsOf installs the builder and rowCode names the
    // function that supplies it.
    bool chevron = false;
};

// Takes the word once and uses it for both the mark and its code, so the two cannot drift apart.
// The flags and the variant keep their defaults, and callers set them on the returned sample.
RowSample glyphRow(const QString& word, QString title, std::optional<QString> subtitle = std::nullopt)
{
    return {VornRowLeading::glyph(word), QStringLiteral("VornRowLeading::glyph(") + codeString(word) + u')', std::move(title),
            std::move(subtitle)};
}

// The initials are the shared rowSampleInitials, not derived from the title, so a sample with
// another name still shows the same letters.
RowSample avatarRow(QString title, std::optional<QString> subtitle)
{
    return {VornRowLeading::avatar(rowSampleInitials), QStringLiteral("VornRowLeading::avatar(") + codeString(rowSampleInitials) + u')',
            std::move(title), std::move(subtitle)};
}

// Turns a sample into what VornRow takes. A flag added to RowSample has to be copied here and
// listed in rowCode as well, or the preview and its code will disagree. Indent and identifier are
// not part of a sample and stay at 0 and absent.
VornRow::Props rowPropsOf(const RowSample& sample)
{
    VornRow::Props props{sample.leading, sample.title, sample.subtitle};
    props.isOpen = sample.isOpen;
    props.isDisabled = sample.isDisabled;
    props.isDone = sample.isDone;
    props.isAction = sample.isAction;
    props.isUnread = sample.isUnread;
    props.variant = sample.variant;
    // An empty lambda still makes a non-empty std::function, so the row has an action to find
    // although a click on it does nothing. Without this line props.action tests false.
    if (sample.hasAction) props.action = [] {};
    if (sample.chevron) props.trailing = rowChevronTrailing();
    return props;
}

// Writes the call that would build the sample, leaving out whatever equals the default in
// VornRow::Props. For the "Open" example that gives leading, title, subtitle, isOpen and action,
// in this order; the four flags that are off, the standard variant and the absent trailing content
// add nothing. The arguments follow the order in which Props declares its fields.
QString rowCode(const RowSample& sample)
{
    QList<CodeArgument> arguments;
    // A kind of none is what Props starts with, so the argument can go without changing the row.
    if (sample.leading.kind != VornRowLeading::Kind::none) arguments << CodeArgument{QStringLiteral("leading"), sample.leadingCode};
    arguments << CodeArgument{QStringLiteral("title"), codeString(sample.title)};
    if (sample.subtitle) arguments << CodeArgument{QStringLiteral("subtitle"), codeString(*sample.subtitle)};
    // The names are printed as they stand, so they must be spelled like the fields of Props. The
    // order of the pairs is the order in the code.
    const std::pair<const char*, bool> flags[] = {{"isOpen", sample.isOpen},
                                                  {"isDisabled", sample.isDisabled},
                                                  {"isDone", sample.isDone},
                                                  {"isAction", sample.isAction},
                                                  {"isUnread", sample.isUnread}};
    // Only flags that are on get this far, which is why the value can be the constant true.
    for (const auto& [name, on] : flags)
        if (on) arguments << CodeArgument{QString::fromLatin1(name), codeFlag(true)};
    if (sample.variant != Variant::standard)
        arguments << CodeArgument{QStringLiteral("variant"), codeCase(QStringLiteral("VornRowStyle::Variant"), VornRowStyle::rawValue(sample.variant))};
    if (sample.hasAction) arguments << CodeArgument{QStringLiteral("action"), QStringLiteral("[] {}")};
    if (sample.chevron) arguments << CodeArgument{QStringLiteral("trailing"), codeMember(QStringLiteral("rowChevronTrailing"))};
    return codeCall(QStringLiteral("VornRow"), arguments);
}

// The sample is captured by value because the builder outlives it: the samples in rowExamples and
// rowStates are locals of an initialiser that has long returned when a preview is built. Each call
// makes a new row under the given parent.
VornBlockViewBuilder rowView(const RowSample& sample)
{
    return [sample](QWidget* parent) -> QWidget* { return new VornRow(rowPropsOf(sample), parent); };
}

// Code and view come from the same sample, so an example cannot show one row and print another.
VornBlockExample rowExample(QString title, const RowSample& sample)
{
    return {std::move(title), rowExampleWidth, rowCode(sample), rowView(sample)};
}

// Unlike an example, a state carries resolved style values in place of source text, so leadingCode
// plays no part here.
VornBlockState rowState(QString name, const RowSample& sample)
{
    // The five flags are neighbouring bools, so a swapped pair would compile and quietly list the
    // wrong values. They go in as open, disabled, done, action, unread.
    const VornRowStyle style =
        VornRowStyle::resolve(sample.variant, sample.isOpen, sample.isDisabled, sample.isDone, sample.isAction, sample.isUnread);
    return {std::move(name), rowStateValues(style), rowView(sample)};
}

// Reads the application palette on each call and keeps nothing, so the colour is the one in force
// at that moment.
QColor platformAccent() { return QApplication::palette().color(QPalette::Highlight); }

// The list look's tile: the glyph "doc" at 24 points, medium, in the platform accent.
VornRowLeading listTile()
{
    // The two uses of the accent are read at different times: the tint below when listTile runs,
    // which is once, while the state list is built, and the glyph's colour each time a cell calls
    // this factory.
    return VornRowLeading::tile(
        [](QWidget* parent) -> QWidget* {
            auto* glyph = new VornDocGlyphView(QStringLiteral("doc"), VornRowMetrics::listGlyphSize, QFont::Medium, parent);
            // Works on a copy of the palette and changes just the role the glyph uses for its
            // foreground, leaving its other colours as they were.
            QPalette palette = glyph->palette();
            palette.setColor(glyph->foregroundRole(), platformAccent());
            glyph->setPalette(palette);
            return glyph;
        },
        platformAccent());
}

} // namespace

// Returns a builder, not a widget, because a widget needs its parent and each row needs a chevron
// of its own. rowCode prints this function's name in the sample code, so renaming it means
// changing that string too.
std::function<QWidget*(QWidget*)> rowChevronTrailing()
{
    return [](QWidget* parent) -> QWidget* {
        // The ink is passed as a function of the mark, not as a finished colour, because the
        // environment is looked up from the mark itself, which does not exist until this
        // constructor runs.
        return new VornDocSymbolMark(QStringLiteral("chevron.right"), 11,
                                     [](const QWidget* mark) { return inkColor(Ink::tertiary, VornDocEnvironment::of(mark)); }, parent);
    };
}

const QList<VornBlockExample>& rowExamples()
{
    // The lambda runs once, on the first call, and lets the samples be adjusted step by step
    // before the list becomes const. Later calls return the same list, so references to it stay
    // valid.
    static const QList<VornBlockExample> examples = [] {
        RowSample open = glyphRow(QStringLiteral("folder"), QStringLiteral("Harbex"), QStringLiteral("Workspace cloud"));
        open.isOpen = true;
        RowSample disabled = glyphRow(QStringLiteral("server"), QStringLiteral("build-runner-02"), QStringLiteral("Warm build cache, offline"));
        disabled.isDisabled = true;
        RowSample person = avatarRow(QStringLiteral("Ada"), QStringLiteral("2h ago"));
        person.chevron = true;
        // Built by hand because neither helper makes a spinner; the code string must therefore
        // repeat the factory call beside it.
        RowSample spinner{VornRowLeading::spinner(), QStringLiteral("VornRowLeading::spinner()"), QStringLiteral("Syncing"),
                          QStringLiteral("Fetching latest activity")};
        // With no action the printed code stops after the subtitle: leading, title, subtitle.
        spinner.hasAction = false;
        RowSample done = glyphRow(QStringLiteral("check-circle"), QStringLiteral("Ship the row"));
        done.isDone = true;
        RowSample compact = glyphRow(QStringLiteral("terminal"), QStringLiteral("~/Projects/vorn"));
        compact.variant = Variant::compact;
        RowSample action = glyphRow(QStringLiteral("plus"), QStringLiteral("Add Device to Workspace"));
        action.isAction = true;
        return QList<VornBlockExample>{
            rowExample(QStringLiteral("Open"), open),
            rowExample(QStringLiteral("Plain"), glyphRow(QStringLiteral("laptop"), QStringLiteral("This computer"), QStringLiteral("/home/ada"))),
            rowExample(QStringLiteral("Disabled"), disabled),
            rowExample(QStringLiteral("Avatar with a chevron trailing"), person),
            rowExample(QStringLiteral("Spinner"), spinner),
            rowExample(QStringLiteral("Done"), done),
            rowExample(QStringLiteral("Compact"), compact),
            rowExample(QStringLiteral("Action"), action),
        };
    }();
    return examples;
}

// Names the four weights the switch knows and falls back to the number for any other, so
// QFont::Light would show as 300 and not as a blank.
QString weightName(QFont::Weight weight)
{
    switch (weight) {
    case QFont::Normal: return QStringLiteral("regular");
    case QFont::Medium: return QStringLiteral("medium");
    case QFont::DemiBold: return QStringLiteral("semibold");
    case QFont::Bold: return QStringLiteral("bold");
    default: break;
    }
    return QString::number(int(weight));
}

// Flattens a resolved style into name and text pairs for display. The names are typed by hand, so
// a field added to VornRowStyle appears only once it has a line here.
QList<VornBlockState::Value> rowStateValues(const VornRowStyle& style)
{
    // minHeight is optional: a style without one shows the word nil, which keeps it distinct from
    // a height of 0.
    return {{QStringLiteral("titleWeight"), weightName(style.titleWeight)},
            {QStringLiteral("titleRole"), VornRowStyle::caseName(style.titleRole)},
            {QStringLiteral("titleSize"), numberWord(style.titleSize)},
            {QStringLiteral("strikethrough"), flagWord(style.strikethrough)},
            {QStringLiteral("monospaced"), flagWord(style.monospaced)},
            {QStringLiteral("titleLineLimit"), QString::number(style.titleLineLimit)},
            {QStringLiteral("showsSubtitle"), flagWord(style.showsSubtitle)},
            {QStringLiteral("opacity"), numberWord(style.opacity)},
            {QStringLiteral("hoverable"), flagWord(style.hoverable)},
            {QStringLiteral("interactive"), flagWord(style.interactive)},
            {QStringLiteral("fillsOpen"), flagWord(style.fillsOpen)},
            {QStringLiteral("minHeight"), style.minHeight ? numberWord(*style.minHeight) : QStringLiteral("nil")}};
}

// Each state changes one thing from the default sample, either a single flag or the variant, so
// its values show what that one setting does. Flags in combination are not covered.
const QList<VornBlockState>& rowStates()
{
    static const QList<VornBlockState> states = [] {
        RowSample open = glyphRow(QStringLiteral("folder"), QStringLiteral("The open row"), QStringLiteral("Semibold; accentSoft full width"));
        open.isOpen = true;
        RowSample disabled = glyphRow(QStringLiteral("server"), QStringLiteral("A disabled row"), QStringLiteral("Dimmed; no hover, no click"));
        disabled.isDisabled = true;
        RowSample done = glyphRow(QStringLiteral("check-circle"), QStringLiteral("A done row"), QStringLiteral("Strikethrough, secondary"));
        done.isDone = true;
        RowSample action = glyphRow(QStringLiteral("plus"), QStringLiteral("Add something…"));
        action.isAction = true;
        RowSample unread = avatarRow(QStringLiteral("An unread thread"), QStringLiteral("Semibold like open; no fill"));
        unread.isUnread = true;
        RowSample compact = glyphRow(QStringLiteral("terminal"), QStringLiteral("~/Projects/vorn"));
        compact.variant = Variant::compact;
        // The title is long on purpose of the state: it has to be wider than a narrow seat for the
        // second line to appear.
        RowSample wide = glyphRow(QStringLiteral("ship"), QStringLiteral("A wide row whose title may run to a second line when the seat is narrow"),
                                  QStringLiteral("Two title lines; the height grows"));
        wide.variant = Variant::wide;
        RowSample line = glyphRow(QStringLiteral("doc"), QStringLiteral("Q3 planning"));
        line.variant = Variant::line;
        // Built directly, since the leading tile comes from a factory and not from a word or
        // initials. leadingCode is left blank, which holds only while this sample goes to
        // rowState; passed to rowExample, it would print a leading argument with no code.
        RowSample list{listTile(), QString(), QStringLiteral("Q3 planning"), QStringLiteral("Doc · Plans · 49m")};
        list.variant = Variant::list;
        return QList<VornBlockState>{
            rowState(QStringLiteral("default"),
                     glyphRow(QStringLiteral("file-text"), QStringLiteral("A plain row"), QStringLiteral("Medium title, primary, hoverable"))),
            rowState(QStringLiteral("open"), open),
            rowState(QStringLiteral("disabled"), disabled),
            rowState(QStringLiteral("done"), done),
            rowState(QStringLiteral("action"), action),
            rowState(QStringLiteral("unread"), unread),
            rowState(QStringLiteral("compact"), compact),
            rowState(QStringLiteral("wide"), wide),
            rowState(QStringLiteral("line"), line),
            rowState(QStringLiteral("list"), list),
        };
    }();
    return states;
}

// Says where each value of the row comes from: an attribute of the block, a line of its body, the
// app alone, or the host's wiring. The entries follow the order of VornRow::Props and have to be
// extended with it; the two dotted names at the end cover leading kinds that need a host view.
const QList<VornBlockProp>& rowProps()
{
    using Provenance = VornBlockProp::Provenance;
    // Shared by every app-only entry below, so they all name the same parser version. It must be
    // declared before the static list, whose initialiser reads it on the first call.
    const QString nextParser = QStringLiteral("vorn-parse 0.22.0");
    static const QList<VornBlockProp> props{
        {QStringLiteral("leading"), QStringLiteral("VornRowLeading"), Provenance::attribute(QStringLiteral("icon")),
         QStringLiteral("`.glyph` is `icon=`; `.avatar` / `.group` are `avatar=`; `.spinner` is `state=loading`; `.custom` / "
                        "`.person` are wiring (below)")},
        {QStringLiteral("title"), QStringLiteral("QString"), Provenance::body(QStringLiteral("line 1")),
         QStringLiteral("the block's first body line")},
        {QStringLiteral("subtitle"), QStringLiteral("std::optional<QString>"), Provenance::body(QStringLiteral("line 2")),
         QStringLiteral("the block's description line; `.compact` never shows it")},
        {QStringLiteral("isOpen"), QStringLiteral("bool"), Provenance::attribute(QStringLiteral("state")), QStringLiteral("`state=active`")},
        {QStringLiteral("isDisabled"), QStringLiteral("bool"),
         Provenance::appOnly(QStringLiteral("app-only until `::row state=disabled` (spec batch §6 #1)"), nextParser), QString()},
        {QStringLiteral("isDone"), QStringLiteral("bool"),
         Provenance::appOnly(QStringLiteral("app-only until `::row done=true` (spec batch §6 #1)"), nextParser), QString()},
        {QStringLiteral("isAction"), QStringLiteral("bool"),
         Provenance::appOnly(QStringLiteral("an action row (Add… / New…) reads its title in the accent — app-only until `::row "
                                            "role=action` joins the spec batch (§6 #1, to be added)"),
                             nextParser),
         QString()},
        {QStringLiteral("isUnread"), QStringLiteral("bool"),
         Provenance::appOnly(QStringLiteral("render_native drops Block::Row.unread; hosts recover it from raw source"), nextParser),
         QStringLiteral("audit 2026-09-21: `unread=` IS in the spec, but the binding's `.row` case carries no unread field "
                        "(VornDocBlockView's `vornDocSidebarUnreadTitles` says so), so the row is app-only until the field ships")},
        {QStringLiteral("variant"), QStringLiteral("VornRowStyle::Variant"),
         Provenance::appOnly(QStringLiteral("compact | wide | line are app-only until `::row style=compact|wide|line` (spec batch §6 #1)"),
                             nextParser),
         QString()},
        {QStringLiteral("indent"), QStringLiteral("qreal"), Provenance::wiring(),
         QStringLiteral("nesting depth is the host list's (a shell under its device; `::nav-tree` owns depth in the spec)")},
        {QStringLiteral("identifier"), QStringLiteral("std::optional<QString>"), Provenance::wiring(),
         QStringLiteral("the host's accessibility identifier — never an attribute")},
        {QStringLiteral("action"), QStringLiteral("std::function<void()>"), Provenance::wiring(),
         QStringLiteral("the host's click; the adapter wires `href=` and the row-select seam to it")},
        {QStringLiteral("trailing"), QStringLiteral("std::function<QWidget*(QWidget*)>"), Provenance::wiring(),
         QStringLiteral("the host's trailing view; the adapter draws `rtime=` · `unread-count=` · the link chevron there")},
        {QStringLiteral("leading.custom"), QStringLiteral("QWidget"), Provenance::wiring(),
         QStringLiteral("a host-drawn mark (the app's hx-* imagesets); the block authors `icon=`")},
        {QStringLiteral("leading.person"), QStringLiteral("QWidget"), Provenance::wiring(),
         QStringLiteral("a host-drawn avatar in the person cell; the block authors `avatar=`")},
    };
    return props;
}

// Publishes the layout constants with their units. The numbers are read straight from
// VornRowMetrics, so a changed constant shows up after a rebuild, but a new constant needs its own
// line.
const QList<VornBlockMetric>& rowMetrics()
{
    namespace M = VornRowMetrics;
    const QString pt = QStringLiteral("pt");
    const QString alpha = QStringLiteral("alpha");
    // Lengths and font sizes are given in points; the alpha and opacity values carry the alpha
    // unit instead.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("paddingHorizontal"), M::paddingHorizontal, pt},
        {QStringLiteral("paddingVertical"), M::paddingVertical, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("gap"), M::gap, pt},
        {QStringLiteral("titleSize"), M::titleSize, pt},
        {QStringLiteral("subtitleSize"), M::subtitleSize, pt},
        {QStringLiteral("titleSubtitleSpacing"), M::titleSubtitleSpacing, pt},
        {QStringLiteral("standardMinHeight"), M::standardMinHeight, pt},
        {QStringLiteral("compactTitleSize"), M::compactTitleSize, pt},
        {QStringLiteral("compactMinHeight"), M::compactMinHeight, pt},
        {QStringLiteral("iconCell"), M::iconCell, pt},
        {QStringLiteral("personCell"), M::personCell, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("lineGlyphSize"), M::lineGlyphSize, pt},
        {QStringLiteral("lineMinHeight"), M::lineMinHeight, pt},
        {QStringLiteral("listCell"), M::listCell, pt},
        {QStringLiteral("listTileRadius"), M::listTileRadius, pt},
        {QStringLiteral("listTileAlpha"), M::listTileAlpha, alpha},
        {QStringLiteral("listGlyphSize"), M::listGlyphSize, pt},
        {QStringLiteral("listTitleSize"), M::listTitleSize, pt},
        {QStringLiteral("listSubtitleSize"), M::listSubtitleSize, pt},
        {QStringLiteral("listMinHeight"), M::listMinHeight, pt},
        {QStringLiteral("listAvatarLabelSize"), M::listAvatarLabelSize, pt},
        {QStringLiteral("avatarLabelSize"), M::avatarLabelSize, pt},
        {QStringLiteral("hoverAlpha"), M::hoverAlpha, alpha},
        {QStringLiteral("disabledOpacity"), M::disabledOpacity, alpha},
        {QStringLiteral("emptyOpacity"), M::emptyOpacity, alpha},
        {QStringLiteral("actionRowTopSpacing"), M::actionRowTopSpacing, pt},
        {QStringLiteral("trailingSpacing"), M::trailingSpacing, pt},
        {QStringLiteral("pillPaddingHorizontal"), M::pillPaddingHorizontal, pt},
        {QStringLiteral("pillPaddingVertical"), M::pillPaddingVertical, pt},
        {QStringLiteral("actionRowSpacing"), M::actionRowSpacing, pt},
        {QStringLiteral("actionChipPaddingHorizontal"), M::actionChipPaddingHorizontal, pt},
        {QStringLiteral("actionChipPaddingVertical"), M::actionChipPaddingVertical, pt},
        {QStringLiteral("actionChipAlpha"), M::actionChipAlpha, alpha},
    };
    return metrics;
}

// Maps the picked name to a leading value. "glyph" has no test of its own: it reaches the last
// line, as does any name not listed, so an unknown pick still draws the folder.
VornRowLeading RowKnobProps::leading() const
{
    if (leadingName == u"avatar") return VornRowLeading::avatar(rowSampleInitials);
    if (leadingName == u"group") return VornRowLeading::group();
    if (leadingName == u"spinner") return VornRowLeading::spinner();
    if (leadingName == u"none") return VornRowLeading::none();
    return VornRowLeading::glyph(QStringLiteral("folder"));
}

// The textual twin of leading(). It has to test the same names and end in the same fallback, or
// the knob preview would draw one mark and print another.
QString RowKnobProps::leadingCode() const
{
    if (leadingName == u"avatar") return QStringLiteral("VornRowLeading::avatar(") + codeString(rowSampleInitials) + u')';
    if (leadingName == u"group") return QStringLiteral("VornRowLeading::group()");
    if (leadingName == u"spinner") return QStringLiteral("VornRowLeading::spinner()");
    if (leadingName == u"none") return QStringLiteral("VornRowLeading::none()");
    return QStringLiteral("VornRowLeading::glyph(") + codeString(u"folder") + u')';
}

// Reads the knobs into plain values. The keys must be spelled as rowKnobs declares them, because
// strings are all that links the two.
RowKnobProps rowKnobProps(const VornBlockKnobValues& values)
{
    RowKnobProps props;
    props.leadingName = values.pick(QStringLiteral("leading"));
    props.title = QStringLiteral("Harbex");
    // With the toggle off the subtitle stays absent, so the printed code drops the argument
    // altogether.
    if (values.isOn(QStringLiteral("subtitle"))) props.subtitle = QStringLiteral("Workspace cloud");
    props.isOpen = values.isOn(QStringLiteral("isOpen"));
    props.isDisabled = values.isOn(QStringLiteral("isDisabled"));
    props.isDone = values.isOn(QStringLiteral("isDone"));
    props.isAction = values.isOn(QStringLiteral("isAction"));
    props.isUnread = values.isOn(QStringLiteral("isUnread"));
    // Reverses the rawValue call that fills the picker in rowKnobs. A name that matches no variant
    // yields an empty optional and falls back to standard.
    props.variant = VornRowStyle::variantFrom(values.pick(QStringLiteral("variant"))).value_or(Variant::standard);
    return props;
}

namespace {

// Brings knob values into the form the examples use, so preview and code need no second
// implementation. hasAction and chevron keep their defaults, so knob code always has an action and
// never trailing content.
RowSample rowKnobSample(const RowKnobProps& props)
{
    RowSample sample{props.leading(), props.leadingCode(), props.title, props.subtitle};
    sample.isOpen = props.isOpen;
    sample.isDisabled = props.isDisabled;
    sample.isDone = props.isDone;
    sample.isAction = props.isAction;
    sample.isUnread = props.isUnread;
    sample.variant = props.variant;
    return sample;
}

} // namespace

// Follows the same steps as the preview builder in rowKnobs up to the sample, then writes text
// where that one makes a widget. With leading "group", subtitle off and isDone on, the arguments
// are leading, title, isDone and action.
QString rowKnobCode(const VornBlockKnobValues& values) { return rowCode(rowKnobSample(rowKnobProps(values))); }

const VornBlockKnobs& rowKnobs()
{
    static const VornBlockKnobs knobs = [] {
        QStringList variants;
        // Taken from the style's own list, so a variant added to allVariants appears in the picker
        // without a change here.
        for (Variant variant : VornRowStyle::allVariants) variants << VornRowStyle::rawValue(variant);
        return VornBlockKnobs{
            {VornBlockKnob::pick(QStringLiteral("leading"),
                                 {QStringLiteral("glyph"), QStringLiteral("avatar"), QStringLiteral("group"), QStringLiteral("spinner"),
                                  QStringLiteral("none")},
                                 QStringLiteral("glyph")),
             VornBlockKnob::toggle(QStringLiteral("subtitle"), true), VornBlockKnob::toggle(QStringLiteral("isOpen"), false),
             VornBlockKnob::toggle(QStringLiteral("isDisabled"), false), VornBlockKnob::toggle(QStringLiteral("isDone"), false),
             VornBlockKnob::toggle(QStringLiteral("isAction"), false), VornBlockKnob::toggle(QStringLiteral("isUnread"), false),
             VornBlockKnob::pick(QStringLiteral("variant"), variants, QStringLiteral("standard"))},
            [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
                // The row is built from the values handed in with this call and keeps no link to
                // the knobs, so showing changed values takes another call.
                return new VornRow(rowPropsOf(rowKnobSample(rowKnobProps(values))), parent);
            },
            rowKnobCode,
        };
    }();
    return knobs;
}

// The entry for the whole row block, assembled on the first call. The table functions it uses must
// not call row() in turn, because re-entering the initialisation of a static is undefined
// behaviour.
const VornBlockEntry& row()
{
    static const VornBlockEntry entry = [] {
        // The usage sample is the host's side of the authored block further down: icon=folder
        // becomes the glyph, state=active becomes isOpen, and the two body lines become title and
        // subtitle. The block is a plain string, so a change to one has to be made in the other by
        // hand.
        RowSample usage = glyphRow(QStringLiteral("folder"), QStringLiteral("Harbex"), QStringLiteral("Workspace cloud"));
        usage.isOpen = true;
        return VornBlockEntry{
            QStringLiteral("row"),
            QStringLiteral("VornRow"),
            QStringLiteral("RowBlockView"),
            QStringLiteral("VornRowStyle"),
            QStringLiteral("Blocks/Row"),
            VornBlockTier::content,
            QStringLiteral("The universal list row — the ONE component every Harbex list panel's row is drawn with and the body "
                           "the ::row VornDoc block renders through."),
            QStringLiteral("list"),
            rowExamples(),
            rowStates(),
            rowProps(),
            rowMetrics(),
            rowCode(usage),
            QStringLiteral("::row[icon=folder state=active]\nHarbex\nWorkspace cloud\n::"),
            rowKnobs(),
            VornComponentKind::block,
        };
    }();
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
