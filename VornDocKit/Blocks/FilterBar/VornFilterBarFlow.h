#pragma once
// Lays its widgets out in rows that wrap at the width it is given, never scrolling: each at its ideal
// size, a row as tall as the tallest widget or `rowHeight`, widgets centred on their row's middle line.
// A widget wider than the width sits alone on its row and overflows it.
#include <QLayout>
#include <QList>

#include <vector>

namespace VornDocKit {

class VornFilterBarFlow : public QLayout {
public:
    VornFilterBarFlow(qreal spacing, qreal rowSpacing, qreal rowHeight, QWidget* parent = nullptr);
    ~VornFilterBarFlow() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

    // The rows of item indices at `width` (0 or less: one unbounded row).
    std::vector<std::vector<int>> rows(qreal width) const;

private:
    struct Plan {
        std::vector<qreal> widths;
        std::vector<std::vector<int>> rows;
        qreal width = 0;
        qreal height = 0;
        qreal lineHeight = 0;
    };
    Plan plan(qreal maxWidth) const;

    qreal spacing_;
    qreal rowSpacing_;
    qreal rowHeight_;
    QList<QLayoutItem*> items_;
};

} // namespace VornDocKit
