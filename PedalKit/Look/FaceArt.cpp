/*
 * Paints a pedal's printed face as a picture: artwork, name lines, legends and wordmark, in that
 * order, so later parts lie over earlier ones. The painter works in centimetres from the centre of
 * the footprint, and text steps back to pixels for the time it is drawn. Sizes and places come
 * from the look and layout; images and fonts come from the press. Font families are looked up
 * through a cache shared by the whole process.
 */
#include "PedalKit/Look/FaceArt.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <cmath>
#include <mutex>

namespace PedalKit {

namespace {

// The top byte is replaced by FF, so a colour given as plain RGB comes out opaque.
QColor artColour(std::uint32_t colour) { return QColor::fromRgb(QRgb(0xFF000000u | (colour & 0xFFFFFF))); }

// A font file is registered with the application once, whichever thread asks first.
QString familyOf(const FontFace& face) {
    static std::mutex lock;
    static QHash<QString, QString> families;
    if (!face.file) return QStringLiteral("Sans Serif");
    // The lock is held through the registration too, so two threads asking for the same new file
    // cannot both add it.
    std::lock_guard guard(lock);
    const auto known = families.constFind(*face.file);
    if (known != families.constEnd()) return *known;
    const int id = QFontDatabase::addApplicationFont(*face.file);
    const QStringList names = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    const QString family = names.isEmpty() ? QStringLiteral("Sans Serif") : names.first();
    // A file that failed to load is remembered with the fallback family, so it is not tried again.
    families.insert(*face.file, family);
    return family;
}

QFont fontOf(const FontFace& face, double pixelSize) {
    QFont font(familyOf(face));
    // Qt takes whole pixel sizes above zero, hence the rounding and the floor of 1.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    if (face.weight) font.setWeight(QFont::Weight(std::clamp(int(*face.weight), 1, 1000)));
    // Spacing is stated for 12-pixel text and grows with the size: 0.6 at 48 pixels gives 2.4
    // pixels.
    font.setLetterSpacing(QFont::AbsoluteSpacing, face.spacing * pixelSize / 12);
    return font;
}

} // namespace

FaceArt::FaceArt(PedalLook look, FaceLayout layout, PedalPress press, bool mask, bool glow, BoxSpec box)
    : look_(std::move(look)), layout_(std::move(layout)), press_(std::move(press)), mask_(mask), glow_(glow),
      box_(box) {}

QImage FaceArt::image() const {
    // The box holds half-extents, so they are doubled. At least one pixel each way keeps the image
    // valid for the painter.
    const int width = std::max(1, int(std::lround(2 * box_.hw * dotsPerCm)));
    const int height = std::max(1, int(std::lround(2 * box_.hl * dotsPerCm)));
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    // The three modes draw the same print: in its colours on the body, in black on the white
    // metal, or in its colours on black so that only the print glows.
    const QColor ground = mask_ ? Qt::white : glow_ ? Qt::black : artColour(look_.body);
    const auto ink = [&](std::uint32_t colour) { return mask_ ? QColor(Qt::black) : artColour(colour); };
    picture.fill(ground);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Centimetres on the footprint, origin at its centre, +z down the picture.
    painter.translate(width / 2.0, height / 2.0);
    painter.scale(dotsPerCm, dotsPerCm);

    const auto [nameFrom, nameTo] = PedalLayout::nameBand(look_.box);
    if (look_.artwork && press_.cactus && !press_.cactus->isNull() && !mask_) {
        // The square is 1.6 times the band's height and centred on it: a band from -1 to 1 gives a
        // side of 3.2, reaching 0.6 past either edge. It is faint on the body so that the name
        // stays readable over it.
        const double side = (nameTo - nameFrom) * 1.6;
        painter.setOpacity(glow_ ? 1 : 0.35);
        painter.drawImage(QRectF(-side / 2, (nameFrom + nameTo) / 2 - side / 2, side, side), *press_.cactus);
        painter.setOpacity(1);
    }

    // Name lines: in the display face, as large as the band and the width allow.
    const int lineCount = std::max<int>(1, int(look_.name.size()));
    const double lineHeight = (nameTo - nameFrom) / lineCount;
    painter.setPen(ink(look_.ink));
    for (int index = 0; index < look_.name.size(); ++index) {
        const QString& line = look_.name[index];
        double size = lineHeight * 0.82;
        QFont font = fontOf(press_.display, size * dotsPerCm);
        const double natural = QFontMetricsF(font).horizontalAdvance(line) / dotsPerCm;
        // The line is measured at full size, then shrunk in proportion if it passes 86% of the
        // width. With hw = 3 the limit is 5.16 cm, so a line of 6.45 cm is scaled by 0.8.
        if (natural > 2 * box_.hw * 0.86) size *= 2 * box_.hw * 0.86 / natural;
        painter.save();
        // Undoes the centimetre scale but keeps the centred origin. Font sizes are whole pixels,
        // so a size in centimetres would round to 1 or so.
        painter.scale(1 / dotsPerCm, 1 / dotsPerCm);
        painter.setFont(fontOf(press_.display, size * dotsPerCm));
        const QRectF box(-box_.hw * dotsPerCm, (nameFrom + index * lineHeight) * dotsPerCm, 2 * box_.hw * dotsPerCm,
                         lineHeight * dotsPerCm);
        painter.drawText(box, Qt::AlignCenter, line);
        painter.restore();
    }

    // Legends under the knobs, the type line under the name, the toggle's legend under it.
    const auto legend = [&](const QString& text, double x, double z, double size, std::uint32_t colour) {
        if (text.isEmpty()) return;
        painter.save();
        painter.scale(1 / dotsPerCm, 1 / dotsPerCm);
        painter.setPen(ink(colour));
        painter.setFont(fontOf(press_.legend, size * dotsPerCm));
        painter.drawText(QRectF((x - 2) * dotsPerCm, z * dotsPerCm, 4 * dotsPerCm, size * 1.4 * dotsPerCm),
                         Qt::AlignHCenter | Qt::AlignTop, text);
        painter.restore();
    };
    // Stops at the shorter list, so a knob without a legend, or a legend without a knob, is passed
    // over.
    for (size_t index = 0; index < layout_.knobs.size() && index < size_t(look_.knobs.size()); ++index) {
        const FaceLayout::Knob& knob = layout_.knobs[index];
        const double radius = knobRadius(knob.style) * knob.scale;
        // The text starts just clear of the knob's rim: a radius of 0.6 puts its top 0.68 below
        // the knob's centre.
        legend(look_.knobs[int(index)], knob.at.x, knob.at.z + radius + 0.08, 0.32, look_.ink);
    }
    legend(look_.tag, 0, nameTo + 0.02, 0.3, look_.accent);
    if (layout_.toggle && look_.toggle) legend(*look_.toggle, layout_.toggle->x, layout_.toggle->z + 0.55, 0.28, look_.ink);

    if (press_.wordmark && !press_.wordmark->isNull()) {
        const QImage& mark = *press_.wordmark;
        // Width is 70% of the half-width, up to 2.4 cm: hw = 3 gives 2.1. Height follows the
        // image's proportions, so a 600 by 150 mark is then 0.525 high, set in from the lower
        // right corner.
        const double markWidth = std::min(2.4, box_.hw * 0.7);
        const double markHeight = markWidth * mark.height() / std::max(1, mark.width());
        painter.drawImage(QRectF(box_.hw - markWidth - 0.35, box_.hl - markHeight - 0.3, markWidth, markHeight), mark);
    }
    painter.end();
    return picture;
}

} // namespace PedalKit
