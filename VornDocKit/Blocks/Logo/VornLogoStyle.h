#pragma once
// What the logo decides before it draws: the square's edge (the authored size held between a floor and a
// ceiling, a default without one), whether that clamped, whether the missing card may carry the alt, and
// what assistive technology reads. Pure.
#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace VornDocKit {

namespace VornLogoMetrics {
inline constexpr double defaultSize = 96;
inline constexpr double minSize = 24;
inline constexpr double maxSize = 320;
inline constexpr double cornerRadius = 8;
inline constexpr double verticalInset = 12;
inline constexpr double missingSpacing = 6;
inline constexpr double captionInset = 6;
inline constexpr double captionMinSide = 64;
inline constexpr double missingGlyphSize = 24;
} // namespace VornLogoMetrics

struct VornLogoStyle {
    enum class Phase : quint8 { loading, loaded, missing };

    static inline const QString glyph = QStringLiteral("image");
    static inline const QString fallbackLabel = QStringLiteral("Logo");

    Phase phase = Phase::loading;
    double side = VornLogoMetrics::defaultSize;
    bool isClamped = false;
    bool showsMissingCaption = false;
    QString accessibilityLabel = fallbackLabel;

    static VornLogoStyle resolve(Phase phase, const std::optional<QString>& alt, std::optional<std::uint32_t> size);
    static double sideFor(std::optional<std::uint32_t> size);
    static QString accessibilityLabelFor(const std::optional<QString>& alt);
    // No address can never load: missing at once.
    static Phase phaseForResolvedURL(const std::optional<QUrl>& resolved) { return resolved ? Phase::loading : Phase::missing; }

    friend bool operator==(const VornLogoStyle&, const VornLogoStyle&) = default;
};

namespace VornLogoPhases {
QString rawValue(VornLogoStyle::Phase phase);
std::optional<VornLogoStyle::Phase> fromRaw(QStringView raw);
const QList<VornLogoStyle::Phase>& all();
} // namespace VornLogoPhases

} // namespace VornDocKit
