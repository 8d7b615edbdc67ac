#pragma once
// The picture gallery drawn from plain values: the author's category chips ("All" first) over a grid of
// square thumbnails with up to two caption lines. A chip filters the grid; a picture goes to the host's
// `onOpen` with its authored position or, without one, opens the gallery's own lightbox as a sheet. The
// chosen chip and the open picture are the view's own and survive new inputs.
//
// The grid makes cells, and so thumbnail loads, only for the rows in sight, and lets go of the cells
// that scroll far out of it: a gallery of thousands of pictures costs what a screenful does.
#include "VornDocKit/Blocks/Gallery/VornGalleryLightbox.h"
#include "Platform/ViewKit/Layout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QAbstractButton;


namespace VornDocKit {

class VornDocScrollStrip;
class GalleryGrid;

class VornGallery final : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QList<VornGalleryItem> items;
        VornPerClassColumns columns;
        std::optional<QString> initialFilter;
        // Gets the authored position of a clicked picture, never its place in the filtered grid.
        std::function<void(int)> onOpen;
    };

    explicit VornGallery(Props props, QWidget* parent = nullptr);
    ~VornGallery() override;

    // New items and columns; the chosen chip and the open picture stay (a later initial filter is not read).
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornGalleryStyle style() const;

    const std::optional<QString>& filter() const { return filter_; }
    const std::optional<int>& lightboxIndex() const { return lightboxIndex_; }
    Platform::ViewKit::Sheet* lightboxSheet() const { return sheet_; }
    VornGalleryLightbox* lightbox() const { return lightboxView_; }

    // The chips in order ("All" first) and the cells made so far, by authored position.
    QList<QAbstractButton*> chips() const;
    QAbstractButton* cell(int authoredIndex) const;
    GalleryGrid* grid() const { return grid_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void rebuildChips(const VornGalleryStyle& style);
    void choose(const std::optional<QString>& category);
    void open(int authoredIndex);

    Props props_;
    std::optional<QString> filter_;
    std::optional<int> lightboxIndex_;
    VornDocSizeClass drawnFor_ = VornDocSizeClass::mobile;
    VornDocScrollStrip* chipRow_;
    QWidget* chipGap_;
    QStringList chipCategories_;
    QList<QAbstractButton*> chips_;
    GalleryGrid* grid_;
    QPointer<Platform::ViewKit::Sheet> sheet_;
    // The same sheet, as the object its events come from.
    QPointer<QObject> watchedSheet_;
    QPointer<VornGalleryLightbox> lightboxView_;
};

// The lazily built grid of the gallery: equal columns `cellSpacing` apart, rows as high as their tallest
// cell, cells made for the rows in sight.
class GalleryGrid final : public QWidget {
public:
    using Press = std::function<void(int authoredIndex)>;
    GalleryGrid(Press press, QWidget* parent);

    void setContent(const QList<VornGalleryItem>* items, QList<int> visible, int columns);
    int columns() const { return columns_; }
    const QList<int>& visibleIndices() const { return visible_; }
    // The cells that exist now, by authored position.
    const QHash<int, QAbstractButton*>& cells() const { return cells_; }
    // The cell rectangle of the n-th shown picture at the current width.
    QRect cellRect(int shownPosition) const;
    // Makes the cells of the rows in sight and lets go of those far out of it.
    void materialize();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Rows {
        int width = -1;
        QList<int> tops;     // one per row, then the total height
        QList<int> heights;  // one per row
        double columnWidth = 0;
    };
    const Rows& rowsAt(int width) const;
    // A caption's width on one line (measured once per picture list), or one of the two marks below.
    double captionAdvance(int authoredIndex) const;
    int captionLines(int authoredIndex, double width) const;
    int shownPosition(int authoredIndex) const;
    void watchScrollAreas();
    QAbstractButton* makeCell(int shownPosition);

    Press press_;
    const QList<VornGalleryItem>* items_ = nullptr;
    QList<int> visible_;
    int columns_ = 1;
    mutable std::array<Rows, 4> rows_;
    mutable std::size_t nextRows_ = 0;
    static constexpr double unmeasured = -1, noCaption = -2, breaksItself = -3;
    mutable QList<VornGalleryItem> measuredItems_;
    mutable QList<double> advances_;
    mutable std::optional<QFontMetricsF> captionMetrics_;
    QHash<int, QAbstractButton*> cells_;
    QList<QPointer<QObject>> watched_;
    bool pending_ = false;
};

} // namespace VornDocKit
