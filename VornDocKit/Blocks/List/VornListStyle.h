#pragma once
// What the `::list` preview decides from its values: the display mode with its label, symbol and skeleton,
// the cleaned source and filters, the footnote sentences and the spoken label. A document holds no rows,
// so nothing here fetches, sorts or filters: it describes the list a host would show. Pure values.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace VornDocKit {

enum class VornListDisplay : quint8 { card, table, compact };

namespace VornListDisplays {
// Exactly "card", "table" or "compact"; any other text is no mode.
std::optional<VornListDisplay> fromRaw(QStringView raw);
QString rawValue(VornListDisplay display);
QString label(VornListDisplay display);
QString symbol(VornListDisplay display);
// One share of the row's width per skeleton row; the count is the number of rows drawn.
QList<double> skeletonWeights(VornListDisplay display);
const QList<VornListDisplay>& all();
// The authored word trimmed and lower-cased: "table" and "compact" pick those modes, anything else (the
// parser's default "card" among them) is the card.
VornListDisplay named(const std::optional<QString>& word);
} // namespace VornListDisplays

struct VornListStyle {
    VornListDisplay display = VornListDisplay::card;
    QString label;
    QString symbol;
    QString source;
    QStringList filters;
    std::optional<QString> sortSentence;
    QString sortSymbol;
    std::optional<QString> streamSentence;
    QString accessibilityLabel;
    bool preload = false;
    std::optional<QString> onSelect;
    std::optional<QString> templateLine;

    static VornListStyle resolve(const QString& source, const std::optional<QString>& display, const QStringList& filters,
                                 const std::optional<QString>& sortField, bool sortDescending, bool preload,
                                 const std::optional<QString>& stream, const std::optional<QString>& onSelect,
                                 const QString& itemTemplate);
    // Absent stays absent; else the text trimmed of spaces and tabs, absent when nothing is left.
    static std::optional<QString> nonBlank(const std::optional<QString>& text);
    // The template's non-blank lines, trimmed, joined with " / "; absent when there are none.
    static std::optional<QString> templateFor(const QString& itemTemplate);
    // The skeleton frames' corners: 8 where the theme writes 999 for "pill", else the chip radius itself.
    static double skeletonFrameRadius(double chipRadius);

    friend bool operator==(const VornListStyle&, const VornListStyle&) = default;
};

namespace VornListMetrics {
inline constexpr double spacing = 10;
inline constexpr double padding = 16;
inline constexpr double headSpacing = 8;
inline constexpr double chipSpacing = 6;
inline constexpr double chipPaddingHorizontal = 10;
inline constexpr double chipPaddingVertical = 4;
inline constexpr double rowPaddingHorizontal = 12;
inline constexpr double rowPaddingVertical = 10;
inline constexpr double skeletonBoldHeight = 10;
inline constexpr double skeletonHeight = 8;
inline constexpr double skeletonTitleWidth = 120;
inline constexpr double skeletonCornerRadius = 3;
inline constexpr double skeletonFrameCornerRadius = 8;
inline constexpr double rowSpacing = 8;
inline constexpr double compactRowSpacing = 6;
inline constexpr double cardPadding = 12;
inline constexpr double cardSpacing = 6;
inline constexpr double chipFillAlpha = 0.12;
inline constexpr double skeletonDividerAlpha = 0.5;
inline constexpr double skeletonLineAlpha = 0.7;
inline constexpr double cardBodyAlpha = 0.6;
// The theme's chip radius that means "pill", and the radius from which a chip is drawn as a capsule.
inline constexpr double pillRadius = 999;
inline constexpr double capsuleFromRadius = 100;
} // namespace VornListMetrics

} // namespace VornDocKit
