#pragma once
// The card ground: a fill in the theme's card shape behind a widget, a border inside its edge when the
// theme's border is wider than one point, and the theme's card shadow under the whole card. The theme is
// read from the widget's document environment each time it paints. The shadow is the card shape's: the
// ground and its shadow are drawn together from one picture kept for cards of the same size and look,
// so a card full of text is never drawn off screen and blurred again at each paint.
#include "VornDocKit/VornTheme.h"

#include <QBrush>
#include <QObject>
#include <QPointer>
#include <QRectF>

class QPainter;
class QWidget;

namespace VornDocKit {

class VornCardShadow;

class VornCardBackground : public QObject {
public:
    // Lives as long as `content` (its parent object).
    VornCardBackground(QWidget* content, QBrush fill);
    ~VornCardBackground() override;

    const QBrush& fill() const { return fill_; }

    // Fill and border of a card in `rect`; `primary` is the ink of the scheme in force.
    static void paint(QPainter& painter, const QRectF& rect, const QBrush& fill, const VornTheme& theme,
                      const QColor& primary);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class VornCardShadow;
    void refreshShadow();

    QWidget* content_;
    QBrush fill_;
    QPointer<VornCardShadow> shadow_;
    // Set while the shadow's picture, which holds the ground, lies under the content already.
    bool groundDrawn_ = false;
};

// Gives `content` a card ground with this fill.
VornCardBackground* vornCard(QWidget* content, QBrush fill);

} // namespace VornDocKit
