/*
 * Wraps plain text and answers repeated height-for-width questions from a small ring of earlier
 * measurements.
 */
#include "VornDocKit/Primitives/VornDocWrappedLabel.h"

namespace VornDocKit {

VornDocWrappedLabel::VornDocWrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

int VornDocWrappedLabel::heightForWidth(int width) const
{
    // Everything compared here must match what the heights were measured with, so one difference
    // drops them all.
    if (text() != text_ || font() != font_ || contentsMargins() != margins_ || margin() != margin_ || indent() != indent_) {
        heights_.fill({});
        text_ = text();
        font_ = font();
        margins_ = contentsMargins();
        margin_ = margin();
        indent_ = indent();
    }
    for (const Measured& measured : heights_)
        if (measured.width == width) return measured.height;
    const int height = QLabel::heightForWidth(width);
    // The ring holds four widths; a fifth overwrites the oldest.
    heights_[next_] = {width, height};
    next_ = (next_ + 1) % heights_.size();
    return height;
}

} // namespace VornDocKit
