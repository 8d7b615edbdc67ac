#pragma once
// A plain-text label's text kept by a painted view for as long as its contents last: shaped once, then
// measured and drawn on the pixels the label gives it at every width a layout asks. While the text sits
// on one line (a label that does not wrap, or one whose box holds the whole line) the one shaped line
// answers; only a text that really wraps is measured and drawn by the label's own wrapping path.
#include "VornDocKit/Primitives/VornDocLabelText.h"
#include "VornDocKit/Primitives/VornDocTextLine.h"

#include <optional>

namespace VornDocKit {

class VornDocKeptLabel {
public:
    VornDocKeptLabel() = default;
    explicit VornDocKeptLabel(VornDocLabelText label);

    const QString& text() const { return label_.text; }
    // The label's size hint, and its height for `width`.
    QSize sizeHint() const;
    int heightForWidth(int width) const;
    // Draws the text in `box` (the label's contents rectangle) in `ink`, clipped to it as the label is.
    void paint(QPainter& painter, const QRect& box, const QColor& ink) const;

private:
    // Whether the one shaped line is what the label shows in a box `width` wide.
    bool oneLineAt(int width) const;

    VornDocLabelText label_;
    VornDocTextLine line_;
    // Tabs and right-to-left text are drawn by the label's own path: the line knows neither.
    bool lineServes_ = false;
    mutable std::optional<QSize> wrappedHint_;
};

} // namespace VornDocKit
