/*
 * Builds the gallery page of the modal: launcher samples, a sheet drawn in place, tables of
 * parameters and sizes, and two knobs. modal() gathers the lists into one entry. Samples share
 * modalName, modalTitle and the two blocks of overlayChildren, and a hasChildren flag travels with
 * the props so that snippet, state values and widget agree on whether the sheet is empty.
 */
#include "VornDocKit/Blocks/Modal/VornModalCatalog.h"

#include "VornDocKit/Blocks/Callout/VornCallout.h"
#include "VornDocKit/Blocks/Divider/VornDivider.h"
#include "VornDocKit/Catalog/CatalogWords.h"

#include <QVBoxLayout>

namespace VornDocKit::VornBlockCatalog {

namespace {

const QString modalName = QStringLiteral("create");
const QString modalTitle = QStringLiteral("New task");

QString modalCode(const VornModal::Props& props, bool hasChildren)
{
    QList<CodeArgument> arguments{{QStringLiteral("name"), codeString(props.name)}};
    // An absent title leaves the argument out, while an empty but present one is written.
    if (props.title) arguments << CodeArgument{QStringLiteral("title"), codeString(*props.title)};
    return codeWithChildren(codeCall(QStringLiteral("VornModal"), arguments), hasChildren);
}

VornBlockViewBuilder modalView(VornModal::Props props, bool hasChildren)
{
    // The children are made when the builder runs, so separate launchers get separate lists.
    return [props, hasChildren](QWidget* parent) -> QWidget* {
        return new VornModal(props, hasChildren ? overlayChildren() : std::vector<VornOverlayChild>{}, parent);
    };
}

// The sheet drawn in place, 220 points high, its close action doing nothing.
QWidget* sheetInPlace(QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setFixedHeight(220);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // No overlay surrounds this sheet, so there is nothing for its close control to dismiss.
    auto* sheet = new VornModalSheet(modalTitle, overlayChildren(), [] {}, frame);
    // Lifts a minimum height the sheet may have set for itself, which could otherwise exceed the
    // fixed 220 of the frame.
    sheet->setMinimumHeight(0);
    layout->addWidget(sheet);
    return frame;
}

VornBlockState modalState(QString name, VornModal::Props props, bool hasChildren)
{
    // The 2 stands for the note and divider of overlayChildren and must follow if that list grows
    // or shrinks. The style is resolved before props are moved into the view.
    const VornModalStyle style = VornModalStyle::resolve(props.name, props.title, hasChildren ? 2 : 0);
    return {std::move(name), modalStateValues(style), modalView(std::move(props), hasChildren)};
}

} // namespace

std::vector<VornOverlayChild> overlayChildren()
{
    // Holds closures, so calling this creates no widgets yet. The keys are fixed words and must
    // differ from one another; the empty third member means there is no update step.
    return {{QStringLiteral("note"),
             [](QWidget* parent) -> QWidget* {
                 return new VornCallout({VornCalloutStyle::Kind::note, std::nullopt,
                                         QStringLiteral("A child block, already drawn and keyed.")},
                                        parent);
             },
             {}},
            {QStringLiteral("divider"), [](QWidget* parent) -> QWidget* { return new VornDivider({}, parent); }, {}}};
}

QString codeWithChildren(const QString& call, bool hasChildren)
{
    // Cuts the closing bracket off the finished call and adds one more argument: "f(a)" without
    // children becomes "f(a, {})". The call must therefore end in a bracket and already hold an
    // argument, or the comma would be misplaced.
    return call.chopped(1) + QStringLiteral(", ") + (hasChildren ? codeMember(QStringLiteral("overlayChildren")) : QStringLiteral("{}")) +
           u')';
}

const QList<VornBlockExample>& modalExamples()
{
    // The first two snippets are generated from the same props as their views. The third is typed
    // by hand, because sheetInPlace builds a VornModalSheet directly, so a change to the sheet's
    // constructor has to be copied into it.
    static const QList<VornBlockExample> examples{
        {QStringLiteral("name=create title=\"New task\""), modalExampleWidth, modalCode({modalName, modalTitle}, true),
         modalView({modalName, modalTitle}, true)},
        {QStringLiteral("No title — the launcher shows the name"), modalExampleWidth, modalCode({modalName, std::nullopt}, true),
         modalView({modalName, std::nullopt}, true)},
        {QStringLiteral("The sheet itself — head, close control, column"), modalExampleWidth,
         QStringLiteral("VornModalSheet(\"New task\", VornBlockCatalog::overlayChildren(), [] {})"), sheetInPlace},
    };
    return examples;
}

QList<VornBlockState::Value> modalStateValues(const VornModalStyle& style)
{
    // Lists what the style resolved to, so a launcher that shows the name can be told from one
    // with a title of its own by usesName.
    return {{QStringLiteral("label"), style.label},
            {QStringLiteral("usesName"), flagWord(style.usesName)},
            {QStringLiteral("launcherLabel"), style.launcherLabel},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& modalStates()
{
    // The last state passes false, so its style is resolved for 0 children and its widget gets an
    // empty list.
    static const QList<VornBlockState> states{
        modalState(QStringLiteral("titled"), {modalName, modalTitle}, true),
        modalState(QStringLiteral("title falls back to the name"), {modalName, std::nullopt}, true),
        modalState(QStringLiteral("empty sheet"), {modalName, QStringLiteral("Nothing here")}, false),
    };
    return states;
}

const QList<VornBlockProp>& modalProps()
{
    using P = VornBlockProp::Provenance;
    // The children come from the body of the block and not from an attribute, hence P::body in the
    // last row.
    static const QList<VornBlockProp> props{
        {QStringLiteral("name"), QStringLiteral("QString"), P::attribute(QStringLiteral("name")),
         QStringLiteral("the modal's identity; a host presents it by this name, and the launcher falls back to it when no title "
                        "was written")},
        {QStringLiteral("title"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("title")),
         QStringLiteral("the words on the launcher and in the sheet's head")},
        {QStringLiteral("children"), QStringLiteral("std::vector<VornOverlayChild>"), P::body(QStringLiteral("the sheet's blocks")),
         QStringLiteral("already drawn AND already content-keyed (block hash + duplicate ordinal) — a host that leads with a "
                        "create-failure notice must not shift every later block onto a fresh identity and drop the entered form "
                        "values. `[blocks.modal]`'s other three attributes — width=, placement=, dismissible= — are DROPPED by the "
                        "binding (vorn-parse v0.15.0), so sizing is player-side and nothing here can read them")},
    };
    return props;
}

const QList<VornBlockMetric>& modalMetrics()
{
    namespace M = VornModalMetrics;
    const QString pt = QStringLiteral("pt");
    // Values are read from the constants, so they stay current; the names beside them are typed
    // and need editing after a rename.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("launcherPaddingHorizontal"), M::launcherPaddingHorizontal, pt},
        {QStringLiteral("launcherPaddingVertical"), M::launcherPaddingVertical, pt},
        {QStringLiteral("headPaddingHorizontal"), M::headPaddingHorizontal, pt},
        {QStringLiteral("headPaddingTop"), M::headPaddingTop, pt},
        {QStringLiteral("headPaddingBottom"), M::headPaddingBottom, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("closeSize"), M::closeSize, pt},
        {QStringLiteral("bodyPaddingHorizontal"), M::bodyPaddingHorizontal, pt},
        {QStringLiteral("bodyPaddingBottom"), M::bodyPaddingBottom, pt},
        {QStringLiteral("bodySpacing"), M::bodySpacing, pt},
        {QStringLiteral("macMinWidth"), M::macMinWidth, pt},
        {QStringLiteral("macMinHeight"), M::macMinHeight, pt},
    };
    return metrics;
}

ModalKnobProps modalKnobProps(const VornBlockKnobValues& values)
{
    // The name is not a knob, so the callers supply modalName themselves. A knob that is off
    // leaves its field untouched: title absent, children empty.
    ModalKnobProps props;
    if (values.isOn(QStringLiteral("title"))) props.title = modalTitle;
    if (values.isOn(QStringLiteral("children"))) props.children = overlayChildren();
    return props;
}

QString modalKnobCode(const VornBlockKnobValues& values)
{
    const ModalKnobProps props = modalKnobProps(values);
    // Whether children are shown is read from the list itself, so the snippet cannot disagree with
    // the modal the knobs draw.
    return modalCode({modalName, props.title}, !props.children.empty());
}

const VornBlockKnobs& modalKnobs()
{
    // The two names are the strings modalKnobProps asks for, so rename them in both places. The
    // builder can move the children out because it works on its own fresh props.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("title"), true), VornBlockKnob::toggle(QStringLiteral("children"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            ModalKnobProps props = modalKnobProps(values);
            return new VornModal({modalName, props.title}, std::move(props.children), parent);
        },
        modalKnobCode,
    };
    return knobs;
}

const VornBlockEntry& modal()
{
    // Fields are filled by position, so keep the order when adding one. The markup sample spells
    // out modalName and modalTitle by hand and must change with them. The code sample equals what
    // modalKnobCode gives with both knobs on.
    static const VornBlockEntry entry{
        QStringLiteral("modal"),
        QStringLiteral("VornModal"),
        QStringLiteral("ModalBlockView"),
        QStringLiteral("VornModalStyle"),
        QStringLiteral("Blocks/Modal"),
        VornBlockTier::chrome,
        QStringLiteral("The modal — a launcher in the document and a sheet over it, headed by its title and a top-right close "
                       "control (the dismiss canon)."),
        QStringLiteral("layout"),
        modalExamples(),
        modalStates(),
        modalProps(),
        modalMetrics(),
        modalCode({modalName, modalTitle}, true),
        QStringLiteral("::modal[name=create title=\"New task\"]\nThe sheet's blocks.\n::"),
        modalKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
