/*
 * Builds and paints a titled band of stats out of child widgets. The constructor stacks a heading
 * over an adaptive grid and fills the grid with one `BandStat` per item, in item order. An item's
 * colour is compared once, when its `BandStat` is built, and the result picks both its text inks
 * and whether it paints a ground. The title and items have no setter, so new contents need a new
 * band. Colours are resolved while drawing, not stored, which lets a repaint pick up another
 * scheme.
 */
#include "VornDocKit/Blocks/Stats/MacStatBandView.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Board/VornDocMacEncodings.h"
#include "VornDocKit/Blocks/Stats/VornStatsStyle.h"
#include "VornDocKit/Chrome/VornDocChromeMetrics.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocFittingText.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"

#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace BandM = VornDocChromeMetrics::Mac::StatBand;
using Mac = VornTheme::MacChrome;
using Platform::ViewKit::Shape;

namespace {

// The style is captured by value, so the returned function may outlive the argument. It resolves
// the colour against the text widget it is handed, not at construction.
VornDocFittingText::Ink macInk(const VornChromeColorStyle& style)
{
    return [style](const QWidget* text) { return style.resolve(text); };
}

// One stat of the band: the figure over its upper-cased label, both in the accent when current.
class BandStat final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    // Whether the stat is current is settled here for good: the inks below are chosen from
    // `current_`, and `paintEvent` reads the same flag, so text and ground agree.
    BandStat(const VorndocRender::NativeStatItem& item) : item_(item), current_(MacStatBandView::isCurrent(item))
    {
        setObjectName(QStringLiteral("statBand.stat"));
        install();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(BandM::statPaddingHorizontal, BandM::statPaddingVertical, BandM::statPaddingHorizontal,
                                   BandM::statPaddingVertical);
        column->setSpacing(static_cast<int>(BandM::labelMarginTop));
        auto* value = new VornDocFittingText(item.value, {VornDocFonts::tabularDigits(VornDocFonts::systemFont(BandM::valueSize, QFont::Bold)),
                                                          macInk(current_ ? Mac::accent : Mac::text), 1, Qt::AlignHCenter});
        value->setObjectName(QStringLiteral("statBand.value"));
        column->addWidget(value);
        QFont labelFont = VornDocFonts::systemFont(BandM::labelSize, QFont::Bold);
        // The tracking is a fraction of the font size, while `AbsoluteSpacing` wants a length,
        // hence the product: a tracking of 0.05 at size 10 would add 0.5 per letter.
        labelFont.setLetterSpacing(QFont::AbsoluteSpacing, BandM::labelTracking * BandM::labelSize);
        auto* label = new VornDocFittingText(item.label.toUpper(), {labelFont, macInk(current_ ? Mac::accent : Mac::faint), 1,
                                                                    Qt::AlignHCenter});
        label->setObjectName(QStringLiteral("statBand.label"));
        column->addWidget(label);
    }
    bool isCurrent() const { return current_; }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    // Speaks the label as authored, not the upper-cased text on screen. The value and label
    // widgets are hidden from accessibility below, so the pair is not read a second time.
    QString accessibleLabel() const override { return item_.value + QStringLiteral(", ") + item_.label; }
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!current_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::rounded(BandM::statRadius).fill(painter, QRectF(rect()), Mac::accentSoft.resolve(this));
    }

private:
    VorndocRender::NativeStatItem item_;
    bool current_;
};

} // namespace

MacStatBandView::MacStatBandView(QString title, std::vector<VorndocRender::NativeStatItem> items, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), items_(std::move(items))
{
    setObjectName(QStringLiteral("statBand"));
    install();
    auto* column = new QVBoxLayout(this);
    // The bottom margin also holds the space left free under the outline. `bandRect` takes off the
    // same `marginBottom`, so the two must change together or the grid's padding inside the
    // outline becomes uneven.
    column->setContentsMargins(BandM::paddingHorizontal, BandM::paddingVertical, BandM::paddingHorizontal,
                               BandM::paddingVertical + BandM::marginBottom);
    column->setSpacing(0);
    // Reads the members, as the parameters of the same names were moved from in the initialiser
    // list.
    head_ = new VornDocFittingText(title_, {VornDocFonts::systemFont(BandM::headSize, QFont::DemiBold), macInk(Mac::text)});
    head_->setObjectName(QStringLiteral("statBand.head"));
    column->addWidget(head_);
    column->addSpacing(static_cast<int>(BandM::headMarginBottom));
    grid_ = new VornDocAdaptiveGrid({VornStatsMetrics::statBandMinWidth, 0, BandM::gap, BandM::gap, 0});
    grid_->setObjectName(QStringLiteral("statBand.grid"));
    QList<QWidget*> stats;
    for (const auto& item : items_) stats << new BandStat(item);
    grid_->setCells(stats);
    column->addWidget(grid_);
    repaintOnSchemeChange(this);
}

bool MacStatBandView::isCurrent(const VorndocRender::NativeStatItem& item)
{
    return item.color == VornDocStatBand::currentColor;
}

QRectF MacStatBandView::bandRect() const { return QRectF(rect()).adjusted(0, 0, 0, -BandM::marginBottom); }

void MacStatBandView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Shape band = Shape::rounded(BandM::radius);
    band.fill(painter, bandRect(), Mac::surface.resolve(this));
    // Stroked after the fill, so that the surface does not cover the border.
    band.strokeInside(painter, bandRect(), Mac::border.resolve(this), BandM::borderWidth);
}

} // namespace VornDocKit
