#pragma once
// A product tile's background word ("color:#2e8ad8 dark", "gradient:#f97316, #ec4899 bottom",
// "image:shoe.png", "surface"): what fills the tile, whether it is dark, where its copy sits and which
// ink its text takes. Words it does not understand fill nothing; nothing here fails.
#include <QBrush>
#include <QColor>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

class QPainter;
class QRectF;

namespace VornDocKit::VornDocTileBackground {

namespace Fill {
struct Color {
    QColor color;
    friend bool operator==(const Color&, const Color&) = default;
};
struct Gradient {
    QList<QColor> stops;  // in authored order
    friend bool operator==(const Gradient&, const Gradient&) = default;
};
struct Image {
    QString source;  // as authored; the tile resolves it
    friend bool operator==(const Image&, const Image&) = default;
};
struct None {
    friend bool operator==(const None&, const None&) = default;
};
struct Surface {
    friend bool operator==(const Surface&, const Surface&) = default;
};
}  // namespace Fill

using Kind = std::variant<Fill::Color, Fill::Gradient, Fill::Image, Fill::None, Fill::Surface>;

enum class Ink : quint8 { theme, pinnedDark, pinnedLight };
QString rawValue(Ink ink);
std::optional<Ink> ink(const QString& rawValue);

struct Spec {
    Kind kind = Fill::None{};
    bool dark = false;
    bool copyBottom = false;
    bool themeInk = false;
    Ink ink = Ink::theme;

    friend bool operator==(const Spec&, const Spec&) = default;

    // Only a colour or a gradient paints; the tile draws its own card, image or nothing for the rest.
    bool paintsFill() const;
    std::optional<QString> imageSource() const;
    // Paints the fill over `bounds`: flat, or a gradient from the top-leading to the bottom-trailing
    // corner with the stops evenly spaced; nothing for the kinds that paint no fill.
    void fill(QPainter& painter, const QRectF& bounds, Qt::LayoutDirection direction = Qt::LeftToRight) const;
    // That fill as a brush over `bounds`, for a shape to fill; no brush for the kinds that paint no fill.
    QBrush brush(const QRectF& bounds, Qt::LayoutDirection direction = Qt::LeftToRight) const;
};

Spec resolve(const std::optional<QString>& word);
// The "#rgb" and "#rrggbb" runs of `text`, in order; any other run after a number sign is dropped.
QList<QColor> hexStops(QStringView text);

}  // namespace VornDocKit::VornDocTileBackground
