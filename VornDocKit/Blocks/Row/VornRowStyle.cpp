/*
 * Turns a row's variant and five flags into one plain value holding the sizes, weight, title role,
 * minimum height and opacity to draw with. resolve first settles what the flags decide, then lays
 * down shared sizes, then lets the variant's case override them, so that last step has the final
 * say on sizes. The font getters and accessibilityValue read the finished fields rather than the
 * flags, and the word functions turn enumerators into text and, for variants, back again.
 */
#include "VornDocKit/Blocks/Row/VornRowStyle.h"

#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

namespace VornDocKit {

VornRowStyle VornRowStyle::resolve(Variant variant, bool isOpen, bool isDisabled, bool isDone, bool isAction,
                                   bool isUnread)
{
    namespace M = VornRowMetrics;
    VornRowStyle style;
    style.variant = variant;
    const bool emphasises = variant == Variant::standard || variant == Variant::compact || variant == Variant::wide;
    // line and list titles stay at normal weight whatever the flags say. For the other three, open
    // or unread outranks action: an open action row is DemiBold, a closed, read one Normal, and a
    // row with none of these flags Medium.
    if (!emphasises) style.titleWeight = QFont::Normal;
    else if (isOpen || isUnread) style.titleWeight = QFont::DemiBold;
    else if (isAction) style.titleWeight = QFont::Normal;
    else style.titleWeight = QFont::Medium;
    // Done outranks action, so a finished action row reads secondary and struck through rather
    // than accent.
    style.titleRole = isDone ? TitleRole::secondary : isAction ? TitleRole::accent : TitleRole::primary;
    style.strikethrough = isDone;
    style.monospaced = variant == Variant::compact;
    style.truncatesMiddle = variant == Variant::line;
    style.titleLineLimit = variant == Variant::wide ? 2 : 1;
    style.opacity = isDisabled ? M::disabledOpacity : 1;
    style.hoverable = style.interactive = !isDisabled;
    style.fillsOpen = isOpen;
    style.tileAlpha = M::listTileAlpha;

    style.titleSize = M::titleSize;
    style.subtitleSize = M::subtitleSize;
    style.showsSubtitle = true;
    style.leadingCell = M::iconCell;
    style.glyphSize = M::glyphSize;
    style.personCell = M::personCell;
    style.avatarLabelSize = M::avatarLabelSize;
    switch (variant) {
    case Variant::standard: style.minHeight = M::standardMinHeight; break;
    case Variant::compact:
        style.titleSize = M::compactTitleSize;
        style.showsSubtitle = false;
        style.minHeight = M::compactMinHeight;
        break;
    // wide keeps the shared sizes and leaves minHeight unset, so the style asks for no minimum.
    case Variant::wide: break;
    case Variant::line:
        style.showsSubtitle = false;
        style.minHeight = M::lineMinHeight;
        style.leadingCell = M::personCell;
        style.glyphSize = M::lineGlyphSize;
        break;
    case Variant::list:
        style.titleSize = M::listTitleSize;
        style.subtitleSize = M::listSubtitleSize;
        style.minHeight = M::listMinHeight;
        style.leadingCell = M::listCell;
        style.glyphSize = M::listGlyphSize;
        style.personCell = M::listCell;
        style.avatarLabelSize = M::listAvatarLabelSize;
        style.tileRadius = M::listTileRadius;
        break;
    }
    return style;
}

QFont VornRowStyle::titleFont() const
{
    QFont font = VornDocFonts::systemFont(titleSize, titleWeight);
    // monospaced hands back a font that replaces the first one, so the strike-out is set last, on
    // the font that is returned.
    if (monospaced) font = VornDocTypography::monospaced(font);
    font.setStrikeOut(strikethrough);
    return font;
}

QFont VornRowStyle::subtitleFont() const { return VornDocFonts::systemFont(subtitleSize); }

std::optional<QString> VornRowStyle::accessibilityValue() const
{
    // interactive starts out false in the struct, so a style that did not come from resolve reads
    // as disabled here.
    if (!interactive) return QStringLiteral("disabled");
    if (strikethrough) return QStringLiteral("done");
    if (fillsOpen) return QStringLiteral("open");
    return std::nullopt;
}

QString VornRowStyle::rawValue(Variant variant)
{
    switch (variant) {
    case Variant::standard: return QStringLiteral("standard");
    case Variant::compact: return QStringLiteral("compact");
    case Variant::wide: return QStringLiteral("wide");
    case Variant::line: return QStringLiteral("line");
    case Variant::list: return QStringLiteral("list");
    }
    return {};
}

std::optional<VornRowStyle::Variant> VornRowStyle::variantFrom(const QString& raw)
{
    // An empty word finds no variant, since the five raw values are non-empty.
    for (Variant variant : allVariants)
        if (rawValue(variant) == raw) return variant;
    return std::nullopt;
}

QString VornRowStyle::caseName(TitleRole role)
{
    switch (role) {
    case TitleRole::primary: return QStringLiteral("primary");
    case TitleRole::secondary: return QStringLiteral("secondary");
    case TitleRole::accent: return QStringLiteral("accent");
    }
    return {};
}

} // namespace VornDocKit
