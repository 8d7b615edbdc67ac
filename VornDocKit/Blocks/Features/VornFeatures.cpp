#include "VornDocKit/Blocks/Features/VornFeatures.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornCardBackground.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace FeaturesM = VornFeaturesMetrics;

VornFeatureGlyphCell::VornFeatureGlyphCell(const std::optional<QString>& icon, QWidget* parent)
    : QWidget(parent), glyph_(VornDocIconResolver::resolved(icon))
{
    setObjectName(QStringLiteral("features.glyph"));
    setFixedSize(static_cast<int>(FeaturesM::glyphCell), static_cast<int>(FeaturesM::glyphCell));
}

void VornFeatureGlyphCell::paintEvent(QPaintEvent*)
{
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor wash = theme.accent;
    wash.setAlphaF(static_cast<float>(FeaturesM::glyphAlpha));
    theme.imageShape().fill(painter, QRectF(rect()), wash);
    const double inset = (FeaturesM::glyphCell - FeaturesM::glyphSize) / 2;
    drawGlyph(painter, QRectF(inset, inset, FeaturesM::glyphSize, FeaturesM::glyphSize), glyph_, theme.accent);
}

VornFeatureCardView::VornFeatureCardView(VornFeatureCard card, QWidget* parent) : QWidget(parent), card_(std::move(card))
{
    setObjectName(QStringLiteral("features.card"));
    install();
    auto* column = new QVBoxLayout(this);
    const int padding = static_cast<int>(FeaturesM::cardPadding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(static_cast<int>(FeaturesM::cardSpacing));
    column->addWidget(new VornFeatureGlyphCell(card_.icon, this), 0, Qt::AlignLeading);
    auto* title = new QLabel(card_.title, this);
    title->setObjectName(QStringLiteral("features.title"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(textStyleFont(TextStyle::headline));
    setInk(title, Ink::primary);
    column->addWidget(title);
    body_ = new VornDocProseText(VornFeatures::attributed(card_.text), {textStyleFont(TextStyle::footnote), VornDocProseText::Ink::secondary},
                                 this);
    body_->setObjectName(QStringLiteral("features.body"));
    column->addWidget(body_);
    column->addStretch(1);
}

QString VornFeatureCardView::accessibleLabel() const
{
    // The card reads as one element: its title, then its body as read.
    QStringList parts;
    if (!card_.title.isEmpty()) parts << card_.title;
    if (!body_->plainText().isEmpty()) parts << body_->plainText();
    return parts.join(QStringLiteral(", "));
}

void VornFeatureCardView::paintEvent(QPaintEvent*)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    QPainter painter(this);
    VornCardBackground::paint(painter, QRectF(rect()),
                              VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment),
                              environment.vornTheme, inkColor(Ink::primary, environment));
}

VornFeatures::VornFeatures(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("features"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new VornDocAdaptiveGrid({}, this);
    grid_->setObjectName(QStringLiteral("features.grid"));
    layout->addWidget(grid_);
    drawnFor_ = VornDocEnvironment::of(this).sizeClass;
    refresh();
    followScheme(this);
}

void VornFeatures::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

VornFeaturesStyle VornFeatures::style() const
{
    return VornFeaturesStyle::resolve(props_.columns, VornDocEnvironment::of(this).sizeClass, static_cast<int>(props_.cards.size()));
}

VornDocAttributedText VornFeatures::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

QList<VornFeatureCardView*> VornFeatures::cardViews() const
{
    QList<VornFeatureCardView*> views;
    for (QWidget* cell : grid_->cells()) views << static_cast<VornFeatureCardView*>(cell);
    return views;
}

int VornFeatures::heightForWidth(int width) const { return props_.cards.isEmpty() ? 0 : grid_->heightForWidth(width); }

void VornFeatures::applyFlow()
{
    const VornFeaturesStyle::Flow flow = style().flow;
    VornDocAdaptiveGrid::Look look;
    look.columnSpacing = FeaturesM::gridSpacing;
    look.rowSpacing = FeaturesM::gridSpacing;
    if (flow.kind == VornFeaturesStyle::Flow::Kind::adaptive) look.columnMinimum = flow.minimum;
    else look.fixedColumns = flow.columns;
    grid_->setLook(look);
}

void VornFeatures::refresh()
{
    QList<QWidget*> cells;
    cells.reserve(props_.cards.size());
    // Placed by position: equal titles are separate cards.
    for (const VornFeatureCard& card : props_.cards) cells << new VornFeatureCardView(card);
    grid_->setCells(cells);
    applyFlow();
    applyScheme(this);
    updateGeometry();
}

bool VornFeatures::event(QEvent* event)
{
    // A new size class (the column was measured again, or a host set one) forms the columns again.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::ParentChange) {
        const VornDocSizeClass now = VornDocEnvironment::of(this).sizeClass;
        if (now != drawnFor_) {
            drawnFor_ = now;
            applyFlow();
            updateGeometry();
        }
    }
    return QWidget::event(event);
}

} // namespace VornDocKit
