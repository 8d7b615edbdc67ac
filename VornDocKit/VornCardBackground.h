#pragma once
// The card ground: a fill in the theme's card shape behind a widget, a border inside its edge when the
// theme's border is wider than one point, and the theme's card shadow under the whole card. The theme is
// read from the widget's document environment each time it paints.
#include "VornDocKit/VornTheme.h"

#include <QBrush>
#include <QObject>
#include <QRectF>

class QGraphicsDropShadowEffect;
class QPainter;
class QWidget;

namespace VornDocKit {

class VornCardBackground : public QObject {
public:
    // Lives as long as `content` (its parent object).
    VornCardBackground(QWidget* content, QBrush fill);

    const QBrush& fill() const { return fill_; }

    // Fill and border of a card in `rect`; `primary` is the ink of the scheme in force.
    static void paint(QPainter& painter, const QRectF& rect, const QBrush& fill, const VornTheme& theme,
                      const QColor& primary);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshShadow();

    QWidget* content_;
    QBrush fill_;
};

// Gives `content` a card ground with this fill.
VornCardBackground* vornCard(QWidget* content, QBrush fill);

} // namespace VornDocKit
