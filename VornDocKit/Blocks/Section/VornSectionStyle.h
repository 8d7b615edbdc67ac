#pragma once
// Every display decision of the section card: its background word, the head lines it shows, whether the
// nesting cap stopped it, and whether it holds anything. The eight background words and their fills live
// here too, so an unknown word is always the default tint and never a missing card.
#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace VornDocKit {

struct VornDocEnvironment;

enum class VornSectionBackground { defaultTint, muted, dark, accent, warning, danger, success, none };
inline constexpr std::array allVornSectionBackgrounds{
    VornSectionBackground::defaultTint, VornSectionBackground::muted,  VornSectionBackground::dark,
    VornSectionBackground::accent,      VornSectionBackground::warning, VornSectionBackground::danger,
    VornSectionBackground::success,     VornSectionBackground::none};

namespace VornSectionBackgrounds {
// "default", "muted", …: the case's name.
QString rawValue(VornSectionBackground background);
// Spaces and tabs trimmed, case folded, synonyms read; absent, blank and unknown words are the default.
VornSectionBackground named(const std::optional<QString>& word);
// The card's fill in `environment` (its chrome roles and scheme), tinting with `accent`.
QColor color(VornSectionBackground background, const QColor& accent, const VornDocEnvironment& environment);
} // namespace VornSectionBackgrounds

// The text with spaces and tabs gone from both ends (line breaks stay); absent when nothing is left.
std::optional<QString> nonBlankLine(const std::optional<QString>& text);

struct VornSectionStyle {
    VornSectionBackground background = VornSectionBackground::defaultTint;
    std::optional<QString> headline;
    std::optional<QString> subtitle;
    bool hasHead = false;
    bool isCapped = false;
    bool isEmpty = true;

    static VornSectionStyle resolve(const std::optional<QString>& bg, const std::optional<QString>& headline,
                                    const std::optional<QString>& subtitle, int childCount, bool isCapped);

    friend bool operator==(const VornSectionStyle&, const VornSectionStyle&) = default;
};

namespace VornSectionMetrics {
inline constexpr double spacing = 12;
inline constexpr double padding = 14;
inline constexpr double cornerRadius = 10;
inline constexpr double capPaddingVertical = 12;
// Sections (and slides) this deep no longer draw their children: a document nested without end stops here.
inline constexpr double maxDepth = 20;
} // namespace VornSectionMetrics

} // namespace VornDocKit
