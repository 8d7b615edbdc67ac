#pragma once
// Every display decision of one data table: type sizes by reading style, which bands are drawn, whether
// the headers sort, how many rows are laid out and the preview footer; and the rule that fits the
// columns to a width or lets them scroll.
#include "VornDocKit/Renderer/HostValues.h"

#include <QFont>
#include <QString>

#include <optional>
#include <vector>

namespace VornDocKit {

namespace VornDataTableMetrics {
inline constexpr double cellPaddingHorizontal = 10;
inline constexpr double cellPaddingVertical = 8;
inline constexpr double cornerRadius = 8;
inline constexpr double borderWidth = 0.5;
inline constexpr double captionSpacing = 6;
inline constexpr double minColumnWidth = 96;
inline constexpr double maxColumnWidth = 360;
inline constexpr double previewRows = 20;
inline constexpr double zebraAlpha = 0.6;
inline constexpr double widthSlack = 0.5;
inline constexpr double sortGlyphSize = 8;
inline constexpr double dorIduHeaderSize = 12.5;
inline constexpr double dorIduCellSize = 14;
inline constexpr double dorIduCaptionSize = 12.5;
inline constexpr double dorIduFooterSize = 12.5;
// Between a header's words and its sort chevron.
inline constexpr double sortGlyphSpacing = 4;
}  // namespace VornDataTableMetrics

struct VornDataTableStyle {
    // How the columns meet a width: fitted into it, or at their ideal widths, scrolling.
    struct Columns {
        enum class Case { fill, scroll };
        Case kind = Case::fill;
        std::vector<double> widths;

        static Columns fill(std::vector<double> widths) { return {Case::fill, std::move(widths)}; }
        static Columns scroll(std::vector<double> widths) { return {Case::scroll, std::move(widths)}; }
        bool scrolls() const { return kind == Case::scroll; }
        friend bool operator==(const Columns&, const Columns&) = default;
    };

    std::optional<double> headerSize;
    std::optional<double> cellSize;
    std::optional<double> captionSize;
    std::optional<double> footerSize;
    bool showsCaption = false;
    bool showsTotal = false;
    bool sortable = false;
    int visibleRowCount = 0;
    std::optional<QString> footerText;

    friend bool operator==(const VornDataTableStyle&, const VornDataTableStyle&) = default;

    static VornDataTableStyle resolve(VornDocReadingStyle reading, bool hasCaption, bool hasTotal, bool sortable,
                                      qsizetype rowCount);
    static Columns columns(const std::vector<double>& ideal, std::optional<double> fit);

    QFont headerFont() const;
    QFont cellFont() const;
    // The total band's cells.
    QFont totalFont() const;
    QFont captionFont() const;
    QFont footerFont() const;
};

} // namespace VornDocKit
