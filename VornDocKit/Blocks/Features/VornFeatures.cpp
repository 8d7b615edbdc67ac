#include "VornDocKit/Blocks/Features/VornFeatures.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocHrefActivation.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornCardBackground.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace VornDocKit {

namespace FeaturesM = VornFeaturesMetrics;

// The card's painted parts and what they were laid out for: a width asked again finds its height kept,
// and the texts are shaped once and only broken into lines anew at another width.
struct VornFeatureCardView::Parts {
    ResolvedGlyph glyph;
    VornDocAttributedText body;
    QFont titleFont = textStyleFont(TextStyle::headline);
    QFont bodyFont = textStyleFont(TextStyle::footnote);
    QTextLayout title;
    QTextLayout bodyLayout;
    bool hasLinks = false;
    bool formatsSet = false;
    double laidOutWidth = -1;
    int titleHeight = 0;
    int bodyHeight = 0;
    std::array<std::pair<int, int>, 4> heights{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
    std::size_t nextHeight = 0;
    int naturalWidth = -1;

    // The texts' line breaks at a content width of `width`.
    void layOut(double width, const QWidget* card)
    {
        width = std::max(1.0, width);
        if (laidOutWidth == width) return;
        if (!formatsSet) {
            QList<QTextLayout::FormatRange> formats = body.formats;
            // Links take the accent of their surroundings.
            for (QTextLayout::FormatRange& range : formats)
                if (range.format.isAnchor() && !range.format.hasProperty(QTextFormat::ForegroundBrush))
                    range.format.setForeground(card->palette().color(QPalette::Link));
            bodyLayout.setFormats(formats);
            formatsSet = true;
        }
        // An empty title still holds its line, as a label does.
        titleHeight = static_cast<int>(std::ceil(title.text().isEmpty() ? QFontMetricsF(titleFont).height() : layOutWrapped(title, width)));
        bodyHeight = static_cast<int>(std::ceil(layOutWrapped(bodyLayout, width)));
        laidOutWidth = width;
    }

    int cardHeight() const
    {
        return static_cast<int>(2 * FeaturesM::cardPadding + FeaturesM::glyphCell + 2 * FeaturesM::cardSpacing) + titleHeight + bodyHeight;
    }
};

VornFeatureCardView::VornFeatureCardView(VornFeatureCard card, QWidget* parent)
    : QWidget(parent), card_(std::move(card)), parts_(std::make_unique<Parts>())
{
    setObjectName(QStringLiteral("features.card"));
    install();
    parts_->glyph = VornDocIconResolver::resolved(card_.icon);
    parts_->body = VornFeatures::attributed(card_.text);
    parts_->title.setText(withLineSeparators(card_.title));
    parts_->title.setFont(parts_->titleFont);
    parts_->title.setCacheEnabled(true);
    parts_->bodyLayout.setText(withLineSeparators(parts_->body.text));
    parts_->bodyLayout.setFont(parts_->bodyFont);
    parts_->bodyLayout.setCacheEnabled(true);
    for (const QTextLayout::FormatRange& range : parts_->body.formats)
        if (range.format.isAnchor()) parts_->hasLinks = true;
    if (parts_->hasLinks) setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

VornFeatureCardView::~VornFeatureCardView() = default;

const VornDocAttributedText& VornFeatureCardView::body() const { return parts_->body; }

const ResolvedGlyph& VornFeatureCardView::glyph() const { return parts_->glyph; }

QRectF VornFeatureCardView::glyphRect() const
{
    return {FeaturesM::cardPadding, FeaturesM::cardPadding, FeaturesM::glyphCell, FeaturesM::glyphCell};
}

QRectF VornFeatureCardView::titleRect() const
{
    parts_->layOut(width() - 2 * FeaturesM::cardPadding, this);
    return {FeaturesM::cardPadding, FeaturesM::cardPadding + FeaturesM::glyphCell + FeaturesM::cardSpacing,
            width() - 2 * FeaturesM::cardPadding, static_cast<double>(parts_->titleHeight)};
}

QRectF VornFeatureCardView::bodyRect() const
{
    const QRectF title = titleRect();
    return {title.left(), title.bottom() + FeaturesM::cardSpacing, title.width(), static_cast<double>(parts_->bodyHeight)};
}

int VornFeatureCardView::heightForWidth(int width) const
{
    for (const auto& [seen, height] : parts_->heights)
        if (seen == width) return height;
    parts_->layOut(width - 2 * FeaturesM::cardPadding, this);
    const int height = parts_->cardHeight();
    parts_->heights[parts_->nextHeight] = {width, height};
    parts_->nextHeight = (parts_->nextHeight + 1) % parts_->heights.size();
    return height;
}

QSize VornFeatureCardView::sizeHint() const
{
    // As wide as the longer text's one line, up to a reading width, or the glyph's square.
    if (parts_->naturalWidth < 0) {
        const auto natural = [](const QString& text, const QFont& font) {
            double widest = 0;
            for (const QString& line : text.split(u'\n')) widest = std::max(widest, QFontMetricsF(font).horizontalAdvance(line));
            return std::min(widest, 640.0);
        };
        parts_->naturalWidth = static_cast<int>(std::ceil(
            std::max({FeaturesM::glyphCell, natural(card_.title, parts_->titleFont), natural(parts_->body.text, parts_->bodyFont)})));
    }
    const int width = parts_->naturalWidth + static_cast<int>(2 * FeaturesM::cardPadding);
    return {width, heightForWidth(width)};
}

QString VornFeatureCardView::accessibleLabel() const
{
    // The card reads as one element: its title, then its body as read.
    QStringList parts;
    if (!card_.title.isEmpty()) parts << card_.title;
    if (!parts_->body.text.isEmpty()) parts << parts_->body.text;
    return parts.join(QStringLiteral(", "));
}

QString VornFeatureCardView::linkAt(QPointF point) const
{
    if (!parts_->hasLinks) return {};
    return VornDocProseText::linkAt(parts_->bodyLayout, parts_->body, point - bodyRect().topLeft());
}

void VornFeatureCardView::paintEvent(QPaintEvent*)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const VornTheme& theme = environment.vornTheme;
    QPainter painter(this);
    VornCardBackground::paint(painter, QRectF(rect()),
                              VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment), theme,
                              inkColor(Ink::primary, environment));
    painter.setRenderHint(QPainter::Antialiasing);
    QColor wash = theme.accent;
    wash.setAlphaF(static_cast<float>(FeaturesM::glyphAlpha));
    const QRectF square = glyphRect();
    theme.imageShape().fill(painter, square, wash);
    const double inset = (FeaturesM::glyphCell - FeaturesM::glyphSize) / 2;
    drawGlyph(painter, QRectF(square.left() + inset, square.top() + inset, FeaturesM::glyphSize, FeaturesM::glyphSize), parts_->glyph, theme.accent);
    const QRectF title = titleRect();
    painter.setPen(inkColor(Ink::primary, environment));
    parts_->title.draw(&painter, title.topLeft());
    painter.setPen(VornDocProseText::inkColor(VornDocProseText::Ink::secondary, environment));
    parts_->bodyLayout.draw(&painter, bodyRect().topLeft());
}

void VornFeatureCardView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressedLink_ = linkAt(event->position());
    event->accept();
}

void VornFeatureCardView::mouseMoveEvent(QMouseEvent* event)
{
    if (parts_->hasLinks) setCursor(linkAt(event->position()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QWidget::mouseMoveEvent(event);
}

void VornFeatureCardView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const QString link = linkAt(event->position());
    // Routes go to the host, web and mail addresses through the link service, anything else nowhere.
    if (!pressedLink_.isEmpty() && link == pressedLink_) VornDocHrefActivation::activate(link);
    pressedLink_.clear();
    event->accept();
}

void VornFeatureCardView::leaveEvent(QEvent* event)
{
    unsetCursor();
    QWidget::leaveEvent(event);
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
