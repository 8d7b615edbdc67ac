/*
 * Lays out and paints the small widgets the interface screen is put together from. The panel
 * stacks an optional heading over a painted box and hands out the box's layout for callers to
 * fill. The tag measures and paints its own capsule, and the row puts a muted label beside a
 * value. The box and the tag look up their palette at each paint and keep no resolved colour.
 */
#include "OxbaneStudio/Views/Interface/InterfacePieces.h"

#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Shapes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace OxbaneStudio {

using Platform::ViewKit::Shape;

namespace {

// The panel's box: `surfaceAlt` in a rounded rectangle of radius 10, outlined inside in `border`.
class InterfacePanelBox : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const StudioPalette palette = studioPalette(this);
        Shape::rounded(10).fill(painter, rect(), palette.surfaceAlt);
        Shape::rounded(10).strokeInside(painter, rect(), palette.border, 1);
    }
};

}  // namespace

InterfacePanel::InterfacePanel(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (!title.isEmpty()) {
        auto* heading = new StudioText(title.toUpper(), Fonts::system(10, QFont::DemiBold), &StudioPalette::muted);
        // heading() finds the label by this name, so the two strings must stay the same.
        heading->setObjectName(QStringLiteral("PanelHeading"));
        column->addWidget(heading);
    }
    box_ = new InterfacePanelBox;
    content_ = new QVBoxLayout(box_);
    content_->setContentsMargins(14, 14, 14, 14);
    content_->setSpacing(0);
    content_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(box_);
}

QString InterfacePanel::heading() const {
    auto* heading = findChild<StudioText*>(QStringLiteral("PanelHeading"));
    return heading ? heading->text() : QString();
}

Tag::Tag(const QString& text, std::optional<QColor StudioPalette::*> color, QWidget* parent)
    : QWidget(parent), text_(text), color_(color) {
    // Set on the widget because sizeHint() measures with font() and paintEvent() draws with it.
    setFont(Fonts::system(10, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

QSize Tag::sizeHint() const {
    const QFontMetricsF fm(font());
    // 6 points on either side and 2 above and below. toSize() rounds to the nearest, which could
    // cut the text, hence the extra point: a width of 42.4 becomes 42, then 43.
    return QSizeF(fm.horizontalAdvance(text_) + 12, fm.height() + 4).toSize() + QSize(1, 0);
}

void Tag::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const StudioPalette palette = studioPalette(this);
    const QRectF box(0, (height() - sizeHint().height()) / 2.0, sizeHint().width(), sizeHint().height());
    // Right-aligned in a frame wider than the tag.
    const QRectF shown = box.translated(width() - box.width(), 0);
    Shape::capsule().fill(painter, shown, color_ ? palette.accentSoft : palette.surface);
    // The tag holds a pointer to a palette member: the inner star opens the optional, and the
    // outer access reads that member from this paint's palette.
    painter.setPen(color_ ? palette.*(*color_) : palette.muted);
    painter.setFont(font());
    painter.drawText(shown, Qt::AlignCenter, text_);
}

InfoRow::InfoRow(const QString& label, const QString& value, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* name = new StudioText(label, Fonts::system(12), &StudioPalette::muted);
    name->setFixedWidth(110);
    value_ = new QLabel(value);
    value_->setObjectName(QStringLiteral("InfoValue"));
    value_->setFont(Fonts::system(12));
    // A long value wraps and makes the row taller; the top alignment keeps the label at its first
    // line.
    value_->setWordWrap(true);
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(name, 0, Qt::AlignTop);
    row->addWidget(value_, 1, Qt::AlignTop);
}

QString InfoRow::value() const { return value_->text(); }

}  // namespace OxbaneStudio
