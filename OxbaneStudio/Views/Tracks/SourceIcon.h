#pragma once
// A track's or a section's icon drawn from its icon name: "jz:<kind>" is one of the studio's own line
// glyphs (drums, pedal, section marks), stroked; anything else drops its first three characters and
// names a bundled symbol. The icon sits centred in a square one point larger than its size on each side.
#include <QColor>
#include <QIcon>
#include <QPainterPath>
#include <QWidget>

#include <optional>

namespace OxbaneStudio {

// The outline of a drawn glyph in `rect`. Kinds are compared exactly; an unknown kind is the cymbal.
QPainterPath drumGlyph(const QString& kind, const QRectF& rect);

class SourceIcon : public QWidget {
public:
    SourceIcon(std::optional<QString> icon, double size, QWidget* parent = nullptr);

    void setIcon(std::optional<QString> icon);
    // The name drawn: the given one, or the catalogue's default.
    QString name() const;
    double iconSize() const { return size_; }
    // Icons draw in the colour their user gives them.
    void setColor(const QColor& color);
    QColor color() const { return color_; }
    QSize sizeHint() const override;

    // The line width of a glyph at a size: size ÷ 11, at least 1.2.
    static double strokeWidth(double size);
    // The symbol's type size for a symbol icon: 0.9 of the icon's size.
    static double symbolSize(double size) { return size * 0.9; }
    // Draws `name` at `size` centred in `frame`.
    static void paint(QPainter& painter, const QRectF& frame, const QString& name, double size, const QColor& color);
    // An image for menu items in the menu's text colour; drawn glyphs are rendered once per name and colour.
    static QIcon menuImage(const QString& name, const QColor& tint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> icon_;
    double size_;
    QColor color_;
};

}  // namespace OxbaneStudio
