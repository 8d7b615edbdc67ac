#pragma once
// The output card's display decisions: the facts of one run (the block it is for, the exit code and its
// tone, the time, the format) trimmed or absent, whether there is a body, and the sentence the head reads
// as. The text itself is never changed and not kept here.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace VornDocKit {

struct VornOutputStyle {
    enum class ExitTone { ok, failed };

    std::optional<QString> forId;
    std::optional<QString> forLabel;
    std::optional<QString> timestamp;
    std::optional<std::int64_t> exit;
    std::optional<QString> exitLabel;
    std::optional<ExitTone> exitTone;
    bool isOk = false;
    std::optional<QString> formatLabel;
    bool hasHead = false;
    bool hasBody = false;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString glyph() { return QStringLiteral("monitor"); }
    static QString headSymbol() { return QStringLiteral("display"); }
    static QString title() { return QStringLiteral("Output"); }
    static QString emptyDetail() { return QStringLiteral("no output, no facts"); }

    static std::optional<QString> fact(const std::optional<QString>& text);
    static std::optional<ExitTone> exitToneOf(std::optional<std::int64_t> exit);
    static std::optional<QString> exitLabelOf(std::optional<std::int64_t> exit);
    static QString toneWord(ExitTone tone);
    // "ok" and "failed"; any other word is no tone.
    static std::optional<ExitTone> tone(const QString& raw);

    static VornOutputStyle resolve(const std::optional<QString>& forId, const std::optional<QString>& timestamp,
                                   std::optional<std::int64_t> exit, const std::optional<QString>& format, const QString& content);

    friend bool operator==(const VornOutputStyle&, const VornOutputStyle&) = default;
};

namespace VornOutputMetrics {
inline constexpr double padding = 12;
inline constexpr double spacing = 8;
inline constexpr double headSpacing = VornDocCardMetrics::headSpacing;
inline constexpr double chipPaddingHorizontal = 6;
inline constexpr double chipPaddingVertical = VornDocCardMetrics::chipPaddingVertical;
inline constexpr double chipCornerRadius = VornDocCardMetrics::chipCornerRadius;
inline constexpr double chipTintAlpha = VornDocCardMetrics::chipTintAlpha;
} // namespace VornOutputMetrics

} // namespace VornDocKit
