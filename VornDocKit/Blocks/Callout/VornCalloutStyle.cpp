/*
 * Turns a callout's kind, title flag and reading style into the values its panel is drawn from:
 * symbol name, tint, fonts and spacing. resolve() fills the record, and the font methods later
 * read its optional sizes, where an unset size means a shared text style. The per-kind lookups are
 * static switches, so they need no resolved record. Authored words enter through kindFrom(), while
 * exact raw names enter through kindFromRaw().
 */
#include "VornDocKit/Blocks/Callout/VornCalloutStyle.h"

#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"
#include "VornDocKit/Words.h"

namespace VornDocKit {

namespace CalloutM = VornCalloutMetrics;

QString VornCalloutStyle::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::note: return QStringLiteral("note");
    case Kind::info: return QStringLiteral("info");
    case Kind::tip: return QStringLiteral("tip");
    case Kind::warning: return QStringLiteral("warning");
    case Kind::danger: return QStringLiteral("danger");
    case Kind::success: return QStringLiteral("success");
    }
    // Reached only by a value outside the enumerators, such as one cast from a number. It answers
    // as info, as symbol() and tintWord() do.
    return QStringLiteral("info");
}

std::optional<VornCalloutStyle::Kind> VornCalloutStyle::kindFromRaw(const QString& raw)
{
    // Searching through rawValue keeps both directions on one spelling table. "Warning" and "warn"
    // find nothing here, though kindFrom accepts both.
    for (Kind kind : allKinds)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

VornCalloutStyle::Kind VornCalloutStyle::kindFrom(const QString& word)
{
    // Folding comes first because the comparisons below are exact: " Error\n" becomes "error" and
    // gives danger. "info" has no test of its own and reaches the last return.
    const QString folded = trimSpacesTabsAndNewlines(word).toString().toLower();
    if (folded == u"warning" || folded == u"warn") return Kind::warning;
    if (folded == u"danger" || folded == u"error") return Kind::danger;
    if (folded == u"tip") return Kind::tip;
    if (folded == u"note") return Kind::note;
    if (folded == u"success") return Kind::success;
    return Kind::info;
}

QString VornCalloutStyle::symbol(Kind kind)
{
    switch (kind) {
    case Kind::note: return QStringLiteral("note.text");
    case Kind::info: return QStringLiteral("info.circle.fill");
    case Kind::tip: return QStringLiteral("lightbulb.fill");
    case Kind::warning: return QStringLiteral("exclamationmark.triangle.fill");
    case Kind::danger: return QStringLiteral("xmark.octagon.fill");
    case Kind::success: return QStringLiteral("checkmark.seal.fill");
    }
    return QStringLiteral("info.circle.fill");
}

VornDocColorWord VornCalloutStyle::tintWord(Kind kind)
{
    switch (kind) {
    case Kind::note: return VornDocColorWord::gray;
    case Kind::info: return VornDocColorWord::blue;
    case Kind::tip: return VornDocColorWord::yellow;
    case Kind::warning: return VornDocColorWord::orange;
    case Kind::danger: return VornDocColorWord::red;
    case Kind::success: return VornDocColorWord::green;
    }
    return VornDocColorWord::blue;
}

QColor VornCalloutStyle::tint(Platform::ViewKit::Scheme scheme) const
{
    return VornDocColorWords::color(tintWord(kind), scheme);
}

QFont VornCalloutStyle::titleFont() const
{
    if (!titleSize) return textStyleFont(TextStyle::subheadline, QFont::DemiBold);
    return VornDocFonts::systemFont(*titleSize, QFont::DemiBold);
}

QFont VornCalloutStyle::bodyFont() const
{
    if (!bodySize) return VornDocTypography::body();
    return VornDocFonts::systemFont(*bodySize);
}

QFont VornCalloutStyle::symbolFont()
{
    // The weight is set on a local copy, so the body font used elsewhere keeps its own.
    QFont font = VornDocTypography::body();
    font.setWeight(QFont::DemiBold);
    return font;
}

VornCalloutStyle VornCalloutStyle::resolve(Kind kind, bool hasTitle, VornDocReadingStyle reading)
{
    VornCalloutStyle style;
    style.kind = kind;
    style.showsTitle = hasTitle;
    if (reading == VornDocReadingStyle::dorIdu) {
        style.titleSize = CalloutM::dorIduTitleSize;
        style.bodySize = CalloutM::dorIduBodySize;
        style.bodyLineSpacing = CalloutM::dorIduBodyLineSpacing;
        style.dorIdu = true;
    } else {
        // Both sizes stay unset here, which is what sends titleFont() and bodyFont() to their
        // shared styles.
        style.bodyLineSpacing = CalloutM::standardBodyLineSpacing;
    }
    return style;
}

} // namespace VornDocKit
