#pragma once
// How a page arranges its children: its layout word read leniently, whether the first child is a banner,
// and the arrangement under it (one column, a card grid, or two columns with the odd child on the left).
#include <QString>

#include <array>
#include <optional>

namespace VornDocKit {

struct VornPageStyle {
    enum class Layout { defaultColumn, hero, cards, split };
    static constexpr std::array allLayouts{Layout::defaultColumn, Layout::hero, Layout::cards, Layout::split};
    static QString rawValue(Layout layout);
    // Trimmed of white space and line breaks, case folded; absent, blank and unknown words are the default.
    static Layout layoutFrom(const std::optional<QString>& word);

    struct Arrangement {
        enum class Case { grid, columns, column };
        Case kind = Case::column;
        double minimum = 0;   // grid: the least cell width
        int left = 0;         // columns: how many children go left
        int right = 0;        // and right
        static Arrangement grid(double minimum) { return {Case::grid, minimum, 0, 0}; }
        static Arrangement columns(int left, int right) { return {Case::columns, 0, left, right}; }
        static Arrangement column() { return {}; }
        // "column", "grid(220)", "columns(3, 2)".
        QString descriptor() const;
        friend bool operator==(const Arrangement&, const Arrangement&) = default;
    };

    Layout layout = Layout::defaultColumn;
    int childCount = 0;
    bool leadsWithBanner = false;

    Arrangement arrangement() const;
    // The route and the title are a host's to show: a page never draws them.
    bool drawsTitle() const { return false; }

    static VornPageStyle resolve(const std::optional<QString>& layout, int childCount);

    friend bool operator==(const VornPageStyle&, const VornPageStyle&) = default;
};

namespace VornPageMetrics {
inline constexpr double spacing = 14;
inline constexpr double cardsMinimum = 220;
inline constexpr double cardsSpacing = 12;
inline constexpr double splitSpacing = 16;
} // namespace VornPageMetrics

} // namespace VornDocKit
