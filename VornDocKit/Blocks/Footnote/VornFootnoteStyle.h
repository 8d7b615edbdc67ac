#pragma once
// The footnote row's display decisions: the marker (the authored id, trimmed, or none), whether there is
// a citation to draw or the placard, and the one accessibility label the row reads as.
#include <QString>

#include <optional>

namespace VornDocKit {

struct VornFootnoteStyle {
    std::optional<QString> id;
    bool hasBody = false;
    bool isEmpty = true;
    QString accessibilityLabel;

    static QString title() { return QStringLiteral("Footnote"); }
    static QString emptyDetail() { return QStringLiteral("no citation"); }
    static QString glyph() { return QStringLiteral("bookmark"); }
    static QString headSymbol() { return QStringLiteral("bookmark"); }

    // Trimmed of white space and line breaks; none when absent or blank.
    static std::optional<QString> trimmedId(const std::optional<QString>& id);
    static VornFootnoteStyle resolve(const std::optional<QString>& id, const QString& content);

    friend bool operator==(const VornFootnoteStyle&, const VornFootnoteStyle&) = default;
};

namespace VornFootnoteMetrics {
inline constexpr double hairline = 1;
inline constexpr double topPadding = 6;
inline constexpr double spacing = 6;
} // namespace VornFootnoteMetrics

} // namespace VornDocKit
