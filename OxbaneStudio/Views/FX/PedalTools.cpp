/*
 * Lets the user reorder the board in two ways: the buttons ask the rack to place the pedal one
 * step away, and a drag hands the pedal's id to whatever accepts the drop. The drag itself changes
 * nothing here. Which buttons exist is settled at construction, and painting reads the same
 * pointers to leave room for them.
 */
#include "OxbaneStudio/Views/FX/PedalTools.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace OxbaneStudio {

PedalTools::PedalTools(EffectsRack& rack, const RuruvavOzed::Pedal& pedal, bool first, bool last, bool compact, QWidget* parent)
    : QWidget(parent), rack_(rack), pedal_(pedal), compact_(compact) {
    setObjectName(QStringLiteral("PedalTools"));
    setAccessibleName(qs(pedal.name));
    setCursor(Qt::OpenHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(2);
    // Clicks capture the step by value, so the connection does not depend on this local lambda.
    const auto button = [this, row](const char* symbol, const QString& name, int by) {
        auto* b = new StudioButton(QString(), StudioButtonStyle::Weight::quiet);
        b->setSymbol(QString::fromLatin1(symbol));
        b->setAccessibleName(name);
        b->setToolTip(name);
        // Without its own cursor the button would inherit the strip's open hand and look like part
        // of the grip.
        b->setCursor(Qt::ArrowCursor);
        connect(b, &QAbstractButton::clicked, this, [this, by] { move(by); });
        row->addWidget(b);
        return b;
    };
    if (!first) left_ = button("chevron.left", QStringLiteral("Move left"), -1);
    row->addStretch(1);
    if (!last) right_ = button("chevron.right", QStringLiteral("Move right"), 1);
}

QString PedalTools::payload(const QUuid& pedal) { return pedal.toString(QUuid::WithoutBraces).toUpper(); }

// Looks the position up at each click, so it holds even if the board has changed since the strip
// was built; a pedal no longer on it is left alone. From index 2 a step of -1 asks for 1, and from
// 0 it stays at 0.
void PedalTools::move(int by) {
    const std::vector<QUuid>& board = rack_.registry().board();
    const auto at = std::find(board.begin(), board.end(), pedal_.id);
    if (at == board.end()) return;
    rack_.place(pedal_.id, std::max<int64_t>(0, int64_t(at - board.begin()) + by));
}

void PedalTools::mousePressEvent(QMouseEvent* event) {
    // A point of -1, -1 means no drag can start, which is how other mouse buttons are ruled out.
    pressed_ = event->button() == Qt::LeftButton ? event->position().toPoint() : QPoint(-1, -1);
}

void PedalTools::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_.x() < 0 || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - pressed_).manhattanLength() < QApplication::startDragDistance()) return;
    // Cleared before exec(), which runs its own event loop, so further moves cannot start a second
    // drag from the same press.
    pressed_ = QPoint(-1, -1);
    auto* data = new QMimeData;
    data->setText(payload(pedal_.id));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(grab());
    drag->exec(Qt::MoveAction);
}

void PedalTools::paintEvent(QPaintEvent*) {
    const StudioPalette palette = studioPalette(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixels centre the 1-wide border on a pixel row or column, which keeps its straight
    // edges sharp.
    const QRectF box = QRectF(rect()).adjusted(3.5, 6.5, -3.5, -6.5);
    p.setPen(QPen(palette.border, 1));
    p.setBrush(palette.surface);
    p.drawRoundedRect(box, 7, 7);
    // The grip: two columns of three dots, then the name between the buttons.
    const double left = box.left() + (left_ ? 34 : 10);
    p.setPen(Qt::NoPen);
    p.setBrush(palette.faint);
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r) p.drawEllipse(QPointF(left + 4 * c, box.center().y() - 4 + 4 * r), 1.2, 1.2);
    const double textLeft = left + 12, textRight = box.right() - (right_ ? 34 : 10);
    // Too little room for a readable name leaves just the grip. At a width of 100 with both
    // buttons, the text would run from 49.5 to 62.5, which is 13, so it is skipped.
    if (textRight - textLeft < 16) return;
    // Set before the name is shortened, because fontMetrics() measures with the painter's current
    // font.
    p.setFont(Fonts::system(compact_ ? 11 : 12, QFont::Medium));
    p.setPen(palette.muted);
    const QRectF text(textLeft, box.top(), textRight - textLeft, box.height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, p.fontMetrics().elidedText(qs(pedal_.name), Qt::ElideRight, int(text.width())));
}

}  // namespace OxbaneStudio
