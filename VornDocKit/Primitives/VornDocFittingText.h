#pragma once
// One line of text in a colour read at paint time: the big figures of the metric and stat tiles, the
// labels of the stat band and the stage stepper. A figure too wide for its place first shrinks, down to
// a least scale of its font, and only then loses its end to an ellipsis; it never wraps.
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

namespace VornDocKit {

class VornDocFittingText final : public QWidget {
public:
    using Ink = std::function<QColor(const QWidget* text)>;
    struct Look {
        QFont font;
        Ink ink;
        // 1: never shrinks.
        double minimumScale = 1;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    VornDocFittingText(QString text, Look look, QWidget* parent = nullptr);

    void setText(QString text);
    const QString& text() const { return text_; }
    void setLook(Look look);
    const Look& look() const { return look_; }
    QColor inkColor() const { return look_.ink(this); }

    // The font `text` is drawn in within `width`: `font` when it fits, else the largest size down to
    // `minimumScale` of it that fits, else that least size (and the text is then cut).
    static QFont fitted(const QString& text, const QFont& font, double minimumScale, double width);
    QFont drawnFont() const { return fitted(text_, look_.font, look_.minimumScale, width()); }
    // Where the line's baseline lies below the widget's top, in the font as drawn now.
    qreal baseline() const;
    // Draws `text` as this view draws it, in `box` (a view that draws its parts itself); `look.ink` is
    // not read, `ink` is the colour.
    static void paint(QPainter& painter, const QRectF& box, const QString& text, const Look& look, const QColor& ink);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    Look look_;
};

} // namespace VornDocKit
