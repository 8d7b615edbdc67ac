/*
 * Narrows the shared fact-card style to the database card. The struct supplies fixed words and a
 * resolve() factory whose result lives entirely in the VornDocFactCardStyle base, while the
 * metrics namespace gives the shared card measurements a name of their own for this block.
 */
#pragma once
// The database card's display decisions: the name, volume and shared-auth chips in their fixed order,
// the ledger rows of the other settings, the empty arm and the one sentence the card reads as.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include "VornDocKit/Primitives/VornDocFactCardStyle.h"

#include <cstdint>
#include <optional>

namespace VornDocKit {

// Adds no data members, only static functions, which is why resolve() can build it by
// brace-initialising the base alone. A field added here would also need a value in that
// initialiser.
struct VornInfraDatabaseStyle : VornDocFactCardStyle {
    static QString title() { return QStringLiteral("Database"); }
    static QString glyph() { return QStringLiteral("database"); }
    static QString headSymbol() { return QStringLiteral("cylinder.split.1x2"); }
    static QString emptyDetail() { return QStringLiteral("no database facts declared"); }
    // Passed to unitWord as the unit, so a volume of 10 reads "10 GB".
    static QString volumeUnit() { return QStringLiteral("GB"); }
    static QString sharedWord() { return QStringLiteral("shared"); }
    static const QStringList& chipOrder();

    static QString word(const std::optional<QString>& text) { return VornDocCardWords::word(text); }
    // "10 GB"; absent or zero gives none.
    static std::optional<QString> volumeWord(std::optional<std::uint32_t> volumeGb);

    static VornInfraDatabaseStyle resolve(const std::optional<QString>& name, bool sharedAuth,
                                          std::optional<std::uint32_t> volumeGb, const QList<VornDocLedgerProperty>& properties);

    // Defaulted comparison covers the base subobject, and with no fields here two styles are equal
    // exactly when their bases are.
    friend bool operator==(const VornInfraDatabaseStyle&, const VornInfraDatabaseStyle&) = default;
};

namespace VornInfraDatabaseMetrics {
// Each constant takes its value from VornDocCardMetrics, so a change there reaches this card at
// compile time.
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = VornDocCardMetrics::spacing;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double chipSpacing = VornDocCardMetrics::chipSpacing;
inline constexpr double chipPaddingHorizontal = VornDocCardMetrics::chipPaddingHorizontal;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
inline constexpr double keyWidth = VornDocCardMetrics::keyWidth;
inline constexpr double rowSpacing = VornDocCardMetrics::rowSpacing;
inline constexpr double columnSpacing = VornDocCardMetrics::columnSpacing;
} // namespace VornInfraDatabaseMetrics

} // namespace VornDocKit
