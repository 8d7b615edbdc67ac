/*
 * Chooses the look a pedal is drawn with and paints its small picture. A look comes from the pedal
 * itself, from a lookup in the look table, or is built from family and paint, and the knob labels
 * are swapped last, so they apply whichever source won. The widget holds its own look and asks the
 * shared picture cache for the image at each paint. A miss queues the picture there, and the
 * cache's signal brings the widget back to paint again.
 */
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"

#include "OxbaneStudio/Views/PedalScreens/PedalPictures.h"
#include "PedalKit/Board/PedalBoardScene.h"

#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrapRow.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Interface/InterfacePieces.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "PedalKit/Look/PedalLooks.h"
#include "PedalKit/Look/PedalPaint.h"
#include "Platform/Units/UnitParameter.h"
#include "Platform/ViewKit/Shapes.h"
#include "RuruvavOzed/Boards/PedalShelf.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace OxbaneStudio {

namespace PedalFaces {

namespace {
// The paint rule: white ink prints in warm white on a pale knob; any other ink in near black.
constexpr std::uint32_t paleInk = 0xF2EBDC, paleCap = 0xE9E4D8, darkInk = 0x0B0B0B, darkCap = 0x121212;

// The name a pedal's look is known by in the look table: its space pedal's, else its fitted
// design's.
std::optional<std::string> referenceName(const RuruvavOzed::Pedal& pedal) {
    // The space pedal is asked first, so its name wins if a component answers to both.
    if (const auto space = RuruvavOzed::SpacePedals::of(pedal.component)) return RuruvavOzed::SpacePedals::name(*space);
    if (const auto design = RuruvavOzed::ProfilePedals::design(pedal.component)) return design->name;
    return std::nullopt;
}
}  // namespace

// A name found in the look table settles everything: kind and paint are then ignored.
PedalKit::PedalLook look(const QString& name, RuruvavOzed::PedalKind kind, const QString& paint) {
    if (auto table = PedalKit::PedalLooks::look(PedalKit::PedalLooks::id(name.toStdString()))) return *table;
    // A kind whose word matches no family falls back to other, which also lets the paint choose
    // the finish below.
    const PedalKit::PedalFamily family =
        PedalKit::fromWord<PedalKit::PedalFamily>(QString::fromStdString(kind.rawValue())).value_or(PedalKit::PedalFamily::other);
    PedalKit::PedalLook made = PedalKit::PedalLooks::look(name, family);
    // This paint keeps the family's own colours and finish untouched.
    if (paint == QLatin1String("fuzz-green")) return made;
    const PedalKit::PedalPaint::Colours colours = PedalKit::PedalPaint::colours(paint);
    // Only exact white counts: an ink of 0xFFFFFE would get the dark ink and dark cap.
    const bool white = colours.ink == 0xFFFFFF;
    made.body = colours.body;
    made.ink = made.accent = white ? paleInk : darkInk;
    made.cap = white ? paleCap : darkCap;
    // Other families keep the finish their family look came with, whatever the paint.
    if (family == PedalKit::PedalFamily::other)
        made.finish = paint == QLatin1String("silver") ? PedalKit::PedalFinish::aluminium : PedalKit::PedalFinish::matte;
    return made;
}

PedalKit::PedalLook look(const RuruvavOzed::Pedal& pedal, const std::optional<QStringList>& legends) {
    PedalKit::PedalLook made;
    const std::optional<std::string> reference = referenceName(pedal);
    std::optional<PedalKit::PedalLook> table;
    if (pedal.look) {
        made = *pedal.look;
    } else if (reference && (table = PedalKit::PedalLooks::look(PedalKit::PedalLooks::id(*reference)))) {
        made = *table;
        // A pedal renamed in the registry keeps its built-in look but wears its own name.
        if (QString::fromStdString(pedal.name).compare(QString::fromStdString(*reference), Qt::CaseInsensitive) != 0)
            made.name = PedalKit::PedalLook::lines(QString::fromStdString(pedal.name));
    } else {
        made = look(QString::fromStdString(pedal.name), RuruvavOzed::PedalShelf::kind(pedal), QString::fromStdString(pedal.paint));
    }
    // The whole label list is replaced, not merged; an empty list leaves the look's own labels.
    if (legends && !legends->isEmpty()) made.knobs = *legends;
    return made;
}

// The list is created at the first knob, so a result that is present always holds at least one
// name.
std::optional<QStringList> legends(const RuruvavOzed::Pedal& pedal, const EffectsRack& rack) {
    std::optional<QStringList> made;
    for (const Platform::Units::UnitParameter& knob : rack.shownKnobs(pedal)) {
        if (!made) made.emplace();
        made->append(QString::fromStdString(knob.name));
    }
    return made;
}

PedalKit::PedalLook look(const RuruvavOzed::Pedal& pedal, const EffectsRack& rack) { return look(pedal, legends(pedal, rack)); }

}  // namespace PedalFaces


PedalPicture::PedalPicture(PedalKit::PedalLook look, double corner, QWidget* parent)
    : QWidget(parent), look_(std::move(look)), corner_(corner) {
    setFixedSize(44, 40);
    // The signal does not say which picture came, so each arrival repaints this widget and the
    // paint looks its own up again.
    connect(&PedalPictures::shared(), &PedalPictures::pictureCame, this, qOverload<>(&QWidget::update));
}

// A height of zero or less gives a square, which keeps the division in the paint valid.
double PedalPicture::aspect(const PedalKit::PedalLook& look) {
    const double high = PedalKit::PedalBoardScene::height({look}, PedalKit::PedalBoardScene::boardLean, false);
    return high > 0 ? PedalPictures::widthCm(look.box) / high : 1;
}

void PedalPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture keeps its aspect and fits the frame, in the middle of it.
    const double ratio = aspect(look_);
    // Full width is tried first, then full height. In a 44 by 40 frame a ratio of 0.5 gives 44 by
    // 88, too high, so it becomes 20 by 40 with 12 free on each side.
    QSizeF size(width(), width() / ratio);
    if (size.height() > height()) size = QSizeF(height() * ratio, height());
    const QRectF box(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    QPainterPath clip;
    clip.addRoundedRect(box, corner_, corner_);
    painter.setClipPath(clip);
    // False asks for the board's angle, the same lean the aspect is measured at; the shelf's would
    // be stretched in this box.
    if (const auto picture = PedalPictures::shared().picture(look_, false)) {
        painter.drawImage(box, *picture);
        return;
    }
    // Until the picture is made: the pedal's body colour at half strength.
    QColor body(QRgb(look_.body));
    body.setAlphaF(0.5f);
    painter.fillRect(box, body);
}

}  // namespace OxbaneStudio
