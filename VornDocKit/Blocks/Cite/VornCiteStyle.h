#pragma once
// The citation's display decisions: a definition draws nothing (its entry is printed once by the
// reference list); the chip a host may ask for shows the formatted line, or the key when the line is
// blank, under the label "Reference <key>".
#include <QString>

#include <array>
#include <optional>

namespace VornDocKit {

enum class VornCiteVariant : quint8 { definition, chip };
inline constexpr std::array allVornCiteVariants{VornCiteVariant::definition, VornCiteVariant::chip};
QString rawValue(VornCiteVariant variant);
std::optional<VornCiteVariant> vornCiteVariant(const QString& raw);

struct VornCiteStyle {
    VornCiteVariant variant = VornCiteVariant::definition;
    bool draws = false;
    QString text;
    QString label;

    static VornCiteStyle resolve(const QString& key, const QString& formatted, VornCiteVariant variant);

    friend bool operator==(const VornCiteStyle&, const VornCiteStyle&) = default;
};

namespace VornCiteMetrics {
inline constexpr double chipPaddingHorizontal = 8;
inline constexpr double chipPaddingVertical = 4;
inline constexpr double chipCornerRadius = 6;
inline constexpr double chipSpacing = 6;
inline constexpr double keyGlyphSize = 11;
} // namespace VornCiteMetrics

} // namespace VornDocKit
