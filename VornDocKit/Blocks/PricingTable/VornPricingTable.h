#pragma once
// A plan comparison: an optional header row, then one row per tier with the tier's name in column 0,
// a featured tier on a faint accent wash with its name semibold, and the viewer's own tier wearing a
// "Current" capsule. Rows keep the cells they were written with. It draws only.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/PricingTable/VornPricingTableStyle.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QTextLayout>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace VornDocKit {

class VornDocChip;

// One row of the table, its cells painted side by side in equal shares of its width.
class VornPricingRow final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    struct Look {
        bool header = false;
        bool featured = false;
        bool current = false;
    };
    VornPricingRow(const QStringList& cells, Look look, QWidget* parent = nullptr);
    ~VornPricingRow() override;
    const Look& look() const { return look_; }
    // The texts as drawn: a body row's tier name without its asterisks, the rest as read.
    QStringList shownTexts() const;
    VornDocChip* mark() const { return mark_; }
    QRectF cellRect(int column) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, heightForWidth(0)}; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Row; }
    QString accessibleLabel() const override { return shownTexts().join(QStringLiteral(", ")); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct Cell {
        VornDocAttributedText text;
        QFont font;
        std::unique_ptr<QTextLayout> layout;
        double laidOutWidth = -1;
        double height = 0;
    };
    double layOut(Cell& cell, double width) const;
    double textWidth(int column, double width) const;

    Look look_;
    mutable std::vector<Cell> cells_;
    VornDocChip* mark_ = nullptr;
};

class VornPricingTable : public VornDocCollapsingView {
    Q_OBJECT
public:
    struct Props {
        QStringList headers;
        VornPricingRows rows;
        std::optional<QString> highlight;
        std::optional<QString> current;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornPricingTable(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornPricingTableStyle style() const
    {
        return VornPricingTableStyle::resolve(static_cast<int>(props_.headers.size()), props_.rows, props_.highlight, props_.current);
    }
    // A cell's text: hard-wrapped lines joined, then inline Markdown (plain when it will not read).
    static VornDocAttributedText attributed(const QString& text);

    VornPricingRow* headerRow() const { return header_; }
    QList<VornPricingRow*> bodyRows() const { return rows_; }
    // The divider lines as drawn: their vertical positions and opacities.
    QList<QPair<int, double>> dividers() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // Its height follows its width: the layout's own minimum, the height at no width (a letter a line),
    // would hold every column around the table open far below it.
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool drawsNothing() const override { return !style().showsTable; }

private:
    void rebuild();

    Props props_;
    QVBoxLayout* column_;
    VornPricingRow* header_ = nullptr;
    QList<VornPricingRow*> rows_;
};

} // namespace VornDocKit
