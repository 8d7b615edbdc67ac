#pragma once
// What the product grid decides before it draws: how many columns a group takes (its own count, the
// block's count for the size class, or the mode's fallback, held to one to three), what a tile's `bg`
// word paints and in which ink its copy sits, and what an emblem word shows. Pure.
#include "VornDocKit/Blocks/Features/VornPerClassColumns.h"
#include "VornDocKit/Primitives/VornDocTileBackground.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace VornDocKit {

namespace VornProductGridMetrics {
inline constexpr double groupSpacing = 16;
inline constexpr double groupHeadSpacing = 10;
inline constexpr double cardSpacing = 8;
inline constexpr double tileSpacing = 10;
inline constexpr double cardPaddingVertical = 12;
inline constexpr double cardPaddingHorizontal = 14;
inline constexpr double cardRowSpacing = 12;
inline constexpr double cardEmblemSide = 28;
inline constexpr double tilePaddingVertical = 28;
inline constexpr double tilePaddingHorizontal = 16;
inline constexpr double tileStackSpacing = 8;
inline constexpr double tileEmblemSide = 40;
inline constexpr double tileImageHeight = 132;
inline constexpr double tileImagePointSize = 480;
inline constexpr double emblemGlyphRatio = 0.7;
inline constexpr double ctaSpacing = 14;
inline constexpr double ctaPaddingTop = 2;
inline constexpr double minColumns = 1;
inline constexpr double maxColumns = 3;
inline constexpr double defaultColumns = 1;
inline constexpr double defaultTileColumns = 2;
inline constexpr double cardTextSpacing = 2;
inline constexpr double cardTaglineLineLimit = 2;
inline constexpr double taglineInkAlphaDark = 0.7;
inline constexpr double taglineInkAlphaLight = 0.8;
} // namespace VornProductGridMetrics

// One call to action under a tile's copy.
struct VornProductCta {
    QString label;
    QString hint;
    std::function<void()> action = [] {};
};

struct VornProductItem {
    QString name;
    std::optional<QString> emblem;
    std::optional<QString> tagline;
    std::optional<QString> bg;
    bool isLink = false;
    QString hint;
    std::function<void()> action = [] {};
    std::vector<VornProductCta> ctas;
};

struct VornProductGroup {
    std::optional<QString> label;
    std::optional<int> cols;
    std::vector<VornProductItem> items;
};

// A parsed emblem word: a glyph's name, a picture's source, or nothing.
struct VornProductEmblem {
    enum class Kind : quint8 { glyph, image, none };
    Kind kind = Kind::none;
    QString value;
    friend bool operator==(const VornProductEmblem&, const VornProductEmblem&) = default;
};

struct VornProductGridStyle {
    bool tiles = false;
    int groupCount = 0;

    static VornProductGridStyle resolve(bool tiles, const std::vector<VornProductGroup>& groups);
    static int columns(std::optional<int> group, const std::optional<VornPerClassColumns>& block, VornDocSizeClass sizeClass, bool tiles);
    static VornDocTileBackground::Spec background(const std::optional<QString>& word) { return VornDocTileBackground::resolve(word); }
    // The ink's colours over `primary` and `secondary`, the scheme's own label colours.
    static QColor titleInk(const VornDocTileBackground::Spec& spec, const QColor& primary);
    static QColor taglineInk(const VornDocTileBackground::Spec& spec, const QColor& secondary);
    static VornProductEmblem emblem(const std::optional<QString>& word);

    friend bool operator==(const VornProductGridStyle&, const VornProductGridStyle&) = default;
};

} // namespace VornDocKit
