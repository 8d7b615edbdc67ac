#pragma once
// Every display decision of the diagram card: the head's title, whether the type chip shows, what the
// body is (the laid-out scene, the raw source, nothing), and the fixed type sizes of the dorIdu reading.
#include "VornDocKit/Renderer/HostValues.h"

#include <QFont>
#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornDiagramMetrics {
inline constexpr double padding = 16;
inline constexpr double spacing = 10;
inline constexpr double headSpacing = 8;
inline constexpr double chipPaddingHorizontal = 8;
inline constexpr double chipPaddingVertical = 3;
inline constexpr double chipAlpha = 0.15;
inline constexpr double rawPadding = 12;
inline constexpr double dorIduHeadSize = 13;
inline constexpr double dorIduGlyphSize = 12.5;
inline constexpr double dorIduChipSize = 11;
inline constexpr double dorIduDslSize = 12.5;
}  // namespace VornDiagramMetrics

struct VornDiagramStyle {
    enum class Body { canvas, raw, none };

    QString title;
    bool showsKind = false;
    Body body = Body::none;
    std::optional<double> headSize;
    std::optional<double> glyphSize;
    std::optional<double> chipSize;
    std::optional<double> dslSize;
    bool dorIdu = false;

    friend bool operator==(const VornDiagramStyle&, const VornDiagramStyle&) = default;

    static inline const QString fallbackTitle = QStringLiteral("Diagram");
    static VornDiagramStyle resolve(const QString& kind, const std::optional<QString>& title, bool hasCanvas, bool hasSource,
                                    VornDocReadingStyle reading);

    QFont headFont() const;
    QFont glyphFont() const;
    QFont chipFont() const;
    QFont dslFont() const;
    // "architecture diagram: Request flow, rendered": the given title, never the fallback.
    QString accessibilityLabel(const QString& kind, const std::optional<QString>& title) const;
};

QString rawValue(VornDiagramStyle::Body body);
std::optional<VornDiagramStyle::Body> diagramBodyFromRaw(QStringView raw);

} // namespace VornDocKit
