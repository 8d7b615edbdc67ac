#include "VornDocKit/Blocks/Qr/VornQrCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

QString qrCode(VornQrMode mode, const std::optional<QString>& action, bool wired)
{
    QList<CodeArgument> arguments{{QStringLiteral("mode"), codeCase(QStringLiteral("VornQrMode"), VornQrModes::rawValue(mode))}};
    if (action) arguments << CodeArgument{QStringLiteral("onResolveAction"), codeString(*action)};
    if (wired) arguments << CodeArgument{QStringLiteral("onActivate"), QStringLiteral("[] {}")};
    return codeCall(QStringLiteral("VornQr"), arguments);
}

VornBlockViewBuilder qrView(VornQrMode mode, std::optional<QString> action, bool wired)
{
    return [mode, action, wired](QWidget* parent) -> QWidget* {
        return new VornQr({mode, action, wired ? std::function<void()>([] {}) : std::function<void()>()}, parent);
    };
}

VornBlockExample qrExample(QString title, VornQrMode mode, std::optional<QString> action = std::nullopt, bool wired = false)
{
    return {std::move(title), qrExampleWidth, qrCode(mode, action, wired), qrView(mode, action, wired)};
}

VornBlockState qrState(QString name, VornQrMode mode, std::optional<QString> action = std::nullopt, bool wired = false)
{
    return {std::move(name), qrStateValues(VornQrStyle::resolve(mode, action, wired)), qrView(mode, action, wired)};
}

} // namespace

std::function<void()> QrKnobProps::onActivate() const { return isWired ? std::function<void()>([] {}) : std::function<void()>(); }

const QStringList& qrModes()
{
    static const QStringList modes = [] {
        QStringList words;
        for (VornQrMode mode : VornQrModes::all()) words << VornQrModes::rawValue(mode);
        return words;
    }();
    return modes;
}

const QList<VornBlockExample>& qrExamples()
{
    static const QList<VornBlockExample> examples{
        qrExample(QStringLiteral("Your code — the show plate"), VornQrMode::show),
        qrExample(QStringLiteral("Scan a code — inert until a host wires it"), VornQrMode::scan),
        qrExample(QStringLiteral("Scan, wired — the plate is a control"), VornQrMode::scan, qrKnobRoute, true),
        qrExample(QStringLiteral("An unknown mode shows a code"), VornQrModes::from(QStringLiteral("teleport"))),
    };
    return examples;
}

QList<VornBlockState::Value> qrStateValues(const VornQrStyle& style)
{
    return {{QStringLiteral("mode"), VornQrModes::rawValue(style.mode)},
            {QStringLiteral("isScan"), flagWord(style.isScan)},
            {QStringLiteral("caption"), style.caption},
            {QStringLiteral("symbol"), style.symbol},
            {QStringLiteral("on-resolve"), textWord(style.action)},
            {QStringLiteral("isWired"), flagWord(style.isWired)},
            {QStringLiteral("isActivatable"), flagWord(style.isActivatable)}};
}

const QList<VornBlockState>& qrStates()
{
    static const QList<VornBlockState> states{
        qrState(QStringLiteral("show"), VornQrMode::show),
        qrState(QStringLiteral("scan, unwired — an inert card, not a Button"), VornQrMode::scan),
        qrState(QStringLiteral("scan, wired — the plate is a control"), VornQrMode::scan, qrKnobRoute, true),
        qrState(QStringLiteral("show, wired — a shown code has nothing to resolve"), VornQrMode::show, qrKnobRoute, true),
        qrState(QStringLiteral("on-resolve recorded, no host — a state row, never a link"), VornQrMode::scan,
                QStringLiteral("invoke:contacts.add")),
        qrState(QStringLiteral("an unknown mode reads as show"), VornQrModes::from(QStringLiteral("teleport"))),
    };
    return states;
}

const QList<VornBlockProp>& qrProps()
{
    using Provenance = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("mode"), QStringLiteral("VornQrMode"), Provenance::attribute(QStringLiteral("mode")),
         QStringLiteral("show presents the viewer's own code, scan the capture affordance; anything else is show — the "
                        "parser's own fallback, repeated in VornQrModes::from so a host's word lands in the same place")},
        {QStringLiteral("onResolveAction"), QStringLiteral("std::optional<QString>"), Provenance::attribute(QStringLiteral("on-resolve")),
         QStringLiteral("the authored action, verbatim — a state row a reader can see. A raw action never reaches the link "
                        "service from the component (the callback law); the adapter posts the /route")},
        {QStringLiteral("onActivate"), QStringLiteral("std::function<void()>"), Provenance::wiring(),
         QStringLiteral("the wiring seam: a host that owns the scanner hears a resolved scan. Only a scan plate a host wired "
                        "is a control — an unwired plate is an inert card, never a Button")},
    };
    return props;
}

const QList<VornBlockMetric>& qrMetrics()
{
    namespace M = VornQrMetrics;
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("plateMaxWidth"), M::plateMaxWidth, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("platePadding"), M::platePadding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
    };
    return metrics;
}

QrKnobProps qrKnobProps(const VornBlockKnobValues& values)
{
    QrKnobProps props;
    props.mode = VornQrModes::from(values.pick(QStringLiteral("mode")));
    if (values.isOn(QStringLiteral("on-resolve"))) props.onResolveAction = qrKnobRoute;
    props.isWired = values.isOn(QStringLiteral("wired"));
    return props;
}

QString qrKnobCode(const VornBlockKnobValues& values)
{
    const QrKnobProps props = qrKnobProps(values);
    return qrCode(props.mode, props.onResolveAction, props.isWired);
}

const VornBlockKnobs& qrKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("mode"), qrModes(), QStringLiteral("show")), VornBlockKnob::toggle(QStringLiteral("on-resolve"), false),
         VornBlockKnob::toggle(QStringLiteral("wired"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const QrKnobProps props = qrKnobProps(values);
            return new VornQr({props.mode, props.onResolveAction, props.onActivate()}, parent);
        },
        qrKnobCode,
    };
    return knobs;
}

const VornBlockEntry& qr()
{
    static const VornBlockEntry entry{
        QStringLiteral("qr"),
        QStringLiteral("VornQr"),
        QStringLiteral("QrBlockView"),
        QStringLiteral("VornQrStyle"),
        QStringLiteral("Blocks/Qr"),
        VornBlockTier::chrome,
        QStringLiteral("The platform-conditional code plate — `show` presents the viewer's own code, `scan` the capture "
                       "affordance; only a scan plate a host wired is a control, and the kit encodes nothing and opens no camera."),
        QStringLiteral("scan"),
        qrExamples(),
        qrStates(),
        qrProps(),
        qrMetrics(),
        qrCode(VornQrMode::show, std::nullopt, false),
        QStringLiteral("::qr[mode=scan on-resolve=/devices/pair]\n::"),
        qrKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
