#include "OxbaneStudio/Views/PedalScreens/BoardSceneView.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/FX/PedalTools.h"
#include "OxbaneStudio/Views/PedalScreens/BoardAccessibility.h"
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "OxbaneStudio/Views/PedalScreens/PedalPictures.h"
#include "OxbaneStudio/Views/PedalScreens/PedalType.h"
#include "OxbaneStudio/Model/EffectsHost/PedalDetailsSubject.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "PedalKit/Views/JavaScriptHeapRoots.h"
#include "PedalKit/Views/SceneView.h"
#include "Platform/ViewKit/Environment.h"

#include <QMimeData>
#include <QPainter>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <map>
#include <set>

namespace OxbaneStudio {

using PedalKit::PedalBoardScene;
using PedalKit::RoomTheme;

QQmlEngine& BoardSceneView::engine() {
    static QQmlEngine* shared = [] {
        PedalKitViews::JavaScriptHeapRoots::seenByTheLeakCheck();
        return new QQmlEngine;
    }();
    return *shared;
}

void BoardSceneView::place(PedalKitViews::ThreadedQuickView& host, PedalKitViews::LiveScene& live, QSizeF size) {
    live.place(host.quickWindow()->contentItem(), size);
}

PedalBoardScene& BoardSceneView::stage(RoomTheme theme) {
    static std::map<RoomTheme, std::unique_ptr<PedalBoardScene>> stages;
    std::unique_ptr<PedalBoardScene>& made = stages[theme];
    if (!made) made = std::make_unique<PedalBoardScene>(PedalType::press(), PedalKit::BoardStage::room(theme), PedalBoardScene::boardLean);
    return *made;
}

BoardSceneView::BoardSceneView(QWidget* parent) : ThreadedQuickView(parent), stage_(&stage(RoomTheme::dark)) {
    setObjectName(QStringLiteral("BoardScene"));
    installBoardAccessibility();
    setAcceptDrops(true);
    followGround();
}

BoardSceneView::~BoardSceneView() { retire(std::move(live_)); }

void BoardSceneView::show(std::vector<BoardColumn> columns, double floorCm, RoomTheme theme) {
    columns_ = std::move(columns);
    stage_ = &stage(theme);
    std::vector<PedalBoardScene::Slot> given;
    double boardCm = 0;
    for (const BoardColumn& column : columns_) {
        given.push_back({PedalTools::payload(column.pedal.id), column.look, BoardColumns::widthCm(column.look)});
        boardCm += BoardColumns::widthCm(column.look);
    }
    stage_->set(given);
    // The board stands in the middle of the view, whatever the view's width: the camera moves,
    // the scene's lights stay aimed at the pedals.
    const QVector3D cameraBefore = stage_->camera()->position;
    stage_->centreBoard(boardCm + std::max(0.0, floorCm) + 2 * BoardColumns::sideRoomCm);
    bool moved = stage_->camera()->position != cameraBefore;

    // The column and knob being turned, or -1s.
    const std::pair<int, int> turned = turning_ ? turning_->place(columns_).value_or(std::pair{-1, -1}) : std::pair{-1, -1};
    for (size_t i = 0; i < columns_.size(); ++i) {
        const BoardColumn& column = columns_[i];
        const auto found = stage_->models().find(PedalTools::payload(column.pedal.id));
        if (found == stage_->models().end()) continue;
        PedalKit::PedalModel& model = *found->second;
        const RuruvavOzed::ParameterValues now = rack_ ? rack_->values(column.pedal.id) : RuruvavOzed::ParameterValues{};
        std::vector<double> values;
        for (const Platform::Units::UnitParameter& knob : column.knobs) {
            const auto value = now.find(std::to_string(knob.address));
            values.push_back(BoardColumns::position(knob, value != now.end() ? value->second : knob.initial));
        }
        // The knob under the pointer keeps where the drag put it.
        if (turned.first == int(i) && turned.second >= 0 && size_t(turned.second) < values.size() &&
            size_t(turned.second) < model.values.size())
            values[size_t(turned.second)] = model.values[size_t(turned.second)];
        if (values == model.values && column.on == model.on) continue;
        model.values = std::move(values);
        model.on = column.on;
        model.refresh();
        moved = true;
    }

    if (!live_ || builtFor_ != stage_ || builtSlots_ != stage_->slotList()) {
        if (live_ && live_->item()) live_->item()->setParentItem(nullptr);
        retire(std::move(live_));
        live_ = std::make_unique<PedalKitViews::LiveScene>(engine(), stage_->scene, stage_->camera());
        builtFor_ = stage_;
        builtSlots_ = stage_->slotList();
        // The first board of a room: the same board in the same room, made and drawn on the
        // pictures thread (the stage is the event loop's), so that the view's first frame finds its
        // shaders compiled. Later boards of the room find them so.
        static std::set<RoomTheme> prepared;
        const QSize drawn = size().isEmpty() ? QSize(960, 480) : size();
        const double roomCm = boardCm + std::max(0.0, floorCm) + 2 * BoardColumns::sideRoomCm;
        if (prepared.insert(theme).second) live_->prepare([theme, given, roomCm, drawn] {
            PedalBoardScene like(PedalType::press(), PedalKit::BoardStage::room(theme), PedalBoardScene::boardLean);
            like.set(given);
            like.centreBoard(roomCm);
            return PedalKitViews::scenePicture(like.scene, like.camera(), drawn.width(), drawn.height());
        });
        place(*this, *live_, QSizeF(size()));
        // The pictures the flat face shows in a stall are asked for now, on the pictures thread,
        // so that a stall finds them made: asked at the stall itself, a picture came only after it.
        for (const BoardColumn& column : columns_)
            if (column.look) (void)PedalPictures::shared().picture(*column.look, false);
    } else if (moved) {
        live_->sync();
    }
}

double BoardSceneView::boardLeft() const { return -stage_->viewLeft() * BoardColumns::pointsPerCm; }

void BoardSceneView::paintFlat(QPainter& painter) {
    painter.fillRect(rect(), clearColor());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    double left = boardLeft();
    for (const BoardColumn& column : columns_) {
        const double width = BoardColumns::widthPoints(column.look);
        if (column.look) {
            const double height = std::min(double(this->height()) * 0.8, width / PedalPicture::aspect(*column.look));
            const QRectF place(left, (this->height() - height) / 2, width, height);
            if (const std::optional<QImage> picture = PedalPictures::shared().picture(*column.look, false))
                painter.drawImage(place, *picture);
            else
                painter.fillRect(place, QColor::fromRgb(column.look->body));
        }
        left += width;
    }
}

void BoardSceneView::showEvent(QShowEvent* event) {
    ThreadedQuickView::showEvent(event);
    // The appearance may have changed while the board stood hidden.
    followGround();
}

void BoardSceneView::resizeEvent(QResizeEvent* event) {
    ThreadedQuickView::resizeEvent(event);
    if (live_ && live_->item()) live_->item()->setSize(QSizeF(size()));
}

std::optional<BoardSceneView::Hit> BoardSceneView::part(QPointF at) const {
    if (!live_) return std::nullopt;
    const PedalKit::Node* node = live_->pick(at);
    std::optional<QString> remembered;
    for (; node; node = node->parent()) {
        if (node->name.isEmpty()) continue;
        for (size_t c = 0; c < columns_.size(); ++c)
            if (node->name == PedalTools::payload(columns_[c].pedal.id)) return Hit{int(c), remembered};
        if (!remembered) remembered = node->name;
    }
    return std::nullopt;
}

bool BoardSceneView::showsBoard(QPointF at) const {
    if (!live_) return false;
    for (const PedalKit::Node* node = live_->pick(at); node; node = node->parent())
        if (node == stage_->deck().get()) return true;
    return false;
}

std::optional<int> BoardSceneView::knobOf(const Hit& hit) const {
    if (!hit.part || !hit.part->startsWith(QLatin1String("knob-"))) return std::nullopt;
    bool ok = false;
    const int n = hit.part->mid(5).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

void BoardSceneView::press(const Hit& hit, double y) {
    const BoardColumn& column = columns_[size_t(hit.column)];
    if (const auto knob = knobOf(hit)) {
        if (!rack_) return;
        turning_ = KnobTurn::press(*rack_, column, *knob, y);
        return;
    }
    if (hit.part == QStringLiteral("foot") && rack_) rack_->toggleBypass(column.pedal.id);
}

void BoardSceneView::openPage(const BoardColumn& column) {
    if (rack_) rack_->setDetails(PedalDetails::of(column.pedal, *rack_));
}

void BoardSceneView::mousePressEvent(QMouseEvent* event) {
    const auto hit = event->button() == Qt::LeftButton ? part(event->position()) : std::nullopt;
    if (!hit) return ThreadedQuickView::mousePressEvent(event);
    press(*hit, event->position().y());
}

void BoardSceneView::mouseDoubleClickEvent(QMouseEvent* event) {
    const auto hit = event->button() == Qt::LeftButton ? part(event->position()) : std::nullopt;
    if (!hit) return ThreadedQuickView::mouseDoubleClickEvent(event);
    // A knob or the footswitch takes the second click as a click of its own.
    if (knobOf(*hit) || hit->part == QStringLiteral("foot")) return press(*hit, event->position().y());
    openPage(columns_[size_t(hit->column)]);
}

void BoardSceneView::mouseMoveEvent(QMouseEvent* event) {
    if (!turning_) return hover(event->position());
    if (!rack_) return;
    const auto at = turning_->place(columns_);
    const auto v = turning_->drag(*rack_, columns_, event->position().y());
    if (!v || !at) {
        // The pedal or its parameter left the board under the drag: the turn is over.
        turning_.reset();
        return;
    }
    const BoardColumn& column = columns_[size_t(at->first)];
    // The knob follows the pointer at once, ahead of the next round of the host's changes.
    const auto found = stage_->models().find(PedalTools::payload(column.pedal.id));
    if (found != stage_->models().end() && size_t(at->second) < found->second->values.size()) {
        found->second->values[size_t(at->second)] = *v;
        found->second->refresh();
        if (live_) live_->sync();
    }
    say(BoardColumns::describe(column, at->second, rack_->values(column.pedal.id)));
}

void BoardSceneView::mouseReleaseEvent(QMouseEvent* event) {
    if (!turning_) return ThreadedQuickView::mouseReleaseEvent(event);
    const KnobTurn turn = *turning_;
    turning_.reset();
    if (rack_) turn.release(*rack_, columns_);
}

void BoardSceneView::hover(QPointF at) {
    const auto hit = part(at);
    if (!hit) return say(QString());
    const BoardColumn& column = columns_[size_t(hit->column)];
    if (const auto knob = knobOf(*hit))
        return say(BoardColumns::describe(column, *knob, rack_ ? rack_->values(column.pedal.id) : RuruvavOzed::ParameterValues{}));
    if (hit->part == QStringLiteral("foot")) return say(BoardColumns::footswitch(column));
    say(QString::fromStdString(column.pedal.name));
}

void BoardSceneView::followGround() {
    // The view's picture lies in the window as it is drawn, not blended over the page: where the
    // room is not drawn yet it shows the board's own ground, in the appearance shown now.
    setClearColor(studioPalette(this).surfaceAlt);
}

bool BoardSceneView::event(QEvent* event) {
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) followGround();
    // The pointer gone, the readout goes too, unless a knob is being turned.
    if (event->type() == QEvent::Leave && !turning_) say(QString());
    return ThreadedQuickView::event(event);
}

std::optional<QUuid> BoardSceneView::dragged(const QMimeData* data) const {
    if (!data || !data->hasText()) return std::nullopt;
    const QUuid id = QUuid::fromString(data->text().trimmed());
    if (id.isNull()) return std::nullopt;
    for (const BoardColumn& column : columns_)
        if (column.pedal.id == id) return id;
    return std::nullopt;
}

void BoardSceneView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void BoardSceneView::dragMoveEvent(QDragMoveEvent* event) {
    if (!dragged(event->mimeData())) return event->ignore();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void BoardSceneView::dropEvent(QDropEvent* event) {
    const auto id = dragged(event->mimeData());
    if (!id || !rect().contains(event->position().toPoint())) return event->ignore();
    // The floor before the first pedal means "first", after the last "last".
    const double x = stage_->viewLeft() + event->position().x() / BoardColumns::pointsPerCm;
    const auto slot = stage_->slot(x);
    const int64_t place = slot ? *slot : x < 0 ? 0 : int64_t(columns_.size()) - 1;
    if (rack_) rack_->place(*id, std::max<int64_t>(0, place));
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

}  // namespace OxbaneStudio
