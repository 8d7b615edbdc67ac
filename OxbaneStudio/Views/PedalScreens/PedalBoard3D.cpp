#include "OxbaneStudio/Views/PedalScreens/PedalBoard3D.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Controls/TextCapsule.h"
#include "OxbaneStudio/Views/FX/PedalTools.h"
#include "OxbaneStudio/Views/FX/PedalView.h"
#include "OxbaneStudio/Views/PedalScreens/BoardSceneView.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "PedalKit/Board/PedalBoardScene.h"
#include "Platform/ViewKit/Environment.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

namespace {

constexpr double corner = 10;

// A tool strip's cell: a drop of a board pedal's id moves that pedal to this cell's place.
class ToolCell : public QWidget {
public:
    ToolCell(EffectsRack& rack, int index, QWidget* parent) : QWidget(parent), rack_(rack), index_(index) {
        setObjectName(QStringLiteral("ToolCell"));
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { accepts(event->mimeData()) ? event->acceptProposedAction() : event->ignore(); }
    void dragMoveEvent(QDragMoveEvent* event) override { accepts(event->mimeData()) ? event->acceptProposedAction() : event->ignore(); }
    void dropEvent(QDropEvent* event) override {
        const auto id = accepts(event->mimeData());
        if (!id) return event->ignore();
        rack_.place(*id, index_);
        event->acceptProposedAction();
    }

private:
    std::optional<QUuid> accepts(const QMimeData* data) const {
        if (!data || !data->hasText()) return std::nullopt;
        const QUuid id = QUuid::fromString(data->text().trimmed());
        const std::vector<QUuid> board = rack_.registry().board();
        if (id.isNull() || std::find(board.begin(), board.end(), id) == board.end()) return std::nullopt;
        return id;
    }

    EffectsRack& rack_;
    int index_;
};

// The board's rounded frame, laid over everything: the window's ground outside the corners and a
// one-point border along them.
class Frame : public QWidget {
public:
    explicit Frame(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        const StudioPalette palette = studioPalette(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath outside;
        outside.addRect(rect());
        QPainterPath inside;
        inside.addRoundedRect(QRectF(rect()), corner, corner);
        p.fillPath(outside.subtracted(inside), palette.background);
        p.setPen(QPen(palette.border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), corner - 0.5, corner - 0.5);
    }
};

}  // namespace

PedalBoard3D::PedalBoard3D(EffectsRack& rack, std::vector<RuruvavOzed::Pedal> board, QWidget* parent)
    : QWidget(parent), rack_(rack) {
    setObjectName(QStringLiteral("PedalBoard3D"));
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setWidgetResizable(false);
    scroll_->viewport()->setAutoFillBackground(false);
    strip_ = new QWidget;
    strip_->setObjectName(QStringLiteral("BoardStrip"));
    scroll_->setWidget(strip_);
    scene_ = new BoardSceneView(strip_);
    scene_->setRack(&rack_);
    scene_->setSay([this](const QString& text) { setReadout(text); });
    cells_ = new QWidget(strip_);
    frame_ = new Frame(this);
    // The readout: light text on a dark capsule in either appearance, in digits of one width so that a
    // value does not jitter as a knob turns; it takes no clicks.
    capsule_ = new TextCapsule(QString(), Fonts::tabular(11, QFont::Medium),
                               {.fillOpacity = 0.9, .alwaysDark = true, .passClicks = true}, this);
    capsule_->setObjectName(QStringLiteral("BoardReadout"));
    capsule_->move(10, 10);
    capsule_->hide();
    setBoard(std::move(board));
}

void PedalBoard3D::setReadout(const QString& text) {
    if (text == readout_) return;
    readout_ = text;
    capsule_->setText(text);
    capsule_->raise();
}

void PedalBoard3D::setBoard(std::vector<RuruvavOzed::Pedal> board) {
    board_ = std::move(board);
    columns_ = BoardColumns::of(rack_, board_);
    std::vector<PedalKit::PedalLook> looks;
    for (const BoardColumn& column : columns_)
        if (column.look) looks.push_back(*column.look);
    stripHeight_ = std::round(PedalKit::PedalBoardScene::height(looks, PedalKit::PedalBoardScene::boardLean, true) * BoardColumns::pointsPerCm);
    setFixedHeight(int(stripHeight_ + toolHeight));
    layOut();
}

void PedalBoard3D::layOut() {
    double total = 0;
    for (const BoardColumn& column : columns_) total += BoardColumns::widthPoints(column.look);
    // The board with its room either side; a wider view spreads the floor evenly round it, a
    // narrower one scrolls.
    const double least = total + 2 * BoardColumns::sideRoomCm * BoardColumns::pointsPerCm;
    const double offered = std::max(0, width());
    const int strip = int(std::ceil(std::max(least, offered)));
    floorCm_ = (strip - least) / BoardColumns::pointsPerCm;
    const int h = int(stripHeight_);
    scroll_->setGeometry(rect());
    strip_->resize(strip, h + int(toolHeight));
    scene_->setGeometry(0, 0, strip, h);
    // The room is built once the board is on show, in the appearance it is shown in: built before,
    // it would be the wrong room (a board not yet in its window has no appearance of its own).
    if (isVisible()) showScene();
    // The faces and tool strips stand under the pedals, wherever the view puts the board.
    const int left = int(std::lround(scene_->boardLeft()));
    cells_->setGeometry(left, h, int(std::ceil(total)), int(toolHeight));
    frame_->setGeometry(rect());
    frame_->raise();
    capsule_->raise();

    // The cells: the flat face of a pedal without a 3D look in its place, a tool strip under each.
    QStringList signature;
    for (const BoardColumn& column : columns_)
        signature << column.pedal.id.toString() << qs(column.pedal.name) << QString::number(bool(column.look))
                  << QString::number(BoardColumns::widthPoints(column.look)) << QString::number(column.on);
    signature << QString::number(h) << QString::number(left);
    if (signature.join(u'\n') != cellsShown_) {
        cellsShown_ = signature.join(u'\n');
        // Hidden at once, deleted later: a drop on a cell lays the cells out afresh from inside its handler.
        for (QWidget* old : cells_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) old->hide(), old->deleteLater();
        for (const QPointer<QWidget>& old : faces_)
            if (old) old->hide(), old->deleteLater();
        faces_.clear();
        double x = 0;
        for (size_t i = 0; i < columns_.size(); ++i) {
            const BoardColumn& column = columns_[i];
            const double w = BoardColumns::widthPoints(column.look);
            if (!column.look) {
                auto* face = new PedalView(rack_, column.pedal, column.on, strip_);
                face->setMinimumWidth(0);
                face->setMaximumWidth(QWIDGETSIZE_MAX);
                face->setGeometry(left + int(x), 0, int(w), h);
                face->show();
                face->raise();
                faces_.push_back(face);
            }
            auto* cell = new ToolCell(rack_, int(i), cells_);
            cell->setGeometry(int(x), 0, int(w), int(toolHeight));
            auto* tools = new PedalTools(rack_, column.pedal, i == 0, i + 1 == columns_.size(), true, cell);
            tools->setGeometry(0, 0, int(w), int(toolHeight));
            cell->show();
            x += w;
        }
    }
}

void PedalBoard3D::showScene() {
    const bool dark = studioPalette(this) == StudioPalette::dark();
    scene_->show(columns_, floorCm_, dark ? PedalKit::RoomTheme::dark : PedalKit::RoomTheme::light);
    // Its pedals are read one by one as its children.
    scene_->setAccessibleName(QStringLiteral("FX board"));
}

void PedalBoard3D::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    layOut();
}

void PedalBoard3D::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

bool PedalBoard3D::event(QEvent* event) {
    if (event->type() == Platform::ViewKit::Environment::changeEventType() && isVisible()) showScene();
    return QWidget::event(event);
}

void PedalBoard3D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), studioPalette(this).surfaceAlt);
}

}  // namespace OxbaneStudio
