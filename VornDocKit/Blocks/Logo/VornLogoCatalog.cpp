/*
 * Assembles the logo's gallery entry from sample props, pairing live widgets with the code that
 * would create them. One props value feeds both the view builder and the code printer, for the
 * fixed examples as well as for the knobs, so the text matches the widget beside it. States
 * differ: their listed values come from a style resolved here, while their widget works out its
 * own from the props. The lists are function statics that call one another on first use, with
 * logo() gathering them, so none of them may call back into logo().
 */
#include "VornDocKit/Blocks/Logo/VornLogoCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace LogoM = VornLogoMetrics;
using LogoPhase = VornLogoStyle::Phase;

// Writes the arguments in the order of the props' fields and leaves out an absent alt or size, so
// props without either print a call with src alone.
QString logoCode(const VornLogo::Props& props)
{
    // The embedded picture is printed by its accessor's name in place of its long data address.
    // The match is by string equality, so a sample has to take its source from loadedLogoSrc() to
    // get the short form.
    QList<CodeArgument> arguments{{QStringLiteral("src"), props.src == loadedLogoSrc() ? codeMember(QStringLiteral("loadedLogoSrc"))
                                                                                       : codeString(props.src)}};
    if (props.alt) arguments << CodeArgument{QStringLiteral("alt"), codeString(*props.alt)};
    if (props.size) arguments << CodeArgument{QStringLiteral("size"), QString::number(*props.size)};
    return codeCall(QStringLiteral("VornLogo"), arguments);
}

VornBlockViewBuilder logoView(VornLogo::Props props)
{
    // The props are copied into the builder and again into each widget, so the builder can be
    // called repeatedly.
    return [props](QWidget* parent) -> QWidget* { return new VornLogo(props, parent); };
}

// Style and props are separate arguments that nothing here compares, so a caller has to give both
// the same alt and size. The phase is the one the state is named for; the live widget may show
// another, depending on its own load.
VornBlockState logoState(QString name, const VornLogoStyle& style, VornLogo::Props props)
{
    return {std::move(name), logoStateValues(style), logoView(std::move(props))};
}

} // namespace

const QString& corpusLogoSrc()
{
    static const QString src = QStringLiteral("/logo.png");
    return src;
}

const QString& loadedLogoSrc()
{
    static const QString src = QStringLiteral(
        "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
    return src;
}

const QString& logoDefaultSizeWord()
{
    static const QString word = QStringLiteral("default");
    return word;
}

const QString& logoKnobAlt()
{
    static const QString alt = QStringLiteral("Vorn");
    return alt;
}

const QStringList& logoKnobSizes()
{
    // The choices exercise both limits: 8 is raised to 24, 96 stays, and 9600 is cut to 320. The
    // default word is not a number, which is how logoKnobProps knows to leave the size unset.
    static const QStringList sizes{logoDefaultSizeWord(), QStringLiteral("8"), QStringLiteral("96"), QStringLiteral("9600")};
    return sizes;
}

const QList<VornBlockExample>& logoExamples()
{
    static const QList<VornBlockExample> examples = [] {
        const auto example = [](QString title, VornLogo::Props props) {
            return VornBlockExample{std::move(title), logoExampleWidth, logoCode(props), logoView(props)};
        };
        return QList<VornBlockExample>{
            example(QStringLiteral("The authored mark (no server here, so the missing card)"), {corpusLogoSrc(), logoKnobAlt(), 96}),
            example(QStringLiteral("No alt, no size — the default square"), {corpusLogoSrc(), std::nullopt, std::nullopt}),
            example(QStringLiteral("size=8 — the floor holds"), {corpusLogoSrc(), logoKnobAlt(), 8}),
            example(QStringLiteral("An unresolvable source"), {QString(), QStringLiteral("The mark that never arrived"), std::nullopt}),
        };
    }();
    return examples;
}

// The side is written with one decimal, so 96 reads 96.0, and the phase uses the same words that
// fromRaw accepts.
QList<VornBlockState::Value> logoStateValues(const VornLogoStyle& style)
{
    return {{QStringLiteral("phase"), VornLogoPhases::rawValue(style.phase)},
            {QStringLiteral("side"), QString::number(style.side, 'f', 1)},
            {QStringLiteral("isClamped"), flagWord(style.isClamped)},
            {QStringLiteral("showsMissingCaption"), flagWord(style.showsMissingCaption)},
            {QStringLiteral("accessibilityLabel"), style.accessibilityLabel}};
}

const QList<VornBlockState>& logoStates()
{
    static const QList<VornBlockState> states = [] {
        const QString alt = logoKnobAlt();
        // The field defaults already describe a logo with no alt and no size (96 points,
        // unclamped, no caption, the fallback label), so setting the phase gives the same value as
        // resolving with neither.
        VornLogoStyle bare;
        bare.phase = LogoPhase::missing;
        return QList<VornBlockState>{
            logoState(QStringLiteral("no size= — the default square"), VornLogoStyle::resolve(LogoPhase::loading, alt, std::nullopt),
                      {corpusLogoSrc(), alt, std::nullopt}),
            logoState(QStringLiteral("size=8 — clamped to the floor"), VornLogoStyle::resolve(LogoPhase::loading, alt, 8), {corpusLogoSrc(), alt, 8}),
            logoState(QStringLiteral("size=9600 — clamped to the ceiling"), VornLogoStyle::resolve(LogoPhase::loading, alt, 9600),
                      {corpusLogoSrc(), alt, 9600}),
            logoState(QStringLiteral("missing, with alt — the caption fits"), VornLogoStyle::resolve(LogoPhase::missing, alt, std::nullopt),
                      {QString(), alt, std::nullopt}),
            logoState(QStringLiteral("missing, with alt on a small square — the mark alone"), VornLogoStyle::resolve(LogoPhase::missing, alt, 32),
                      {QString(), alt, 32}),
            logoState(QStringLiteral("missing, no alt"), bare, {QString(), std::nullopt, std::nullopt}),
            logoState(QStringLiteral("loaded"), VornLogoStyle::resolve(LogoPhase::loaded, alt, std::nullopt), {loadedLogoSrc(), alt, std::nullopt}),
        };
    }();
    return states;
}

const QList<VornBlockProp>& logoProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("src"), QStringLiteral("String"), P::attribute(QStringLiteral("src")),
         QStringLiteral("an absolute URL, a data: URI or a server-relative path, resolved by the kit's own ImageURLResolver; a src that "
                        "resolves to no URL draws the missing card at once")},
        {QStringLiteral("alt"), QStringLiteral("String?"), P::attribute(QStringLiteral("alt")),
         QStringLiteral("what the screen reader reads (the word Logo when there is none) and the words under the missing card's mark on "
                        "a square at least captionMinSide across")},
        {QStringLiteral("size"), QStringLiteral("UInt32?"), P::attribute(QStringLiteral("size")),
         QStringLiteral("the square's edge in points, verbatim off the wire — parse_logo takes it only where it parses as a number, and "
                        "VornLogoStyle.side clamps it between minSize and maxSize (no size= is defaultSize)")},
    };
    return props;
}

