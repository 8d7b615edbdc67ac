#pragma once
// A plan comparison: an optional header row, then one row per tier with the tier's name in column 0,
// a featured tier on a faint accent wash with its name semibold, and the viewer's own tier wearing a
// "Current" capsule. Rows keep the cells they were written with. It draws only, as one painted view:
// a table of a thousand tiers is one widget, each row still read as its own element with its texts.
#include "VornDocKit/Blocks/PricingTable/VornPricingTableStyle.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Primitives/VornDocTextLine.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QTextLayout>

#include <memory>
#include <optional>
#include <vector>

namespace VornDocKit {

class VornPricingTable : public VornDocCollapsing<VornDocPaintedView> {
    Q_OBJECT
public:
    struct Props {
        QStringList headers;
        VornPricingRows rows;
        std::optional<QString> highlight;
        std::optional<QString> current;
        friend bool operator==(const Props&, const Props&) = default;
    };
    // How one drawn row looks: the header, a featured tier, the viewer's own tier.
    struct Look {
        bool header = false;
        bool featured = false;
        bool current = false;
    };
    // What the items are: a row (its wash and cells, read as the row's texts) and the current mark.
    enum class Part { row, mark };

    explicit VornPricingTable(Props props = {}, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornPricingTableStyle style() const
    {
        return VornPricingTableStyle::resolve(static_cast<int>(props_.headers.size()), props_.rows, props_.highlight, props_.current);
    }
    // A cell's text: hard-wrapped lines joined, then inline Markdown (plain when it will not read).
    static VornDocAttributedText attributed(const QString& text);

    // The rows as drawn, the header first when it shows: how each looks, its texts (a body row's tier
    // name without its asterisks, the rest as read), and at the present width its box, a cell's box and
    // the current mark's box (empty without one).
    int lineCount() const { return static_cast<int>(lines_.size()); }
    const Look& look(int line) const { return lines_[static_cast<std::size_t>(line)].look; }
    QStringList shownTexts(int line) const;
    QRectF lineRect(int line) const;
    QRectF cellRect(int line, int column) const;
    QRectF markRect(int line) const;
    const QString& markText() const { return mark_.text(); }
    // The divider lines as drawn: their vertical positions and opacities.
    QList<QPair<int, double>> dividers() const;

    // Its height follows its width: the height at no width (a letter a line) would hold every column
    // around the table open far below it.
    QSize minimumSizeHint() const override { return {0, 0}; }

    QAccessible::Role accessibleViewRole() const override { return QAccessible::Client; }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintGround(QPainter& painter, const VornDocPaintedLayout& layout, const QRect& exposed) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override { return 320; }
    bool drawsNothing() const override { return lines_.empty(); }

private:
    struct Cell {
        VornDocAttributedText text;
        QFont font;
        // Shaped once; laid out again only at a new width, so a thousand-row table keeps one layout a cell.
        std::unique_ptr<QTextLayout> layout;
        double laidOutWidth = -1;
        double height = 0;
        // Whether each of its paragraphs sits on one line, and the widest line's width.
        bool oneLineEach = false;
        double naturalWidth = 0;
    };
    struct Line {
        Look look;
        mutable std::vector<Cell> cells;
    };
    void rebuild();
    double layOut(const Cell& cell, double width) const;
    double textWidth(const Line& line, int column, double width) const;
    // The top of every line in `layout`, and the bottom of the last.
    std::vector<int> tops(const VornDocPaintedLayout& layout) const;
    QList<QPair<int, double>> dividersOf(const VornDocPaintedLayout& layout) const;

    Props props_;
    std::vector<Line> lines_;
    VornDocTextLine mark_;
    VornDocChip::Look markLook_;
    QSize markSize_;
};

} // namespace VornDocKit
