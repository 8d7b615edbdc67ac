/*
 * Parses an authored background word into a Spec and turns that Spec into a brush or a filled
 * rectangle. resolve strips trailing modifiers first, then reads the kind from the prefix of what
 * is left, with hexStops collecting the colours of a gradient. The ink is chosen last, because it
 * depends on both the kind and the modifiers. A word that cannot be read leaves the kind at None
 * rather than reporting an error.
 */
#include "VornDocKit/Primitives/VornDocTileBackground.h"

#include "VornDocKit/Color.h"
#include "VornDocKit/Words.h"

#include <QLinearGradient>
#include <QPainter>

namespace VornDocKit::VornDocTileBackground {

QString rawValue(Ink ink)
{
    switch (ink) {
    case Ink::theme: return QStringLiteral("theme");
    case Ink::pinnedDark: return QStringLiteral("pinnedDark");
    case Ink::pinnedLight: return QStringLiteral("pinnedLight");
    }
    return {};
}

std::optional<Ink> ink(const QString& raw)
{
    // Matching goes through rawValue, so each spelling is kept in one place; a new ink has to join
    // this list to be found. The match is exact, case included.
    for (Ink candidate : {Ink::theme, Ink::pinnedDark, Ink::pinnedLight})
        if (rawValue(candidate) == raw) return candidate;
    return std::nullopt;
}

bool Spec::paintsFill() const
{
    return std::holds_alternative<Fill::Color>(kind) || std::holds_alternative<Fill::Gradient>(kind);
}

std::optional<QString> Spec::imageSource() const
{
    if (const auto* image = std::get_if<Fill::Image>(&kind)) return image->source;
    return std::nullopt;
}

QBrush Spec::brush(const QRectF& bounds, Qt::LayoutDirection direction) const
{
    if (const auto* flat = std::get_if<Fill::Color>(&kind)) return flat->color;
    const auto* gradient = std::get_if<Fill::Gradient>(&kind);
    if (!gradient || gradient->stops.isEmpty()) return Qt::NoBrush;
    // A single stop is painted flat; as a ramp it would divide by zero below, where last would be
    // 0.
    if (gradient->stops.size() == 1) return gradient->stops.front();
    // Right to left mirrors the ramp, which then runs from the top right to the bottom left.
    const bool rightToLeft = direction == Qt::RightToLeft;
    QLinearGradient ramp(rightToLeft ? bounds.topRight() : bounds.topLeft(),
                         rightToLeft ? bounds.bottomLeft() : bounds.bottomRight());
    const qsizetype last = gradient->stops.size() - 1;
    // Three stops land at 0, 0.5 and 1.
    for (qsizetype i = 0; i <= last; ++i) ramp.setColorAt(qreal(i) / qreal(last), gradient->stops[i]);
    return ramp;
}

void Spec::fill(QPainter& painter, const QRectF& bounds, Qt::LayoutDirection direction) const
{
    if (const QBrush paint = brush(bounds, direction); paint.style() != Qt::NoBrush) painter.fillRect(bounds, paint);
}

namespace {

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// Removes `suffix` (a space and a modifier) from the end of `word` and trims what is left.
bool chopModifier(QString& word, QLatin1StringView suffix)
{
    if (!word.endsWith(suffix)) return false;
    word.chop(suffix.size());
    word = trimSpacesAndTabs(word).toString();
    return true;
}

}  // namespace

// Scans once, collecting hex digits after a number sign until another character ends the run. In
// "#f97316, #ec4899" the comma closes the first run, the space is skipped and the end of the text
// closes the second. A new number sign also closes an open run, so "#fff#000" gives two stops.
QList<QColor> hexStops(QStringView text)
{
    QList<QColor> stops;
    bool collecting = false;
    QString digits;
    const auto close = [&] {
        if (const auto color = Color::hex(QString(u'#' + digits))) stops.append(*color);
    };
    for (QChar c : text) {
        if (c == u'#') {
            if (collecting) close();
            collecting = true;
            digits.clear();
        } else if (!collecting) {
            continue;
        } else if (isHexDigit(c)) {
            digits.append(c);
        } else {
            close();
            collecting = false;
            digits.clear();
        }
    }
    if (collecting) close();
    return stops;
}

Spec resolve(const std::optional<QString>& authored)
{
    if (!authored) return {};
    QString word = trimSpacesAndTabs(*authored).toString();
    if (word.isEmpty()) return {};

    Spec spec;
    // Modifiers are taken off the end in any order until none matches. "color:#2e8ad8 dark bottom"
    // loses " bottom", goes round again to lose " dark", and leaves "color:#2e8ad8".
    for (;;) {
        while (chopModifier(word, QLatin1StringView(" dark"))) spec.dark = true;
        if (chopModifier(word, QLatin1StringView(" bottom"))) {
            spec.copyBottom = true;
            continue;
        }
        if (chopModifier(word, QLatin1StringView(" theme"))) {
            spec.themeInk = true;
            continue;
        }
        break;
    }

    // Returns a view into word, which is why the image source is copied into a string of its own.
    const auto rest = [&](qsizetype prefix) { return trimSpacesAndTabs(QStringView(word).mid(prefix)); };
    if (word.startsWith(QLatin1StringView("image:"))) {
        spec.kind = Fill::Image{rest(6).toString()};
    } else if (word.startsWith(QLatin1StringView("color:"))) {
        // A colour that does not parse leaves the kind at None, though modifiers already read stay
        // set.
        if (const auto color = Color::hex(rest(6))) spec.kind = Fill::Color{*color};
    } else if (word.startsWith(QLatin1StringView("gradient:"))) {
        if (auto stops = hexStops(rest(9)); !stops.isEmpty()) spec.kind = Fill::Gradient{std::move(stops)};
    } else if (word == QLatin1StringView("surface")) {
        spec.kind = Fill::Surface{};
    }

    // "theme" wins over "dark"; otherwise a dark fill takes the light ink and any other fill the
    // dark one. Kinds that paint no fill keep the theme's ink, whatever the modifiers.
    if (spec.paintsFill())
        spec.ink = spec.themeInk ? Ink::theme : spec.dark ? Ink::pinnedLight : Ink::pinnedDark;
    return spec;
}

}  // namespace VornDocKit::VornDocTileBackground
