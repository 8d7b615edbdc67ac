#pragma once
// The column grid: already drawn cards two to a row on the chrome's card ground. It measures the width
// offered to it with the kit's width probe and, when two cards cannot both keep 140 pt, keeps the two-up
// shape inside a sideways scroll area instead of squeezing or clipping them. No cells draw nothing.
#include "VornDocKit/Blocks/Columns/VornColumnsStyle.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"

#include <functional>

class QScrollArea;

namespace VornDocKit {

class VornDocAdaptiveGrid;
class VornDocWidthProbe;

struct VornColumnCell {
    int id = 0;
    // Draws the cell's content into the card it is given.
    std::function<QWidget*(QWidget* parent)> view;
};

class VornColumns : public VornDocCollapsingView {
    Q_OBJECT
public:
    explicit VornColumns(QList<VornColumnCell> cells, QWidget* parent = nullptr);

    // New cards; the measured width is kept.
    void setCells(QList<VornColumnCell> cells);
    int cellCount() const { return static_cast<int>(cells_.size()); }
    double availableWidth() const { return availableWidth_; }
    VornColumnsStyle style() const { return VornColumnsStyle::resolve(cellCount(), availableWidth_); }

    VornDocAdaptiveGrid* grid() const { return grid_; }
    // Present while the grid scrolls.
    QScrollArea* scrollArea() const { return scroll_; }
    QList<QWidget*> cards() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

protected:
    bool drawsNothing() const override { return cells_.isEmpty(); }
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void rebuild();
    void arrange();
    // The grid, or the scroll area holding it, over the whole block.
    void place();

    QList<VornColumnCell> cells_;
    double availableWidth_ = VornColumnsStyle::unknownWidth;
    VornDocWidthProbe* probe_;
    VornDocAdaptiveGrid* grid_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

} // namespace VornDocKit
