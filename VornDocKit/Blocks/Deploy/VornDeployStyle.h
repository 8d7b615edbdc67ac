#pragma once
// The deploy card's display decisions: the environment as the title word (or a muted "unknown"), six facts
// as chips in their fixed order cut into rows of three, the ledger of the other settings, the empty arm
// and the one sentence the card reads as.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include "VornDocKit/Primitives/VornDocCardWords.h"

#include <cstdint>
#include <optional>

namespace VornDocKit {

using VornDeployChip = VornDocFactChip;

struct VornDeployStyle {
    std::optional<QString> env;
    QString envLabel;
    bool usesFallbackEnv = true;
    QString heading;
    QList<VornDeployChip> chips;
    QList<QList<VornDeployChip>> chipRows;
    QList<VornDocLedgerRow> rows;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Deploy"); }
    static QString separator() { return QStringLiteral("·"); }
    static QString fallbackEnv() { return QStringLiteral("unknown"); }
    static QString glyph() { return QStringLiteral("upload"); }
    static QString headSymbol() { return QStringLiteral("arrow.up.circle"); }
    static QString emptyDetail() { return QStringLiteral("no deploy facts declared"); }
    static QString memoryUnit() { return QStringLiteral("MB"); }
    static constexpr int chipsPerRow = 3;
    static const QStringList& chipOrder();

    static QString word(const std::optional<QString>& text) { return VornDocCardWords::word(text); }
    static QString numberWord(std::optional<std::uint32_t> number) { return VornDocCardWords::numberWord(number); }
    static QString memoryWord(std::optional<std::uint32_t> memory) { return VornDocCardWords::unitWord(memory, memoryUnit()); }
    static QList<QList<VornDeployChip>> chipRowsOf(const QList<VornDeployChip>& chips)
    {
        return VornDocCardWords::chipRows(chips, chipsPerRow);
    }

    static VornDeployStyle resolve(const std::optional<QString>& env, const std::optional<QString>& app,
                                   std::optional<std::uint32_t> machines, std::optional<std::uint32_t> memory,
                                   const std::optional<QString>& autoStop, std::optional<std::uint32_t> minMachines,
                                   const std::optional<QString>& strategy, const QList<VornDocLedgerProperty>& properties);

    friend bool operator==(const VornDeployStyle&, const VornDeployStyle&) = default;
};

namespace VornDeployMetrics {
inline constexpr double padding = VornDocCardMetrics::padding;
inline constexpr double spacing = VornDocCardMetrics::spacing;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double glyphSize = VornDocCardMetrics::glyphSize;
inline constexpr double chipSpacing = VornDocCardMetrics::chipSpacing;
inline constexpr double chipRowSpacing = VornDocCardMetrics::chipRowSpacing;
inline constexpr double chipPaddingHorizontal = VornDocCardMetrics::chipPaddingHorizontal;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
inline constexpr double keyWidth = VornDocCardMetrics::keyWidth;
inline constexpr double rowSpacing = VornDocCardMetrics::rowSpacing;
inline constexpr double columnSpacing = VornDocCardMetrics::columnSpacing;
} // namespace VornDeployMetrics

} // namespace VornDocKit
