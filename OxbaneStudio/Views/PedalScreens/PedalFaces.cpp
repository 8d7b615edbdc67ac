#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"

#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrapRow.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Interface/InterfacePieces.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "PedalKit/Look/PedalLooks.h"
#include "PedalKit/Look/PedalPaint.h"
#include "Platform/ViewKit/Shapes.h"
#include "RuruvavOzed/Boards/PedalShelf.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace OxbaneStudio {

namespace PedalFaces {

PedalKit::PedalLook look(const QString& name, RuruvavOzed::PedalKind kind, const QString& paint) {
    PedalKit::PedalLook made = PedalKit::PedalLook::made(name);
    made.fields.insert(QStringLiteral("kind"), QString::fromStdString(kind.rawValue()));
    made.fields.insert(QStringLiteral("paint"), paint);
    return made;
}

PedalKit::PedalLook look(const RuruvavOzed::Pedal& pedal) {
    return look(QString::fromStdString(pedal.name), RuruvavOzed::PedalShelf::kind(pedal), QString::fromStdString(pedal.paint));
}

QString paint(const PedalKit::PedalLook& look) {
    const QString named = look.fields.value(QStringLiteral("paint")).toString();
    return named.isEmpty() ? QStringLiteral("black") : named;
}

}  // namespace PedalFaces

namespace PedalDetails {

namespace {
PedalDetailsSubject keyed(const std::string& name) {
    return {PedalKit::PedalLooks::currentName(QString::fromStdString(name)).toLower().toStdString()};
}
}  // namespace

PedalDetailsSubject of(const RuruvavOzed::Pedal& pedal, const EffectsRack&) { return keyed(pedal.name); }
PedalDetailsSubject of(const RuruvavOzed::ShopPedal& pedal, const EffectsRack&) { return keyed(pedal.name); }

}  // namespace PedalDetails

PedalPicture::PedalPicture(PedalKit::PedalLook look, double corner, QWidget* parent)
    : QWidget(parent), look_(std::move(look)), corner_(corner) {
    setFixedSize(44, 40);
}

void PedalPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const PedalKit::PedalPaint paint = PedalKit::PedalPaint::named(PedalFaces::paint(look_));
    // A stompbox stands taller than wide: the body sits in the middle of the frame.
    const QRectF body = QRectF(rect()).adjusted(8, 1, -8, -1);
    Platform::ViewKit::Shape::rounded(corner_).fill(painter, body, paint.body);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paint.knob);
    for (const double x : {0.3, 0.7}) painter.drawEllipse(QPointF(body.left() + body.width() * x, body.top() + 8), 3, 3);
    painter.setBrush(paint.metal);
    painter.drawEllipse(QPointF(body.center().x(), body.bottom() - 8), 4, 4);
}

namespace {

// An item on a shelf: the picture over its name, subtitle and badge, then the screen's control.
class ShelfItemView : public QWidget {
public:
    ShelfItemView(const ShelfItem& item, QWidget* control, std::function<void()> clicked)
        : clicked_(std::move(clicked)) {
        setObjectName(QStringLiteral("ShelfItem-") + item.id);
        setAccessibleName(item.name);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        picture_ = new PedalPicture(item.look, 4);
        picture_->setFixedSize(88, 80);
        picture_->setCursor(Qt::PointingHandCursor);
        picture_->installEventFilter(this);
        if (item.dim) {
            auto* faded = new QGraphicsOpacityEffect(picture_);
            faded->setOpacity(0.45);
            picture_->setGraphicsEffect(faded);
        }
        column->addWidget(picture_, 0, Qt::AlignHCenter);
        auto* name = new StudioText(item.name, Fonts::system(12, QFont::Medium));
        name->setCentered(true);
        column->addWidget(name);
        auto* subtitle = new StudioText(item.subtitle, Fonts::system(10), &StudioPalette::muted);
        subtitle->setCentered(true);
        column->addWidget(subtitle);
        if (item.badge) column->addWidget(new Tag(*item.badge, std::nullopt), 0, Qt::AlignHCenter);
        if (control) column->addWidget(control, 0, Qt::AlignHCenter);
        setFixedWidth(140);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == picture_ && event->type() == QEvent::MouseButtonRelease && clicked_) clicked_();
        return QWidget::eventFilter(watched, event);
    }

private:
    PedalPicture* picture_;
    std::function<void()> clicked_;
};

}  // namespace

PedalShelvesView::PedalShelvesView(const std::vector<Shelf>& shelves, bool, Action action, Details details, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("PedalShelvesView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const Shelf& shelf : shelves) {
        if (shelf.title) {
            auto* title = new StudioText(shelf.title->toUpper(), Fonts::system(10, QFont::DemiBold), &StudioPalette::muted);
            title->setObjectName(QStringLiteral("ShelfTitle"));
            column->addWidget(title);
        }
        auto* line = new QWidget;
        auto* wrap = new WrapRow(14, 14, line);
        for (const ShelfItem& item : shelf.items)
            wrap->addWidget(new ShelfItemView(item, action ? action(item) : nullptr, [details, item] {
                if (details) details(item);
            }));
        column->addWidget(line);
    }
}

QList<QWidget*> PedalShelvesView::items() const {
    QList<QWidget*> found;
    for (QWidget* w : findChildren<QWidget*>())
        if (w->objectName().startsWith(QLatin1String("ShelfItem-"))) found << w;
    return found;
}

}  // namespace OxbaneStudio
