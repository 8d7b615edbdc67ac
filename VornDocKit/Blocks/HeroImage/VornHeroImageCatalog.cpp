/*
 * Builds the hero image's gallery page from small helpers that turn a set of props into the code a
 * reader copies and into a builder for the live widget. The lists are function-local statics, and
 * heroImage() gathers them into one entry, so its first call builds whichever of them do not exist
 * yet. None of them may call heroImage() back, because that would re-enter a static still being
 * initialised.
 */
#include "VornDocKit/Blocks/HeroImage/VornHeroImageCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

#include <QBuffer>

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace HeroImageM = VornHeroImageMetrics;
using Phase = VornHeroImageStyle::Phase;

const QString heroAlt = QStringLiteral("Hero image");

QString heroImageCode(const VornHeroImage::Props& props)
{
    QList<CodeArgument> arguments{{QStringLiteral("src"), codeString(props.src)}};
    // An absent alt drops the argument altogether, while one that is present but empty is still
    // written out, so the snippet keeps the two cases apart.
    if (props.alt) arguments << CodeArgument{QStringLiteral("alt"), codeString(*props.alt)};
    return codeCall(QStringLiteral("VornHeroImage"), arguments);
}

VornBlockViewBuilder heroImageView(const VornHeroImage::Props& props)
{
    // The lambda holds its own copy of the props: callers here pass temporaries and locals, which
    // are gone by the time the gallery runs the builder. Each run makes a new widget under the
    // given parent.
    return [props](QWidget* parent) -> QWidget* { return new VornHeroImage(props, parent); };
}

VornBlockExample heroImageExample(QString title, const VornHeroImage::Props& props)
{
    return {std::move(title), heroImageExampleWidth, heroImageCode(props), heroImageView(props)};
}

VornBlockState heroImageState(QString name, Phase phase, const VornHeroImage::Props& props)
{
    // The phase feeds the listed values and is not handed to the widget, which works out its own
    // phase from the props. A state therefore has to pair its phase with a source that leads
    // there, as "loaded" does with a picture carried in its own address.
    return {std::move(name), heroImageStateValues(VornHeroImageStyle::resolve(phase, props.alt)), heroImageView(props)};
}

} // namespace

const QString& loadedHeroImageSrc()
{
    static const QString src = [] {
        // One RGB32 pixel is enough to take the widget through a real decode with no server or
        // file.
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(QColor(0x3a, 0x6e, 0xa5));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A buffer has no file name to infer a format from, so PNG is named here, and it must
        // agree with the image/png in the address below. QBuffer writes straight into bytes, so
        // they are complete once save returns.
        pixel.save(&buffer, "PNG");
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
    }();
    return src;
}

const QList<VornBlockExample>& heroImageExamples()
{
    static const QList<VornBlockExample> examples{
        heroImageExample(QStringLiteral("The corpus banner (no server here, so the missing card)"), {corpusHeroImageSrc, heroAlt}),
        heroImageExample(QStringLiteral("No alt text"), {corpusHeroImageSrc, std::nullopt}),
        heroImageExample(QStringLiteral("An unresolvable source"), {QString(), QStringLiteral("The banner that never arrived")}),
    };
    return examples;
}

QList<VornBlockState::Value> heroImageStateValues(const VornHeroImageStyle& style)
{
    return {{QStringLiteral("phase"), rawValue(style.phase)},
            {QStringLiteral("showsMissingCaption"), flagWord(style.showsMissingCaption)},
            {QStringLiteral("accessibilityLabel"), style.accessibilityLabel}};
}

const QList<VornBlockState>& heroImageStates()
{
    // The two missing states differ in the caption flag but not in the label: with the alt the
    // flag is true and the label is the alt, "Hero image"; without it the flag is false and the
    // label falls back to those same words.
    static const QList<VornBlockState> states{
        heroImageState(QStringLiteral("loading"), Phase::loading, {corpusHeroImageSrc, heroAlt}),
        heroImageState(QStringLiteral("missing, with alt"), Phase::missing, {QString(), heroAlt}),
        heroImageState(QStringLiteral("missing, no alt"), Phase::missing, {QString(), std::nullopt}),
        heroImageState(QStringLiteral("loaded"), Phase::loaded, {loadedHeroImageSrc(), heroAlt}),
    };
    return states;
}

const QList<VornBlockProp>& heroImageProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("src"), QStringLiteral("String"), P::attribute(QStringLiteral("src")),
         QStringLiteral("an absolute URL or a server-relative path, resolved by the kit's own ImageURLResolver")},
        {QStringLiteral("alt"), QStringLiteral("String?"), P::attribute(QStringLiteral("alt")),
         QStringLiteral("what VoiceOver reads (else \"Hero image\"), and the words under the missing card's mark")},
    };
    return props;
}

const QList<VornBlockMetric>& heroImageMetrics()
{
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("cornerRadius"), HeroImageM::cornerRadius, pt},
        {QStringLiteral("placeholderHeight"), HeroImageM::placeholderHeight, pt},
        {QStringLiteral("pulseOpacity"), HeroImageM::pulseOpacity, QStringLiteral("alpha")},
        {QStringLiteral("pulseDuration"), HeroImageM::pulseDuration, QStringLiteral("s")},
        {QStringLiteral("missingSpacing"), HeroImageM::missingSpacing, pt},
    };
    return metrics;
}

HeroImageKnobProps heroImageKnobProps(const VornBlockKnobValues& values)
{
    // A knob that is off leaves its field at the default, an empty src or no alt. The names asked
    // for here must match those of the toggles in heroImageKnobs().
    HeroImageKnobProps props;
    if (values.isOn(QStringLiteral("src"))) props.src = corpusHeroImageSrc;
    if (values.isOn(QStringLiteral("alt"))) props.alt = heroAlt;
    return props;
}

QString heroImageKnobCode(const VornBlockKnobValues& values)
{
    // Goes through the same knob props as the live view, so the snippet and the widget change
    // together.
    const HeroImageKnobProps props = heroImageKnobProps(values);
    return heroImageCode({props.src, props.alt});
}

const VornBlockKnobs& heroImageKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("alt"), true), VornBlockKnob::toggle(QStringLiteral("src"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            const HeroImageKnobProps props = heroImageKnobProps(values);
            return new VornHeroImage({props.src, props.alt}, parent);
        },
        heroImageKnobCode,
    };
    return knobs;
}

const VornBlockEntry& heroImage()
{
    // The fields are given by position, and the first five are all strings, so two of them swapped
    // would still compile.
    static const VornBlockEntry entry{
        QStringLiteral("hero-image"),
        QStringLiteral("VornHeroImage"),
        QStringLiteral("HeroImageBlockView"),
        QStringLiteral("VornHeroImageStyle"),
        QStringLiteral("Blocks/HeroImage"),
        VornBlockTier::site,
        QStringLiteral("The hero image — a full-width banner scaled to FIT, never to fill: a landscape source keeps its sides and a "
                       "portrait one is simply allowed to be tall."),
        QStringLiteral("image"),
        heroImageExamples(),
        heroImageStates(),
        heroImageProps(),
        heroImageMetrics(),
        heroImageCode({corpusHeroImageSrc, heroAlt}),
        QStringLiteral("::hero-image[src=/img/hero.png alt=\"Hero image\"]\n::"),
        heroImageKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
