/*
 * Draws ten slot cells above nine role cells on a widget of fixed size, so that a test can grab it
 * and compare pixels. Each paint looks up the widget's environment and resolves the colours again,
 * so one instance can follow a change of chrome or scheme. The drawing and the sampling points use
 * the same layout constants and move together.
 */
#pragma once
// A test view of every chrome slot (as the assistant's colours) and every chrome role, each cell drawn
// half over white and half over black so translucent colours show, and their alpha can be read back.
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QPainter>
#include <QWidget>

#include <array>

class ChromeSwatches : public QWidget {
public:
    static constexpr int cell = 48, pitch = 56, margin = 8, slotRowY = 8, roleRowY = 84;

    explicit ChromeSwatches(QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedSize(margin + 10 * pitch, roleRowY + cell + 24);
        VornDocKit::repaintOnSchemeChange(this);
    }

    // Calls of paintEvent(), including those caused by grab(), so a test has to read the count
    // before it grabs again.
    int paints = 0;

    // Centres of the upper (over white) and lower (over black) half of a slot's or a role's cell.
    static QPoint overWhite(int column, int rowY) { return {margin + column * pitch + cell / 2, rowY + cell / 4}; }
    // Column 0 of the slot row gives (32, 44) here and (32, 20) in overWhite(), each in the middle
    // of a half 24 pixels high.
    static QPoint overBlack(int column, int rowY) { return {margin + column * pitch + cell / 2, rowY + 3 * cell / 4}; }

    // Must keep the order of allVornChromeSlots: painting takes the colour from this array and the
    // label from that one, by the same index.
    static constexpr std::array<VornDocKit::VornChromeColorStyle, 10> macChrome{
        VornDocKit::VornTheme::MacChrome::background, VornDocKit::VornTheme::MacChrome::surface,
        VornDocKit::VornTheme::MacChrome::surfaceSolid, VornDocKit::VornTheme::MacChrome::surfaceAlt,
        VornDocKit::VornTheme::MacChrome::text,       VornDocKit::VornTheme::MacChrome::muted,
        VornDocKit::VornTheme::MacChrome::faint,      VornDocKit::VornTheme::MacChrome::border,
        VornDocKit::VornTheme::MacChrome::accent,     VornDocKit::VornTheme::MacChrome::accentSoft};

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        const VornDocKit::VornDocEnvironment environment = VornDocKit::VornDocEnvironment::of(this);
        QPainter p(this);
        p.fillRect(rect(), VornDocKit::vornGround.resolve(environment));
        QFont small = font();
        small.setPixelSize(9);
        p.setFont(small);
        p.setPen(VornDocKit::VornTheme::MacChrome::text.resolve(environment));
        for (std::size_t i = 0; i < VornDocKit::allVornChromeSlots.size(); ++i)
            drawCell(p, int(i), slotRowY, macChrome[i].resolve(environment),
                     VornDocKit::rawValue(VornDocKit::allVornChromeSlots[i]));
        for (std::size_t i = 0; i < VornDocKit::allVornChromeRoles.size(); ++i) {
            const VornDocKit::VornChromeStyle style{VornDocKit::allVornChromeRoles[i]};
            drawCell(p, int(i), roleRowY, style.resolve(environment).color(),
                     VornDocKit::rawValue(VornDocKit::allVornChromeRoles[i]));
        }
    }

private:
    static void drawCell(QPainter& p, int column, int rowY, const QColor& color, const QString& name)
    {
        const QRect box(margin + column * pitch, rowY, cell, cell);
        // The colour has to come last: a translucent one blends with both halves, an opaque one
        // hides them.
        p.fillRect(box.adjusted(0, 0, 0, -cell / 2), Qt::white);
        p.fillRect(box.adjusted(0, cell / 2, 0, 0), Qt::black);
        p.fillRect(box, color);
        // The label starts 4 left of the cell and is one pitch wide, so neighbouring label boxes
        // meet without overlapping.
        p.drawText(QRect(box.left() - 4, box.bottom() + 2, pitch, 14), Qt::AlignLeft | Qt::AlignTop, name);
    }
};
