/*
 * Draws icons as stroked vector paths or as bundled symbols, for the widget and for menu items
 * alike. A name goes to paint, which picks the route by its prefix; drumGlyph builds the path for
 * the stroked kind through Sketch, whose coordinates are fractions of the target square. The
 * widget's paintEvent and menuImage share paint, so a stroked glyph has the same shape in both
 * places. The widget keeps only a name, a size and a colour, and repaints when the name or colour
 * changes.
 */
#include "OxbaneStudio/Views/Tracks/SourceIcon.h"

#include "OxbaneStudio/Views/Theme/Symbols.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "RuruvavOzed/Sources/SourceCatalog.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <initializer_list>

namespace OxbaneStudio {

namespace {

// Three characters long, as the calls to mid(3) below rely on; a prefix of another length would
// need those changed too.
const QString glyphPrefix = QStringLiteral("jz:");

// Builds a glyph from fractions of its rectangle.
struct Sketch {
    QRectF r;
    QPainterPath path;

    // In a 16 by 16 square at the origin, (0.5, 0.25) becomes (8, 4).
    QPointF at(double x, double y) const { return {r.left() + x * r.width(), r.top() + y * r.height()}; }
    QRectF box(double x, double y, double w, double h) const
    {
        return {at(x, y), QSizeF(w * r.width(), h * r.height())};
    }
    // Starts a new stroke at the first point and runs through the rest, so it never joins what was
    // drawn before. The list needs at least one point.
    void line(std::initializer_list<QPointF> points)
    {
        auto it = points.begin();
        path.moveTo(at(it->x(), it->y()));
        for (++it; it != points.end(); ++it)
            path.lineTo(at(it->x(), it->y()));
    }
    void ellipse(double x, double y, double w, double h) { path.addEllipse(box(x, y, w, h)); }
    void rounded(double x, double y, double w, double h, double corner)
    {
        // The corner is a fraction of each side, so in a rectangle that is not square the corners
        // stretch along with the shape.
        path.addRoundedRect(box(x, y, w, h), corner * r.width(), corner * r.height());
    }
    // From one point to another, bent towards a control point.
    void curve(QPointF from, QPointF via, QPointF to)
    {
        path.moveTo(at(from.x(), from.y()));
        path.quadTo(at(via.x(), via.y()), at(to.x(), to.y()));
    }
};

void cymbal(Sketch& s)
{
    s.path.moveTo(s.at(0.06, 0.34));
    // A quadratic curve reaches only halfway to its control point: the upper edge peaks at y 0.24
    // and the lower one dips to 0.40. Both share their end points, which closes the lens.
    s.path.quadTo(s.at(0.5, 0.14), s.at(0.94, 0.34));
    s.path.quadTo(s.at(0.5, 0.46), s.at(0.06, 0.34));
    s.line({{0.5, 0.36}, {0.5, 0.84}});
    s.line({{0.5, 0.84}, {0.26, 0.96}});
    s.line({{0.5, 0.84}, {0.74, 0.96}});
}

void songs(Sketch& s)
{
    // The back sheet is one open line round its corners.
    s.path.moveTo(s.at(0.3, 0.2));
    // Drawn straight on the path because line and curve each begin a new stroke, which would break
    // the outline at the corners. Nothing is filled, so the front sheet cannot hide the back one;
    // the back outline therefore stops short of it, at y 0.2 above the front's top of 0.22 and at
    // x 0.76 beside its right edge of 0.71.
    s.path.lineTo(s.at(0.3, 0.11));
    s.path.quadTo(s.at(0.3, 0.05), s.at(0.36, 0.05));
    s.path.lineTo(s.at(0.83, 0.05));
    s.path.quadTo(s.at(0.89, 0.05), s.at(0.89, 0.11));
    s.path.lineTo(s.at(0.89, 0.7));
    s.path.quadTo(s.at(0.89, 0.76), s.at(0.83, 0.76));
    s.path.lineTo(s.at(0.76, 0.76));
    s.rounded(0.11, 0.22, 0.6, 0.74, 0.07);
    s.ellipse(0.265, 0.68, 0.17, 0.14);
    s.line({{0.435, 0.75}, {0.435, 0.4}});
    s.curve({0.435, 0.4}, {0.57, 0.42}, {0.57, 0.55});
}

} // namespace

QPainterPath drumGlyph(const QString& kind, const QRectF& rect)
{
    // The kind arrives without its prefix. Branches only add strokes to the sketch; pen, width and
    // colour are the caller's.
    Sketch s{rect, {}};
    if (kind == QLatin1String("fx")) {
        s.line({{0.16, 0.16}, {0.16, 0.86}});
        s.line({{0.16, 0.16}, {0.46, 0.16}});
        s.line({{0.16, 0.5}, {0.41, 0.5}});
        s.line({{0.56, 0.16}, {0.9, 0.86}});
        s.line({{0.9, 0.16}, {0.56, 0.86}});
    } else if (kind == QLatin1String("kick")) {
        s.ellipse(0.1, 0.08, 0.8, 0.8);
        s.ellipse(0.37, 0.35, 0.26, 0.26);
        s.line({{0.2, 0.78}, {0.1, 0.96}});
        s.line({{0.8, 0.78}, {0.9, 0.96}});
    } else if (kind == QLatin1String("snare")) {
        s.ellipse(0.08, 0.24, 0.84, 0.24);
        // The sides start at y 0.36, the middle height of the ellipse above (0.24 + 0.12), where
        // it is widest. The toms follow the same rule.
        s.line({{0.08, 0.36}, {0.08, 0.62}});
        s.line({{0.92, 0.36}, {0.92, 0.62}});
        s.curve({0.08, 0.62}, {0.5, 0.86}, {0.92, 0.62});
        s.line({{0.3, 0.5}, {0.4, 0.7}});
        s.line({{0.6, 0.7}, {0.7, 0.5}});
    } else if (kind == QLatin1String("tom")) {
        s.ellipse(0.14, 0.17, 0.72, 0.22);
        s.line({{0.14, 0.28}, {0.14, 0.7}});
        s.line({{0.86, 0.28}, {0.86, 0.7}});
        s.curve({0.14, 0.7}, {0.5, 0.92}, {0.86, 0.7});
    } else if (kind == QLatin1String("floortom")) {
        s.ellipse(0.14, 0.1, 0.72, 0.2);
        s.line({{0.14, 0.2}, {0.14, 0.62}});
        s.line({{0.86, 0.2}, {0.86, 0.62}});
        s.curve({0.14, 0.62}, {0.5, 0.82}, {0.86, 0.62});
        s.line({{0.16, 0.5}, {0.1, 0.96}});
        s.line({{0.84, 0.5}, {0.9, 0.96}});
        s.line({{0.5, 0.82}, {0.5, 0.96}});
    } else if (kind == QLatin1String("interface")) {
        s.rounded(0.04, 0.26, 0.92, 0.48, 0.09);
        s.ellipse(0.14, 0.4, 0.2, 0.2);
        s.ellipse(0.38, 0.4, 0.2, 0.2);
        s.ellipse(0.675, 0.375, 0.09, 0.09);
        s.ellipse(0.675, 0.555, 0.09, 0.09);
        s.line({{0.86, 0.38}, {0.86, 0.62}});
    } else if (kind == QLatin1String("pedal")) {
        s.rounded(0.2, 0.04, 0.6, 0.92, 0.12);
        s.ellipse(0.305, 0.185, 0.15, 0.15);
        s.ellipse(0.545, 0.185, 0.15, 0.15);
        s.ellipse(0.37, 0.57, 0.26, 0.26);
    } else if (kind == QLatin1String("zorlo")) {
        s.line({{0.5, 0.92}, {0.5, 0.08}});
        s.line({{0.5, 0.46}, {0.24, 0.46}, {0.24, 0.22}});
        s.line({{0.5, 0.6}, {0.76, 0.6}, {0.76, 0.32}});
        s.line({{0.22, 0.92}, {0.78, 0.92}});
    } else if (kind == QLatin1String("songs")) {
        songs(s);
    } else if (kind == QLatin1String("hihat")) {
        s.ellipse(0.08, 0.25, 0.84, 0.14);
        s.ellipse(0.08, 0.37, 0.84, 0.14);
        // The rod is left out between 0.25 and 0.51, the height the two plates take up, as
        // unfilled plates would show it.
        s.line({{0.5, 0.12}, {0.5, 0.25}});
        s.line({{0.5, 0.51}, {0.5, 0.92}});
        s.line({{0.3, 0.94}, {0.7, 0.94}});
    } else {
        cymbal(s);
    }
    return s.path;
}

SourceIcon::SourceIcon(std::optional<QString> icon, double size, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), size_(size), color_(studioPalette(parent).text)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size is fixed from size_ once, here; there is no setter for it.
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SourceIcon::setIcon(std::optional<QString> icon)
{
    // No icon and the default's name spelled out count as different here, though both draw the
    // same picture.
    if (icon == icon_)
        return;
    icon_ = std::move(icon);
    update();
}

QString SourceIcon::name() const
{
    return icon_ ? *icon_ : QString::fromStdString(RuruvavOzed::SourceCatalog::defaultIcon);
}

void SourceIcon::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
}

