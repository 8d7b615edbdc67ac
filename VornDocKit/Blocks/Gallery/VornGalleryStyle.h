#pragma once
// Every display decision of the `::gallery` block before anything is drawn: its column count for the
// size class, its category chips, which pictures the grid shows, a cell's spoken label and how a caption
// splits into the lightbox's title and description; and the geometry of grid, chips and lightbox.
#include "VornDocKit/Blocks/Features/VornPerClassColumns.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace VornDocKit {

// One picture, its texts exactly as authored (nothing is trimmed or checked when it is made).
struct VornGalleryItem {
    // An absolute URL, a data URL or a path under the site; resolved only when drawn. May be blank.
    QString src;
    std::optional<QString> caption;
    std::optional<QString> alt;
    std::optional<QString> category;

    friend bool operator==(const VornGalleryItem&, const VornGalleryItem&) = default;
};

struct VornGalleryCaption {
    std::optional<QString> title;
    std::optional<QString> description;
    friend bool operator==(const VornGalleryCaption&, const VornGalleryCaption&) = default;
};

struct VornGalleryStyle {
    int columns = 1;
    bool isEmpty = true;
    // Trimmed of spaces and tabs, distinct, in ascending order of their scalar values (case matters).
    QStringList categories;
    bool showsFilters = false;
    // None: the "All" chip is in force.
    std::optional<QString> activeFilter;
    // Authored positions of the pictures the grid shows, ascending.
    QList<int> visibleIndices;

    // The grid's column count: equal flexible columns, at least one.
    int gridItems() const { return columns > 1 ? columns : 1; }

    // A requested filter that names no current category is ignored: the grid then shows every picture.
    static VornGalleryStyle resolve(const QList<VornGalleryItem>& items, const VornPerClassColumns& columns,
                                    VornDocSizeClass sizeClass, const std::optional<QString>& filter);
    static QString chipLabel(const std::optional<QString>& category);
    // The alt, else the caption (each as authored, when not blank), else "Image 3 of 5".
    static QString label(const VornGalleryItem& item, int index, int total);
    static VornGalleryCaption caption(const VornGalleryItem& item);

    friend bool operator==(const VornGalleryStyle&, const VornGalleryStyle&) = default;
};

namespace VornGalleryMetrics {
inline constexpr double cellSpacing = 8;
inline constexpr double captionSpacing = 4;
inline constexpr double cellCornerRadius = 8;
inline constexpr double captionLineLimit = 2;
inline constexpr double cellPointSize = 200;
inline constexpr double minColumns = 1;
inline constexpr double maxColumns = 4;
inline constexpr double filterSpacing = 6;
inline constexpr double filterRowPaddingBottom = 10;
inline constexpr double chipPaddingHorizontal = 10;
inline constexpr double chipPaddingVertical = 4;
inline constexpr double chipCornerRadius = 7;
inline constexpr double lightboxMinWidth = 720;
inline constexpr double lightboxMinHeight = 520;
inline constexpr double lightboxCloseSide = 36;
inline constexpr double lightboxChevronSide = 44;
inline constexpr double lightboxChevronInset = 8;
inline constexpr double lightboxBarPaddingHorizontal = 16;
inline constexpr double lightboxBarPaddingTop = 8;
inline constexpr double lightboxBarPaddingBottom = 4;
inline constexpr double lightboxCaptionSpacing = 6;
inline constexpr double lightboxCaptionPaddingHorizontal = 20;
inline constexpr double lightboxCaptionPaddingVertical = 14;
inline constexpr double lightboxChromeAlpha = 0.15;
inline constexpr double lightboxScrimAlpha = 0.001;
inline constexpr double lightboxScrubberHeight = 12;
inline constexpr double lightboxCounterInkAlpha = 0.75;
inline constexpr double lightboxCaptionInkAlpha = 0.7;
inline constexpr double lightboxNavigateSeconds = 0.2;
} // namespace VornGalleryMetrics

} // namespace VornDocKit
