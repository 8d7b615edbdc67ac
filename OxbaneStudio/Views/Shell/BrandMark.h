#pragma once
// Draws one brand picture at the size its user gives it, keeping its proportions: the wordmark takes
// the text colour of the appearance (it is one colour), the emblem keeps its own colours. Without a
// picture the wordmark is the word "OXBANE" and the emblem nothing.
#include "OxbaneStudio/Views/Shell/Brand.h"

#include <QWidget>

class QPainter;

namespace OxbaneStudio {

class BrandMark : public QWidget {
public:
    BrandMark(Brand::Mark mark, bool small, QWidget* parent = nullptr);
    Brand::Mark mark() const { return mark_; }
    bool small() const { return small_; }
    // Sets the mark's height; its width follows the picture's proportions (or the fallback text).
    void setHeight(double height);
    // True when the text fallback is drawn.
    bool showsFallback() const;
    QSize sizeHint() const override;
    // Lays the mark down at `opacity`, drawn whole first (as an opacity effect does), so that its
    // shapes do not show through one another. Unlike an effect it costs no walk of the window's widgets
    // at each paint.
    void setOpacity(double opacity);
    double opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& painter) const;

    Brand::Mark mark_;
    bool small_;
    double height_ = 0;
    double opacity_ = 1;
};

}  // namespace OxbaneStudio