const QList<VornBlockMetric>& logoMetrics()
{
    const QString pt = QStringLiteral("pt");
    // Values are read from the constants the views draw with, but the names are plain text and
    // must be changed by hand if a constant is renamed.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("defaultSize"), LogoM::defaultSize, pt},       {QStringLiteral("minSize"), LogoM::minSize, pt},
        {QStringLiteral("maxSize"), LogoM::maxSize, pt},               {QStringLiteral("cornerRadius"), LogoM::cornerRadius, pt},
        {QStringLiteral("verticalInset"), LogoM::verticalInset, pt},   {QStringLiteral("missingSpacing"), LogoM::missingSpacing, pt},
        {QStringLiteral("captionInset"), LogoM::captionInset, pt},     {QStringLiteral("captionMinSide"), LogoM::captionMinSide, pt},
        {QStringLiteral("missingGlyphSize"), LogoM::missingGlyphSize, pt},
    };
    return metrics;
}

LogoKnobProps logoKnobProps(const VornBlockKnobValues& values)
{
    LogoKnobProps props;
    props.src = values.isOn(QStringLiteral("src")) ? corpusLogoSrc() : QString();
    if (values.isOn(QStringLiteral("alt"))) props.alt = logoKnobAlt();
    bool read = false;
    // The flag turns false for the default word, so size stays absent and the 96-point default
    // applies; a pick of 8 is passed on as 8 and clamped later by the style.
    const uint size = values.pick(QStringLiteral("size")).toUInt(&read, 10);
    if (read) props.size = size;
    return props;
}

QString logoKnobCode(const VornBlockKnobValues& values) { return logoCode(logoKnobProps(values)); }

const VornBlockKnobs& logoKnobs()
{
    // The knob names are the keys logoKnobProps looks up, so both must change together. The
    // starting values, alt and src on with size 96, reproduce the first example.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("alt"), true), VornBlockKnob::toggle(QStringLiteral("src"), true),
         VornBlockKnob::pick(QStringLiteral("size"), logoKnobSizes(), QStringLiteral("96"))},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornLogo(logoKnobProps(values), parent); },
        logoKnobCode,
    };
    return knobs;
}

const VornBlockEntry& logo()
{
    // The code snippet and the markup after it both describe the first example. The snippet is
    // generated, but the markup is literal text, so a change to the sample source, alt or size has
    // to be repeated there.
    static const VornBlockEntry entry{
        QStringLiteral("logo"),
        QStringLiteral("VornLogo"),
        QStringLiteral("LogoBlockView"),
        QStringLiteral("VornLogoStyle"),
        QStringLiteral("Blocks/Logo"),
        VornBlockTier::site,
        QStringLiteral("The logo — a centred brand or product mark drawn as a square whose edge the author names, clamped between a "
                       "floor and a ceiling; an unresolvable source draws the missing card at once, never an endless pulse."),
        VornLogoStyle::glyph,
        logoExamples(),
        logoStates(),
        logoProps(),
        logoMetrics(),
        logoCode({corpusLogoSrc(), logoKnobAlt(), 96}),
        QStringLiteral("::logo[src=/logo.png alt=\"Vorn\" size=96]\n::"),
        logoKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
