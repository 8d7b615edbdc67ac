#pragma once
// The log stream card's display decisions: the bound source and the declared window as the placard's
// detail line, and the sentence it reads as. A document holds no log lines; a host rolls them.
#include <QString>

#include <cstdint>
#include <optional>

namespace VornDocKit {

struct VornLogStreamStyle {
    QString label;
    std::optional<QString> detail;
    std::optional<QString> sourceLine;
    std::optional<QString> tailNote;
    bool isBound = false;
    std::optional<std::uint32_t> tail;
    QString accessibilityLabel;

    static QString glyph() { return QStringLiteral("text.alignleft"); }
    static QString heading() { return QStringLiteral("Log stream"); }
    static QString separator() { return QStringLiteral(" · "); }

    static QString tailNoteFor(std::uint32_t tail) { return QStringLiteral("tail ") + QString::number(tail); }
    static VornLogStreamStyle resolve(const std::optional<QString>& source, std::optional<std::uint32_t> tail);

    friend bool operator==(const VornLogStreamStyle&, const VornLogStreamStyle&) = default;
};

// The placard's own measures, listed by the gallery; the card draws the placard and reads none itself.
namespace VornLogStreamMetrics {
inline constexpr double spacing = 10;
inline constexpr double textSpacing = 2;
inline constexpr double padding = 14;
inline constexpr double cornerRadius = 10;
} // namespace VornLogStreamMetrics

} // namespace VornDocKit
