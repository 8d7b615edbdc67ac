/*
 * Builds the terminal card's gallery entry from sample props, and each sample goes through the
 * same code that serves a real card. Examples pair a card with the call that would create it,
 * while states list what VornTerminalStyle::resolve decides for their props. The knobs pass
 * through terminalKnobProps on the way to both the live card and its code, so the two agree. The
 * tables are function-local statics handed out by reference: they are built on first call and stay
 * unchanged afterwards.
 */
#include "VornDocKit/Blocks/Terminal/VornTerminalCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using TerminalViewProps = VornTerminal::Props;

// Writes the constructor call for the given props. An absent field is left out, so props with only
// a directory give a call with the cwd argument alone. A field that is present but blank is still
// written, because the props are taken as authored and not as the style trims them.
QString terminalCode(const TerminalViewProps& props)
{
    QList<CodeArgument> arguments;
    if (props.shell) arguments << CodeArgument{QStringLiteral("shell"), codeString(*props.shell)};
    if (props.cwd) arguments << CodeArgument{QStringLiteral("cwd"), codeString(*props.cwd)};
    return codeCall(QStringLiteral("VornTerminal"), arguments);
}

VornBlockExample terminalExample(QString title, TerminalViewProps props)
{
    // Passes terminalCode as a function, so the example's code is derived from the same props as
    // its card and can't drift from it.
    return cardExample<VornTerminal>(std::move(title), terminalExampleWidth, terminalCode, std::move(props));
}

VornBlockState terminalState(QString name, TerminalViewProps props)
{
    // The listed values come from the same resolve call the card makes on its props, so a state
    // shows the decisions the card draws by.
    return cardState<VornTerminal>(
        std::move(name), [](const TerminalViewProps& p) { return terminalStateValues(VornTerminalStyle::resolve(p.shell, p.cwd)); },
        std::move(props));
}

// Reads an optional text from a toggle and a pick. With the toggle off the result is absent
// whatever the pick says; with it on, an empty pick gives the fallback. So "shell" on with nothing
// picked gives "zsh", and "shell" off gives no shell even when "bash" is picked.
std::optional<QString> pickOr(const VornBlockKnobValues& values, const char* toggle, const char* pick, const QString& fallback)
{
    if (!values.isOn(QString::fromLatin1(toggle))) return std::nullopt;
    const QString chosen = values.pick(QString::fromLatin1(pick));
    return chosen.isEmpty() ? fallback : chosen;
}

} // namespace

const QStringList& terminalShells()
{
    // The first entry doubles as the fallback in terminalKnobProps, so the list must not be empty
    // and reordering it changes that fallback.
    static const QStringList shells{QStringLiteral("zsh"), QStringLiteral("bash")};
    return shells;
}

const QStringList& terminalDirectories()
{
    // As with the shells, the first entry is the fallback.
    static const QStringList directories{QStringLiteral("~/code"), QStringLiteral("/srv/app")};
    return directories;
}

const QList<VornBlockExample>& terminalExamples()
{
    // The four cover each combination of present and absent fields. Their order matters to
    // terminal(), which takes the entry's code from the first one. The third has no directory, so
    // its prompt is "~ $".
    static const QList<VornBlockExample> examples{
        terminalExample(QStringLiteral("A shell in a working directory"), {sampleText("zsh"), sampleText("~/code")}),
        terminalExample(QString::fromUtf8("No shell named — the prompt without a chip"), {std::nullopt, sampleText("/srv/app")}),
        terminalExample(QString::fromUtf8("No directory — the shell opens at home"), {sampleText("bash"), std::nullopt}),
        terminalExample(QString::fromUtf8("Neither — the block's affordance, not a prompt"), TerminalViewProps{}),
    };
    return examples;
}

QList<VornBlockState::Value> terminalStateValues(const VornTerminalStyle& style)
{
    // These are the resolved values and not the authored ones: for a card with only "/srv/app" the
    // prompt text reads "/srv/app $" and the chip flag is off.
    return {{QStringLiteral("shell"), textWord(style.shell)},
            {QStringLiteral("cwd"), textWord(style.cwd)},
            {QStringLiteral("promptText"), style.promptText},
            {QStringLiteral("showsShellChip"), flagWord(style.showsShellChip)},
            {QStringLiteral("isPlacard"), flagWord(style.isPlacard)},
            {QStringLiteral("accessibilityLabel"), style.accessibilityLabel}};
}