QSize SourceIcon::sizeHint() const
{
    // A size of 13.5 gives 15.5, rounded to a side of 16.
    const int side = qRound(size_ + 2);
    return {side, side};
}

double SourceIcon::strokeWidth(double size)
{
    // Sizes below 13.2 get the minimum: 14 gives about 1.27, 12 gives 1.2.
    return std::max(size / 11, 1.2);
}

void SourceIcon::paint(QPainter& painter, const QRectF& frame, const QString& name, double size, const QColor& color)
{
    // Centred whatever the frame's size: size 14 in a 20 by 20 frame gives a 16 by 16 square at
    // (2, 2). Nothing here clips to the frame, so a smaller one is overdrawn.
    const QRectF square(frame.center() - QPointF((size + 2) / 2, (size + 2) / 2), QSizeF(size + 2, size + 2));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (name.startsWith(glyphPrefix)) {
        QPen pen(color, strokeWidth(size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(drumGlyph(name.mid(3), square));
    } else {
        // A symbol is centred in the same square: size 14 draws at 12.6, leaving 1.7 on each side.
        const double glyph = symbolSize(size);
        Symbols::draw(painter, QRectF(square.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)),
                      name.mid(3), color);
    }
    painter.restore();
}

QIcon SourceIcon::menuImage(const QString& name, const QColor& tint)
{
    constexpr int menuSize = 14;
    constexpr qreal scale = 2;
    if (!name.startsWith(glyphPrefix))
        return QIcon(Symbols::pixmap(name.mid(3), menuSize, tint, scale));
    // Menus are rebuilt every time they open: each drawn glyph is rendered once per process.
    static QHash<QString, QIcon> images;
    // The colour is written with its alpha, so tints that differ only in opacity get separate
    // images.
    const QString key = name + QLatin1Char('|') + tint.name(QColor::HexArgb);
    if (auto it = images.constFind(key); it != images.constEnd())
        return *it;
    // 16 points at scale 2 make 32 pixels.
    const int side = int((menuSize + 2) * scale);
    QPixmap image(side, side);
    if (image.isNull())
        return QIcon(Symbols::pixmap(QStringLiteral("circle"), menuSize, tint, scale));
    image.fill(Qt::transparent);
    // Set before the painter opens, so that paint can work in points, 16 by 16, and still fill all
    // 32 pixels.
    image.setDevicePixelRatio(scale);
    {
        // The block ends the painter before the pixmap is copied into the icon; a pixmap should
        // not be shared while it is being painted on.
        QPainter painter(&image);
        paint(painter, QRectF(0, 0, menuSize + 2, menuSize + 2), name, menuSize, tint);
    }
    const QIcon icon(image);
    images.insert(key, icon);
    return icon;
}

void SourceIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), name(), size_, color_);
}

}  // namespace OxbaneStudio
