#pragma once
// The app manifest's display decisions: the display name ("App" when blank), the deployment facts as
// chips in one fixed order (a port of 0 is no port), the body's leading prose as the subtitle, whether
// children exist, and the sentence the head reads as.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include "VornDocKit/Primitives/VornDocCardWords.h"

#include <cstdint>
#include <optional>

namespace VornDocKit {

using VornAppManifestChip = VornDocFactChip;

struct VornAppManifestStyle {
    QString name;
    QList<VornAppManifestChip> chips;
    std::optional<QString> subtitle;
    bool hasChildren = false;
    int childCount = 0;
    QString accessibilityLabel;

    static QString defaultName() { return QStringLiteral("App"); }
    static QString headSymbol() { return QStringLiteral("square.stack.3d.up"); }
    static QString emptyLabel() { return QStringLiteral("No child blocks"); }
    static QString emptyDetail() { return QStringLiteral("the manifest declares itself"); }
    static const QStringList& chipOrder();

    static QString portWord(std::optional<std::uint32_t> port) { return VornDocCardWords::numberWord(port); }
    // The prose before the first directive line, its lines trimmed and joined by one blank; none when empty.
    static std::optional<QString> leadingProse(const QString& content);

    static VornAppManifestStyle resolve(const std::optional<QString>& name, const std::optional<QString>& binary,
                                        const std::optional<QString>& region, std::optional<std::uint32_t> port,
                                        const std::optional<QString>& platform, const std::optional<QString>& auth,
                                        const QString& content, int childCount);

    friend bool operator==(const VornAppManifestStyle&, const VornAppManifestStyle&) = default;
};

namespace VornAppManifestMetrics {
inline constexpr double padding = 14;
inline constexpr double spacing = VornDocCardMetrics::spacing;
inline constexpr double headSpacing = 6;
inline constexpr double nameSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double chipSpacing = VornDocCardMetrics::chipSpacing;
inline constexpr double chipPaddingHorizontal = VornDocCardMetrics::chipPaddingHorizontal;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
inline constexpr double childSpacing = 10;
inline constexpr double cornerRadius = 10;
inline constexpr double backgroundOpacity = 0.6;
} // namespace VornAppManifestMetrics

} // namespace VornDocKit