const QList<VornBlockState>& terminalStates()
{
    // Beyond the four plain combinations these cover blank and padded input. A blank shell beside
    // "~/code" resolves to no shell, so the chip goes but the directory keeps the card out of its
    // placard. Blanks in both fields resolve to two absent values, which is the placard again. The
    // padded pair resolves to "fish" and the prompt "/var/log $".
    static const QList<VornBlockState> states{
        terminalState(QStringLiteral("shell and cwd"), {sampleText("zsh"), sampleText("~/code")}),
        terminalState(QString::fromUtf8("cwd only — no chip"), {std::nullopt, sampleText("/srv/app")}),
        terminalState(QString::fromUtf8("shell only — the home prompt"), {sampleText("bash"), std::nullopt}),
        terminalState(QString::fromUtf8("blank shell — no chip, and the card stays"), {sampleText("   "), sampleText("~/code")}),
        terminalState(QString::fromUtf8("padded values — trimmed before they are drawn"), {sampleText("  fish  "), sampleText("  /var/log  ")}),
        terminalState(QString::fromUtf8("neither — the placard"), TerminalViewProps{}),
        terminalState(QString::fromUtf8("blanks for both — the placard"), {sampleText(" "), sampleText("  ")}),
    };
    return states;
}

const QList<VornBlockProp>& terminalProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("shell"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("shell")),
         QStringLiteral("the shell the host would run, drawn as the chip on the title row; a blank one is no shell, and the chip goes "
                        "rather than reading empty")},
        {QStringLiteral("cwd"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("cwd")),
         QString::fromUtf8("the working directory the prompt opens in — the path before the $. None authored is the home `~ $`, which "
                           "is what a shell opens on; neither field authored is the placard, the one reading this cut changes")},
    };
    return props;
}

const QList<VornBlockMetric>& terminalMetrics()
{
    namespace M = VornTerminalMetrics;
    namespace P = VornDocChromeEmptyStateMetrics;
    const QString pt = QStringLiteral("pt"), alpha = QStringLiteral("alpha");
    // The values are read from the constants the card draws with, so a changed constant shows here
    // without an edit. A new constant needs its own row.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("dotSize"), M::dotSize, pt},
        {QStringLiteral("dotSpacing"), M::dotSpacing, pt},
        {QStringLiteral("dotAlpha"), M::dotAlpha, alpha},
        {QStringLiteral("contentSpacing"), M::contentSpacing, pt},
        {QStringLiteral("promptTopInset"), M::promptTopInset, pt},
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("cornerRadius"), M::cornerRadius, pt},
        {QStringLiteral("cardAlpha"), M::cardAlpha, alpha},
        // The shared placard's own values, which the terminal's placard draws with.
        {QStringLiteral("placardSpacing"), P::spacing, pt},
        {QStringLiteral("placardTextSpacing"), P::textSpacing, pt},
        {QStringLiteral("placardPadding"), P::padding, pt},
        {QStringLiteral("placardCornerRadius"), P::cornerRadius, pt},
    };
    return metrics;
}

TerminalKnobProps terminalKnobProps(const VornBlockKnobValues& values)
{
    // The names given here must match those declared in terminalKnobs letter for letter, since
    // they are the keys the values are looked up by. With both toggles off both fields are absent
    // and the card shows its placard.
    return {pickOr(values, "shell", "which shell", terminalShells().first()),
            pickOr(values, "cwd", "directory", terminalDirectories().first())};
}

QString terminalKnobCode(const VornBlockKnobValues& values)
{
    // Goes through the same conversion as the live card, so a toggle that is off drops its
    // argument from the code too.
    const TerminalKnobProps props = terminalKnobProps(values);
    return terminalCode({props.shell, props.cwd});
}

const VornBlockKnobs& terminalKnobs()
{
    // The starting picks repeat the first entry of each list, so the page opens on zsh in ~/code,
    // the same card as the first example.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("shell"), true), VornBlockKnob::pick(QStringLiteral("which shell"), terminalShells(), QStringLiteral("zsh")),
         VornBlockKnob::toggle(QStringLiteral("cwd"), true),
         VornBlockKnob::pick(QStringLiteral("directory"), terminalDirectories(), QStringLiteral("~/code"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const TerminalKnobProps props = terminalKnobProps(values);
            // The new card belongs to the parent it is given, by Qt's ownership rule. With a null
            // parent the caller has to delete it.
            return new VornTerminal({props.shell, props.cwd}, parent);
        },
        terminalKnobCode,
    };
    return knobs;
}

const VornBlockEntry& terminal()
{
    // The initialiser is positional and calls the other builders, so the first call here also
    // builds their tables. Taking the code from the first example requires that list to be
    // non-empty, and the document source spelled out below it shows the same zsh and ~/code and
    // must be edited along with it.
    static const VornBlockEntry entry{
        QStringLiteral("terminal"),
        QStringLiteral("VornTerminal"),
        QStringLiteral("TerminalBlockView"),
        QStringLiteral("VornTerminalStyle"),
        QStringLiteral("Blocks/Terminal"),
        VornBlockTier::chrome,
        QString::fromUtf8("The read-only prompt card — the window dots, the shell chip where `shell=` named one, and the `cwd $` line on "
                          "a near-black window; with neither field authored the block draws its affordance instead of a prompt bound to "
                          "nothing."),
        QStringLiteral("terminal"),
        terminalExamples(),
        terminalStates(),
        terminalProps(),
        terminalMetrics(),
        terminalExamples().first().code,
        QStringLiteral("::terminal[shell=zsh cwd=~/code]\n::"),
        terminalKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
