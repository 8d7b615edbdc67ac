#pragma once
// A layout that flows its items into left-aligned lines, items top-aligned and at their ideal size.
#include <QLayout>
#include <QList>

namespace OxbaneStudio {

class WrapRow : public QLayout {
public:
    struct Placement {
        QSizeF size;
        QList<QPointF> points;  // top-left corner of each item
    };
    // Lays items of the given ideal sizes into a width (infinity: one line).
    static Placement lay(double width, const QList<QSizeF>& sizes, double spacing, double lineSpacing);

    WrapRow(double spacing, double lineSpacing, QWidget* parent = nullptr);
    ~WrapRow() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return {}; }

private:
    QList<QSizeF> sizes() const;
    QList<QLayoutItem*> items_;
    double spacing_, lineSpacing_;
};

}  // namespace OxbaneStudio
