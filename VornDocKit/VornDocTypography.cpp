/*
 * Builds the fonts of document text along two routes. Without a usable font stack, a reading style
 * maps to a text style, whose size and weight go to the system font; with one, the stack's family
 * is combined with fixed sizes and weights. The fixed heading values mirror the text styles, so
 * both routes must be changed together to keep headings the same size.
 */
#include "VornDocKit/VornDocTypography.h"

#include "VornDocKit/VornDocFonts.h"

#include <algorithm>

namespace VornDocKit {

qreal textStyleSize(TextStyle style) {
    switch (style) {
        case TextStyle::largeTitle: return 34;
        case TextStyle::title: return 28;
        case TextStyle::title2: return 22;
        case TextStyle::title3: return 20;
        case TextStyle::headline: return 17;
        case TextStyle::body: return 17;
        case TextStyle::callout: return 16;
        case TextStyle::subheadline: return 15;
        case TextStyle::footnote: return 13;
        case TextStyle::caption: return 12;
        case TextStyle::caption2: return 11;
    }
    // The switch has no default label, so a compiler can warn about an enumerator without a case;
    // this line serves only values outside the enum.
    return 17;
}

QFont::Weight textStyleWeight(TextStyle style) {
    return style == TextStyle::headline ? QFont::DemiBold : QFont::Normal;
}

QFont textStyleFont(TextStyle style, std::optional<QFont::Weight> weight) {
    return VornDocFonts::systemFont(textStyleSize(style), weight.value_or(textStyleWeight(style)));
}

QFont textStyleMonoFont(TextStyle style) { return VornDocTypography::monospaced(VornDocFonts::systemFont(textStyleSize(style))); }

namespace VornDocTypography {

namespace {
int clampedLevel(int level) { return std::clamp(level, firstHeadingLevel, lastHeadingLevel); }
}  // namespace

QFont body() { return textStyleFont(bodyTextStyle); }

QFont bodyItalic() {
    QFont font = body();
    font.setItalic(true);
    return font;
}

QFont bodyCode() { return textStyleMonoFont(bodyTextStyle); }

QFont meta() { return textStyleFont(TextStyle::caption); }
QFont meta(QFont::Weight weight) { return textStyleFont(TextStyle::caption, weight); }

QFont monospaced(QFont font) {
    // Registering once is enough: asking again would check the display face each time, and cards ask
    // for the monospaced face for every chip, pill and value they build.
    static const bool registered = (VornDocFonts::registerBundledFonts(), true);
    (void)registered;
    font.setFamily(QStringLiteral("JetBrains Mono"));
    // The hint steers Qt to another fixed-width face when the named family is not available.
    font.setStyleHint(QFont::Monospace);
    return font;
}

QFont heading(int level) {
    switch (clampedLevel(level)) {
        case 1: return textStyleFont(TextStyle::title, QFont::Bold);
        case 2: return textStyleFont(TextStyle::title3, QFont::DemiBold);
        // No weight is passed, because the headline style is already semibold by itself; this
        // matches headingWeight(3).
        case 3: return textStyleFont(TextStyle::headline);
        case 4: return textStyleFont(TextStyle::subheadline, QFont::Bold);
        case 5: return textStyleFont(TextStyle::footnote, QFont::DemiBold);
        default: return textStyleFont(TextStyle::caption, QFont::DemiBold);
    }
}

qreal headingPointSize(int level) {
    static constexpr qreal sizes[] = {28, 20, 17, 15, 13, 12};
    // Clamping keeps the index within 0 to 5: level 9 becomes 6 and reads 12, level 0 becomes 1
    // and reads 28.
    return sizes[clampedLevel(level) - 1];
}

QFont::Weight headingWeight(int level) {
    const int l = clampedLevel(level);
    return l == 1 || l == 4 ? QFont::Bold : QFont::DemiBold;
}

QFont heading(int level, const std::optional<QString>& display) {
    // A missing stack or one that resolves to nothing takes the text style route, so the fixed
    // values are used only with a resolved family.
    if (!VornDocFonts::resolve(display)) return heading(level);
    return VornDocFonts::font(display, headingPointSize(level), headingWeight(level));
}

QFont body(const std::optional<QString>& stack) {
    if (!VornDocFonts::resolve(stack)) return body();
    return VornDocFonts::font(stack, bodyPointSize, QFont::Normal);
}

}  // namespace VornDocTypography

}  // namespace VornDocKit
