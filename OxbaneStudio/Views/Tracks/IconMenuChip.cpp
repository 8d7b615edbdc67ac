#include "OxbaneStudio/Views/Tracks/IconMenuChip.h"

#include "OxbaneStudio/Views/Theme/Symbols.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Tracks/SourceIcon.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/MenuOpening.h"
#include "Platform/ViewKit/Shapes.h"

#include <QMenu>
#include <QPainter>

namespace OxbaneStudio {

using Platform::ViewKit::Shape;

namespace {
constexpr double glyphSize = 14;
constexpr double chevronSize = 7;
constexpr double gap = 3;
constexpr double insetX = 6, insetY = 4;
} // namespace

IconMenuChip::IconMenuChip(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::pressed, this, &IconMenuChip::open);
}

QSize IconMenuChip::sizeHint() const
{
    return {int(insetX * 2 + glyphSize + 2 + gap + chevronSize + 2), int(insetY * 2 + glyphSize + 2)};
}

QPoint IconMenuChip::iconPlace()
{
    return {int(insetX - 1), int(insetY - 1)};
}

void IconMenuChip::paintFace(const QString& icon, const QColor& iconColor, const QColor& ground)
{
    const StudioPalette palette = studioPalette(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    Shape::rounded(6).fill(painter, box, ground);
    Shape::rounded(6).strokeInside(painter, box, palette.border, 1);
    const QRectF iconBox(insetX, insetY, glyphSize + 2, glyphSize + 2);
    if (!icon.isEmpty())
        SourceIcon::paint(painter, iconBox, icon, glyphSize, iconColor);
    const QRectF chevron(iconBox.right() + gap, box.center().y() - chevronSize / 2 - 1, chevronSize + 2, chevronSize + 2);
    Symbols::draw(painter, chevron, QStringLiteral("chevron.down"), palette.muted);
}

void IconMenuChip::open()
{
    QMenu menu(this);
    buildMenu(menu);
    setDown(false);
    namespace Opening = Platform::ViewKit::MenuOpening;
    Opening::run(menu, mapToGlobal(QPoint(0, height())), Opening::nameOf(this),
                 Platform::ViewKit::FocusMark::keyboardFocused() == this);
}

}  // namespace OxbaneStudio
