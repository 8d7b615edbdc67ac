/*
 * Turns the grid's inputs into drawing decisions and keeps nothing between calls: a column count
 * held in range, text inks that follow a tile's background, and a typed emblem read from a raw
 * word. The functions don't depend on each other, so they can be called in any order.
 */
#include "VornDocKit/Blocks/ProductGrid/VornProductGridStyle.h"

#include "VornDocKit/Words.h"

#include <algorithm>

namespace VornDocKit {

namespace GridM = VornProductGridMetrics;

VornProductGridStyle VornProductGridStyle::resolve(bool tiles, const std::vector<VornProductGroup>& groups)
{
    return {tiles, static_cast<int>(groups.size())};
}

int VornProductGridStyle::columns(std::optional<int> group, const std::optional<VornPerClassColumns>& block, VornDocSizeClass sizeClass,
                                  bool tiles)
{
    int count = 0;
    // A group's own count wins even when it is zero or negative, and the block is asked only when
    // the group has none. With neither, the mode's default returns here, before the clamp. A count
    // of 5 gives 3, and 0 gives 1.
    if (group) count = *group;
    else if (!block) return static_cast<int>(tiles ? GridM::defaultTileColumns : GridM::defaultColumns);
    else count = block->value(sizeClass);
    return std::clamp(count, static_cast<int>(GridM::minColumns), static_cast<int>(GridM::maxColumns));
}

QColor VornProductGridStyle::titleInk(const VornDocTileBackground::Spec& spec, const QColor& primary)
{
    switch (spec.ink) {
    case VornDocTileBackground::Ink::theme: return primary;
    case VornDocTileBackground::Ink::pinnedDark: return Qt::black;
    case VornDocTileBackground::Ink::pinnedLight: return Qt::white;
    }
    return primary;
}

QColor VornProductGridStyle::taglineInk(const VornDocTileBackground::Spec& spec, const QColor& secondary)
{
    QColor ink = secondary;
    switch (spec.ink) {
    case VornDocTileBackground::Ink::theme: return secondary;
    case VornDocTileBackground::Ink::pinnedDark:
        ink = Qt::black;
        ink.setAlphaF(static_cast<float>(GridM::taglineInkAlphaDark));
        return ink;
    case VornDocTileBackground::Ink::pinnedLight:
        ink = Qt::white;
        ink.setAlphaF(static_cast<float>(GridM::taglineInkAlphaLight));
        return ink;
    }
    return ink;
}

VornProductEmblem VornProductGridStyle::emblem(const std::optional<QString>& word)
{
    if (!word) return {};
    const QStringView trimmed = trimSpacesAndTabs(*word);
    if (trimmed.isEmpty()) return {};
    if (!trimmed.startsWith(u"icon:")) return {VornProductEmblem::Kind::image, trimmed.toString()};
    // Trimmed again because spaces may follow the prefix: "icon: star" gives the glyph "star". The
    // prefix match is case-sensitive, so "Icon:star" is read as an image source.
    const QStringView name = trimSpacesAndTabs(trimmed.mid(5));
    if (name.isEmpty()) return {};
    return {VornProductEmblem::Kind::glyph, name.toString()};
}

} // namespace VornDocKit
