#pragma once
// A word-wrapped plain-text label that measures each width once. QLabel lays its text out anew at every
// height-for-width question, and the layouts around a block ask for the same few widths over and over
// (the column's width, the size hint's, the window's as it grows); the heights of the last widths are
// kept until the text, the font or the margins change.
#include <QLabel>

#include <array>

namespace VornDocKit {

class VornDocWrappedLabel final : public QLabel {
public:
    explicit VornDocWrappedLabel(const QString& text, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

private:
    struct Measured {
        int width = -1;
        int height = 0;
    };
    mutable std::array<Measured, 4> heights_;
    mutable std::size_t next_ = 0;
    // What the kept heights were measured with.
    mutable QString text_;
    mutable QFont font_;
    mutable QMargins margins_;
    mutable int margin_ = 0;
    mutable int indent_ = 0;
};

} // namespace VornDocKit
