/*
 * Builds theme values by three routes: from explicit arguments, from the record of a parsed
 * document, and by laying a host's tokens over an existing theme. The small parsers at the top
 * turn authored text into numbers, colours and font stacks, and they report failure as none, so
 * each caller decides what a bad word means. A bad colour takes a fallback, a bad length token
 * leaves the old value, and a bad shadow means no shadow. Derived radii are settled when a theme
 * is built, so `applying` has to bring them along itself when their source changes.
 */
#include "VornDocKit/VornTheme.h"

#include "VornDocKit/Color.h"
#include "VornDocKit/Words.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <vector>

namespace VornDocKit {

namespace {

// Fallbacks when a built-in hex word fails to parse (it never does; the platform's colours stand in).
const QColor fallbackBlue = QColor::fromRgb(0, 122, 255);

// A word that does not parse costs only this one colour; the rest of the theme is still built.
QColor hexOr(QStringView text, const QColor& fallback) { return Color::hex(text).value_or(fallback); }

// The whole text as a C-locale decimal number, or none.
std::optional<double> decimal(QStringView text)
{
    if (text.isEmpty()) return std::nullopt;
    const std::string bytes = text.toString().toStdString();
    std::istringstream in(bytes);
    // The classic locale keeps "." as the decimal point; under a global locale that writes a
    // comma, "0.04" would otherwise stop at the "0".
    in.imbue(std::locale::classic());
    double value = 0;
    in >> std::noskipws >> value;
    // Reaching the end of the text is what makes this a whole-text match: "12" passes, while
    // "12em" and "12 " leave characters unread and give none. Leading white space fails too,
    // because skipping is turned off, so callers trim first.
    if (in.fail() || !in.eof()) return std::nullopt;
    return value;
}

// A number the way a stylesheet tool's float parse reads it: the whole piece, C locale, "nan" and "inf"
// included (they go through the same checks as any other number).
std::optional<double> number(QStringView text)
{
    const QString lower = text.toString().toLower();
    // These words are matched by hand so that the result does not depend on how the stream reads
    // them.
    if (lower == u"nan" || lower == u"+nan" || lower == u"-nan") return std::nan("");
    if (lower == u"inf" || lower == u"+inf" || lower == u"infinity" || lower == u"+infinity") return INFINITY;
    if (lower == u"-inf" || lower == u"-infinity") return -INFINITY;
    return decimal(text);
}

// Blank and missing both become none, so a stored font stack is never an empty string.
std::optional<QString> stack(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QStringView trimmed = trimSpacesTabsAndNewlines(*text);
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed.toString();
}

// NaN is replaced before the clamp because it compares false with both bounds and would come
// through unchanged. An opacity of 1.5 becomes 1; passed on as it was, it would make
// `QColor::fromRgbF` return an invalid colour.
QColor shadowColor(double red, double green, double blue, double opacity)
{
    // Colour channels may leave 0…1 (an extended-range colour); opacity cannot in a QColor.
    return QColor::fromRgbF(float(red / 255), float(green / 255), float(blue / 255),
                            float(std::clamp(std::isnan(opacity) ? 0.0 : opacity, 0.0, 1.0)));
}

} // namespace

// The runs of neighbouring lengths share one type, so swapping two arguments compiles without
// complaint; keep to the declared order. The optional radii are resolved here once, and changing
// `radiusBtn` or `radiusCard` on the result later does not move them.
VornTheme VornTheme::make(QString packId, QColor accent, QColor onAccent, QColor accentInkLight, QColor accentInkDark,
                          qreal radiusCard, qreal radiusBtn, qreal radiusChip, qreal radiusImg, qreal borderW,
                          std::optional<ShadowSpec> cardShadow, bool heroBgIsFlat, std::optional<QString> fontDisplay,
                          std::optional<QString> fontBody, std::optional<qreal> ctaRadius, qreal controlRadius,
                          std::optional<qreal> featureCardRadius, qreal detailsRadius,
                          std::optional<qreal> docPageRadius)
{
    VornTheme t;
    t.packId = std::move(packId);
    t.accent = accent;
    t.onAccent = onAccent;
    t.accentInkLight = accentInkLight;
    t.accentInkDark = accentInkDark;
    t.radiusCard = radiusCard;
    t.radiusBtn = radiusBtn;
    t.radiusChip = radiusChip;
    t.radiusImg = radiusImg;
    t.borderW = borderW;
    t.cardShadow = cardShadow;
    t.heroBgIsFlat = heroBgIsFlat;
    t.fontDisplay = std::move(fontDisplay);
    t.fontBody = std::move(fontBody);
    t.ctaRadius = ctaRadius.value_or(radiusBtn);
    t.controlRadius = controlRadius;
    t.featureCardRadius = featureCardRadius.value_or(radiusCard);
    t.detailsRadius = detailsRadius;
    t.docPageRadius = docPageRadius.value_or(radiusCard);
    return t;
}

const VornTheme& VornTheme::vornSimple()
{
    // Built on first use and then shared by reference for the life of the program. The chip radius
    // of 999 draws as a capsule, and the last five numbers are the call-to-action, control,
    // feature-card, details and document-page radii.
    static const VornTheme pack = make(
        QStringLiteral("vorn"), hexOr(u"#2563eb", fallbackBlue), Qt::white, hexOr(u"#1d4ed8", fallbackBlue),
        hexOr(u"#60a5fa", fallbackBlue), 16, 10, 999, 10, 1,
        ShadowSpec{0, 1, 2, QColor::fromRgbF(15 / 255.f, 23 / 255.f, 42 / 255.f, 0.04f)}, false, std::nullopt,
        std::nullopt, 10, 8, 16, 2, 16);
    return pack;
}

const QString& VornTheme::vornspaceAccentHexString()
{
    static const QString text = QStringLiteral("#2e8ad8");
    return text;
}

const QColor& VornTheme::vornspaceAccent()
{
    // Parsed from the string above, so the text and the colour cannot drift apart.
    static const QColor color = hexOr(vornspaceAccentHexString(), fallbackBlue);
    return color;
}

VornTheme VornTheme::fromNative(const VorndocRender::NativeTheme& native)
{
    const VornTheme& simple = vornSimple();
    VornTheme t;
    t.packId = native.packId;
    t.accent = hexOr(native.accent, simple.accent);
    t.onAccent = hexOr(native.onAccent, Qt::white);
    t.accentInkLight = hexOr(native.accentInkLight, simple.accentInkLight);
    t.accentInkDark = hexOr(native.accentInkDark, simple.accentInkDark);
    t.fontDisplay = stack(native.fontDisplay);
    t.fontBody = stack(native.fontBody);
    // Lengths come over as the document wrote them, negative ones included: the parser already judged them.
    t.radiusCard = native.radiusCard;
    t.radiusBtn = native.radiusBtn;
    t.radiusChip = native.radiusChip;
    t.radiusImg = native.radiusImg;
    t.borderW = native.borderW;
    t.ctaRadius = native.ctaRadius;
    t.controlRadius = native.controlRadius;
    t.featureCardRadius = native.featureCardRadius;
    t.detailsRadius = native.detailsRadius;
    t.docPageRadius = native.docPageRadius;
    t.cardShadow = parseShadow(native.shadow);
    // Only this exact spelling counts, after spaces and tabs are trimmed from the ends. Any other
    // background, even one of the same colour, leaves the flag false.
    t.heroBgIsFlat = trimSpacesAndTabs(native.heroBg) == u"var(--accent)";
    return t;
}

// A chip radius of 999 gives a capsule and a button radius of 10 a rounded rectangle. `cardShape`
// and `imageShape` do not come through here, so they stay rounded rectangles at any radius.
Platform::ViewKit::Shape VornTheme::shapeOfRadius(qreal radius)
{
    return radius >= 100 ? Platform::ViewKit::Shape::capsule() : Platform::ViewKit::Shape::rounded(radius);
}

// " 12PX " is trimmed and lower-cased to "12px", loses its last two characters and gives 12; "12
// px" gives 12 as well, because the number is trimmed again. NaN needs its own test, since it is
// not less than 0.
std::optional<qreal> VornTheme::points(QStringView text)
{
    const QString word = trimSpacesAndTabs(text).toString().toLower();
    if (word == u"0") return 0.0;
    if (!word.endsWith(u"px")) return std::nullopt;
    const auto value = number(trimSpacesAndTabs(QStringView(word).chopped(2)));
    if (!value || std::isnan(*value) || *value < 0) return std::nullopt;
    return *value;
}

// "0 1px 2px rgba(15, 23, 42, 0.04)" gives the offsets 0 and 1, the blur 2 and a colour of 4%
// opacity, the same shadow the default pack has. Lengths are read only from the text before the
// colour.
std::optional<VornTheme::ShadowSpec> VornTheme::parseShadow(QStringView text)
{
    const QStringView trimmed = trimSpacesAndTabs(text);
    if (trimmed.isEmpty() || trimmed.toString().toLower() == u"none") return std::nullopt;
    const qsizetype open = trimmed.indexOf(u"rgba(");
    if (open < 0) return std::nullopt;

    std::vector<double> offsets;
    for (const QString& piece : trimmed.left(open).toString().split(u' ', Qt::SkipEmptyParts)) {
        QString bare = piece;
        bare.remove(QStringLiteral("px"));
        if (const auto value = number(bare)) offsets.push_back(*value);
    }
    // Two lengths are required and the third is the blur, 0 when absent. Further lengths are read
    // but not used.
    if (offsets.size() < 2) return std::nullopt;

    QStringView inside = trimmed.mid(open + 5);
    // Stopping at the first closing bracket keeps later layers out of the channels.
    if (const qsizetype close = inside.indexOf(u')'); close >= 0) inside = inside.left(close);
    std::vector<double> channels;
    for (const QString& piece : inside.toString().split(u',', Qt::SkipEmptyParts))
        if (const auto value = number(trimSpacesAndTabs(piece))) channels.push_back(*value);
    // A piece that is not a number was skipped above, so the count is what rejects it: "rgba(0, 0,
    // 0, 4%)" leaves three channels and gives none.
    if (channels.size() != 4) return std::nullopt;

    return ShadowSpec{offsets[0], offsets[1], offsets.size() >= 3 ? offsets[2] : 0.0,
                      shadowColor(channels[0], channels[1], channels[2], channels[3])};
}

VornTheme VornTheme::applying(const QMap<QString, QString>& tokens) const
{
    VornTheme t = *this;
    bool cardOverridden = false, buttonOverridden = false;
    // Writes the field only when the text parses and reports whether it did, so a bad length keeps
    // the inherited value.
    const auto length = [](const QString& text, qreal& field) {
        if (const auto value = points(text)) {
            field = *value;
            return true;
        }
        return false;
    };
    // The map is walked in key order, not in the order the host wrote. Derived radii are therefore
    // settled after the loop, when all tokens have been seen.
    for (auto it = tokens.cbegin(); it != tokens.cend(); ++it) {
        const QString& name = it.key();
        const QString text = trimSpacesTabsAndNewlines(it.value()).toString();
        // The call stands to the left of `||` so that it runs whatever the flag already holds.
        if (name == u"--ws-radius-card") cardOverridden = length(text, t.radiusCard) || cardOverridden;
        else if (name == u"--ws-radius-btn") buttonOverridden = length(text, t.radiusBtn) || buttonOverridden;
        else if (name == u"--ws-radius-chip") length(text, t.radiusChip);
        else if (name == u"--ws-radius-img") length(text, t.radiusImg);
        else if (name == u"--ws-border-w") length(text, t.borderW);
        else if (name == u"--ws-shadow") t.cardShadow = parseShadow(text);
        else if (name == u"--ws-hero-bg") t.heroBgIsFlat = text == u"var(--accent)";
        else if (name == u"--ws-font-display") t.fontDisplay = text.isEmpty() ? std::nullopt : std::optional(text);
        else if (name == u"--ws-font-body") t.fontBody = text.isEmpty() ? std::nullopt : std::optional(text);
        else if (name == u"--ws-cta-radius") length(text, t.ctaRadius);
        else if (name == u"--ws-control-radius") length(text, t.controlRadius);
        else if (name == u"--ws-feature-card-radius") length(text, t.featureCardRadius);
        else if (name == u"--ws-details-radius") length(text, t.detailsRadius);
        else if (name == u"--ws-doc-page-radius") length(text, t.docPageRadius);
    }
    // Radii derived from another follow it unless the host named them itself, whether or not that
    // entry parsed.
    if (buttonOverridden && !tokens.contains(QStringLiteral("--ws-cta-radius"))) t.ctaRadius = t.radiusBtn;
    // A card token of "24px" over the default pack moves the feature-card and document-page radii
    // from 16 to 24. If the host also sends "1em" for the page, the page stays at 16 while the
    // feature card goes to 24.
    if (cardOverridden) {
        if (!tokens.contains(QStringLiteral("--ws-feature-card-radius"))) t.featureCardRadius = t.radiusCard;
        if (!tokens.contains(QStringLiteral("--ws-doc-page-radius"))) t.docPageRadius = t.radiusCard;
    }
    return t;
}

} // namespace VornDocKit
