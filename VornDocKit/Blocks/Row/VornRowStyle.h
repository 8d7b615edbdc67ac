/*
 * Holds the row's numbers as compile-time constants, and the struct that carries one resolved set
 * of them. The struct is a plain value compared field by field, so flag combinations that lead to
 * the same look within a variant compare equal. Its member defaults are mostly zeros: a blank for
 * resolve to fill, not a look to draw with.
 */
#pragma once
// The look of the kit's universal list row, decided in one place: a pure function of the variant and the
// row's five flags. The row itself decides nothing; every number it draws with is a named metric here.
#include <QFont>
#include <QString>

#include <array>
#include <optional>

namespace VornDocKit {

namespace VornRowMetrics {
inline constexpr qreal paddingHorizontal = 10;
inline constexpr qreal paddingVertical = 6;
inline constexpr qreal cornerRadius = 0;
inline constexpr qreal gap = 8;
inline constexpr qreal titleSize = 13;
inline constexpr qreal subtitleSize = 11;
inline constexpr qreal titleSubtitleSpacing = 1;
inline constexpr qreal standardMinHeight = 42;
inline constexpr qreal compactTitleSize = 12;
inline constexpr qreal compactMinHeight = 24;
inline constexpr qreal iconCell = 16;
inline constexpr qreal personCell = 20;
inline constexpr qreal glyphSize = 14;
// line puts its glyph in a cell of personCell's 20, because this 18 would overflow the 16 of
// iconCell.
inline constexpr qreal lineGlyphSize = 18;
inline constexpr qreal lineMinHeight = 30;
inline constexpr qreal avatarLabelSize = 9;
inline constexpr qreal listCell = 36;
inline constexpr qreal listTileRadius = 10;
inline constexpr qreal listGlyphSize = 24;
inline constexpr qreal listTitleSize = 15;
inline constexpr qreal listSubtitleSize = 12;
inline constexpr qreal listMinHeight = 48;
inline constexpr qreal listAvatarLabelSize = 13;
// resolve copies this into tileAlpha for the five variants alike; it is tileRadius that sets list
// apart.
inline constexpr qreal listTileAlpha = 0.12;
inline constexpr qreal hoverAlpha = 0.1;
inline constexpr qreal disabledOpacity = 0.5;
inline constexpr qreal emptyOpacity = 0.55;
inline constexpr qreal actionRowTopSpacing = 4;
inline constexpr qreal trailingSpacing = 4;
inline constexpr qreal pillPaddingHorizontal = 6;
inline constexpr qreal pillPaddingVertical = 2;
inline constexpr qreal actionRowSpacing = 6;
inline constexpr qreal actionChipPaddingHorizontal = 10;
inline constexpr qreal actionChipPaddingVertical = 4;
inline constexpr qreal actionChipAlpha = 0.12;
} // namespace VornRowMetrics

struct VornRowStyle {
    enum class Variant : quint8 { standard, compact, wide, line, list };
    enum class TitleRole : quint8 { primary, secondary, accent };

    Variant variant = Variant::standard;
    qreal titleSize = 0;
    qreal subtitleSize = 0;
    QFont::Weight titleWeight = QFont::Normal;
    TitleRole titleRole = TitleRole::primary;
    bool monospaced = false;
    bool strikethrough = false;
    int titleLineLimit = 1;
    bool showsSubtitle = false;
    qreal opacity = 1;
    bool hoverable = false;
    // Set together with hoverable to the reverse of isDisabled; accessibilityValue reads it to
    // report "disabled".
    bool interactive = false;
    bool fillsOpen = false;
    // Empty for wide, so test it before reading. The other four carry a number, from 24 for
    // compact to 48 for list.
    std::optional<qreal> minHeight;
    qreal leadingCell = 0;
    qreal glyphSize = 0;
    bool truncatesMiddle = false;
    // Equals leadingCell in line (20) and list (36), but is larger than it in the other three, 20
    // against 16.
    qreal personCell = 0;
    qreal avatarLabelSize = 0;
    // Set for list alone; empty for the other variants.
    std::optional<qreal> tileRadius;
    qreal tileAlpha = 0;

    friend bool operator==(const VornRowStyle&, const VornRowStyle&) = default;

    static VornRowStyle resolve(Variant variant, bool isOpen, bool isDisabled, bool isDone, bool isAction,
                                bool isUnread);

    QFont titleFont() const;
    QFont subtitleFont() const;
    // "disabled", else "done", else "open", else none.
    std::optional<QString> accessibilityValue() const;

    static QString rawValue(Variant variant);
    // Exact, case-sensitive; any other word is no variant (the caller picks its fallback).
    static std::optional<Variant> variantFrom(const QString& raw);
    // variantFrom searches this list, so a new enumerator must be added here as well as in
    // rawValue, or its word will not be recognised.
    static constexpr std::array<Variant, 5> allVariants{Variant::standard, Variant::compact, Variant::wide,
                                                        Variant::line, Variant::list};
    static QString caseName(TitleRole role);
};

} // namespace VornDocKit
