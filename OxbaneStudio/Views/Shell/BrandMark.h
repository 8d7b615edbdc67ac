#pragma once
// Draws one brand picture at the size its user gives it, keeping its proportions: the wordmark takes
// the text colour of the appearance (it is one colour), the emblem keeps its own colours. Without a
// picture the wordmark is the word "OXBANE" and the emblem nothing.
#include "OxbaneStudio/Views/Shell/Brand.h"

#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Brand::Mark mark_;
    bool small_;
    double height_ = 0;
};

}  // namespace OxbaneStudio
