#pragma once
// The reading styles of documents: body text, its italic and code variants, the meta line and six heading
// levels, each as a system text style (the application's family at the sizes of `textStyleSize`) or, when
// a theme's font stack applies, at fixed sizes in the stack's family.
#include <QFont>

#include <optional>

namespace VornDocKit {

// The system text styles and their sizes in points (the familiar mobile reading sizes, which the fixed
// heading sizes below repeat).
enum class TextStyle : quint8 { largeTitle, title, title2, title3, headline, body, callout, subheadline, footnote, caption, caption2 };
qreal textStyleSize(TextStyle style);
// The style's own weight: semibold for the headline, regular for the rest.
QFont::Weight textStyleWeight(TextStyle style);
// The application's family at the style's size and weight (or `weight`).
QFont textStyleFont(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);
// The same style in the monospaced design (the kit's JetBrains Mono).
QFont textStyleMonoFont(TextStyle style);

namespace VornDocTypography {

inline constexpr TextStyle bodyTextStyle = TextStyle::subheadline;
inline constexpr qreal bodyLineSpacing = 3;
inline constexpr qreal bodyPointSize = 15;
inline constexpr int firstHeadingLevel = 1;
inline constexpr int lastHeadingLevel = 6;

QFont body();
QFont bodyItalic();
QFont bodyCode();
QFont meta();
// The meta line at `weight` (the semibold names and badges of tiles and chips).
QFont meta(QFont::Weight weight);
// `font` in the monospaced design, its size and weight kept.
QFont monospaced(QFont font);

// Levels below 1 read as 1 and above 6 as 6.
QFont heading(int level);
qreal headingPointSize(int level);
QFont::Weight headingWeight(int level);
// With a display stack that names a shipped family: that family at the fixed heading size.
QFont heading(int level, const std::optional<QString>& display);
// With a body stack that names a shipped family: that family at 15 points, regular.
QFont body(const std::optional<QString>& stack);

}  // namespace VornDocTypography

}  // namespace VornDocKit
