#include "VornDocKit/Blocks/ProductGrid/VornProductGrid.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocPressable.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace VornDocKit {

namespace GridM = VornProductGridMetrics;

namespace {

QRegion productGridRoundedRegion(const QRectF& rect, double radius)
{
    return QRegion(Platform::ViewKit::Shape::rounded(radius).path(rect).toFillPolygon().toPolygon());
}

} // namespace

// --- emblem ---

VornProductEmblemView::VornProductEmblemView(VornProductEmblem emblem, double side, const std::optional<QUrl>& siteBase, QWidget* parent)
    : QWidget(parent), emblem_(std::move(emblem))
{
    setObjectName(QStringLiteral("productgrid.emblem"));
    const int pixels = static_cast<int>(side);
    setFixedSize(pixels, pixels);
    if (emblem_.kind == VornProductEmblem::Kind::image) {
        // Decoded at twice the side: sharp on a doubled display, small in the cache.
        image_ = new ThumbnailImage(ImageURLResolver::resolve(emblem_.value, siteBase), 2 * side, this);
        image_->setGeometry(rect());
    }
    repaintOnSchemeChange(this);
}

void VornProductEmblemView::resizeEvent(QResizeEvent*)
{
    if (!image_) return;
    image_->setGeometry(rect());
    image_->setMask(productGridRoundedRegion(QRectF(rect()), VornDocEnvironment::of(this).vornTheme.radiusImg));
}

void VornProductEmblemView::paintEvent(QPaintEvent*)
{
    if (emblem_.kind != VornProductEmblem::Kind::glyph) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double glyph = width() * GridM::emblemGlyphRatio;
    const double inset = (width() - glyph) / 2;
    drawGlyph(painter, QRectF(inset, inset, glyph, glyph), VornDocIconResolver::resolved(emblem_.value),
              VornDocEnvironment::of(this).vornTheme.accent);
}

// --- call to action ---

VornProductCtaButton::VornProductCtaButton(VornProductCta cta, QWidget* parent)
    : QWidget(parent), cta_(std::move(cta)), font_(textStyleFont(TextStyle::subheadline, QFont::Medium))
{
    install();
    setObjectName(QStringLiteral("productgrid.cta"));
    setAccessibleDescription(cta_.hint);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    new VornDocPressable(this, [action = cta_.action] {
        if (action) action();
    });
    repaintOnSchemeChange(this);
}

QSize VornProductCtaButton::sizeHint() const
{
    const QFontMetricsF metrics(font_);
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(cta_.label))), static_cast<int>(std::ceil(metrics.height()))};
}

void VornProductCtaButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font_);
    painter.setPen(VornDocEnvironment::of(this).vornTheme.accent);
    painter.drawText(QRectF(rect()), Qt::AlignCenter | Qt::TextSingleLine, cta_.label);
}

// --- one item ---

VornProductItemView::VornProductItemView(const VornProductItem& item, bool tile, const std::optional<QUrl>& siteBase, QWidget* parent)
    : QWidget(parent), item_(item), tile_(tile)
{
    install();
    setObjectName(tile ? QStringLiteral("productgrid.tile") : QStringLiteral("productgrid.card"));
    if (tile) buildTile(siteBase);
    else buildCard(siteBase);
    if (item_.isLink) {
        setAccessibleDescription(item_.hint);
        // A tile takes presses on its ground; a press on one of its calls to action is that button's.
        new VornDocPressable(this, [action = item_.action] {
            if (action) action();
        });
    }
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornProductItemView::buildCard(const std::optional<QUrl>& siteBase)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(qRound(GridM::cardPaddingHorizontal), qRound(GridM::cardPaddingVertical), qRound(GridM::cardPaddingHorizontal),
                            qRound(GridM::cardPaddingVertical));
    row->setSpacing(qRound(GridM::cardRowSpacing));
    const VornProductEmblem emblem = VornProductGridStyle::emblem(item_.emblem);
    if (emblem.kind != VornProductEmblem::Kind::none) {
        emblem_ = new VornProductEmblemView(emblem, GridM::cardEmblemSide, siteBase, this);
        row->addWidget(emblem_, 0, Qt::AlignVCenter);
    }
    auto* text = new QVBoxLayout;
    text->setSpacing(qRound(GridM::cardTextSpacing));
    auto* name = new QLabel(item_.name, this);
    name->setObjectName(QStringLiteral("productgrid.name"));
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    name->setFont(textStyleFont(TextStyle::callout, QFont::Medium));
    setInk(name, Ink::primary);
    name_ = name;
    text->addWidget(name);
    if (item_.tagline && !item_.tagline->isEmpty()) {
        tagline_ = new VornDocLineLimitedText(VornDocProseText::reflowedInline(*item_.tagline).text, textStyleFont(TextStyle::caption),
                                              static_cast<int>(GridM::cardTaglineLineLimit), Ink::secondary, Qt::ElideRight, this);
        tagline_->setObjectName(QStringLiteral("productgrid.tagline"));
        text->addWidget(tagline_);
    }
    row->addLayout(text, 1);
    if (item_.isLink) {
        const QFont caption = textStyleFont(TextStyle::caption, QFont::DemiBold);
        arrow_ = new VornDocSymbolMark(QStringLiteral("arrow.right"), QFontMetricsF(caption).height(),
                                       [](const QWidget* w) { return inkColor(Ink::tertiary, VornDocEnvironment::of(w)); }, this);
        arrow_->setObjectName(QStringLiteral("productgrid.arrow"));
        row->addWidget(arrow_, 0, Qt::AlignVCenter);
    }
}

void VornProductItemView::buildTile(const std::optional<QUrl>& siteBase)
{
    background_ = VornProductGridStyle::background(item_.bg);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    const std::optional<QString> band = background_.imageSource();
    if (band) {
        media_ = new ThumbnailImage(ImageURLResolver::resolve(*band, siteBase), GridM::tileImagePointSize, this);
        media_->setObjectName(QStringLiteral("productgrid.media"));
        media_->setFixedHeight(static_cast<int>(GridM::tileImageHeight));
        media_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    if (media_ && background_.copyBottom) stack->addWidget(media_);

    auto* copy = new QVBoxLayout;
    copy->setContentsMargins(qRound(GridM::tilePaddingHorizontal), qRound(GridM::tilePaddingVertical), qRound(GridM::tilePaddingHorizontal),
                             qRound(GridM::tilePaddingVertical));
    copy->setSpacing(qRound(GridM::tileStackSpacing));
    const VornProductEmblem emblem = VornProductGridStyle::emblem(item_.emblem);
    if (emblem.kind != VornProductEmblem::Kind::none) {
        emblem_ = new VornProductEmblemView(emblem, GridM::tileEmblemSide, siteBase, this);
        copy->addWidget(emblem_, 0, Qt::AlignHCenter);
    }
    const VornDocTileBackground::Spec spec = background_;
    VornDocProseText::Style nameStyle{textStyleFont(TextStyle::title3, QFont::DemiBold), VornDocProseText::Ink::primary, 0, false,
                                      Qt::AlignHCenter,
                                      [spec](const VornDocEnvironment& environment) {
                                          return VornProductGridStyle::titleInk(spec, inkColor(Ink::primary, environment));
                                      }};
    name_ = new VornDocProseText({item_.name, {}}, nameStyle, this);
    name_->setObjectName(QStringLiteral("productgrid.name"));
    copy->addWidget(name_);
    if (item_.tagline && !item_.tagline->isEmpty()) {
        VornDocProseText::Style taglineStyle{textStyleFont(TextStyle::subheadline), VornDocProseText::Ink::secondary, 0, false,
                                             Qt::AlignHCenter, [spec](const VornDocEnvironment& environment) {
                                                 return VornProductGridStyle::taglineInk(spec, inkColor(Ink::secondary, environment));
                                             }};
        tagline_ = new VornDocProseText(VornDocProseText::reflowedInline(*item_.tagline), taglineStyle, this);
        tagline_->setObjectName(QStringLiteral("productgrid.tagline"));
        copy->addWidget(tagline_);
    }
    if (!item_.ctas.empty()) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, qRound(GridM::ctaPaddingTop), 0, 0);
        row->setSpacing(qRound(GridM::ctaSpacing));
        row->addStretch(1);
        for (const VornProductCta& cta : item_.ctas) {
            auto* button = new VornProductCtaButton(cta, this);
            ctas_ << button;
            row->addWidget(button, 0, Qt::AlignVCenter);
        }
        row->addStretch(1);
        copy->addLayout(row);
    }
    stack->addLayout(copy);
    if (media_ && !background_.copyBottom) stack->addWidget(media_);
}

QColor VornProductItemView::titleColor() const
{
    return VornProductGridStyle::titleInk(background_, inkColor(Ink::primary, VornDocEnvironment::of(this)));
}

QColor VornProductItemView::taglineColor() const
{
    return VornProductGridStyle::taglineInk(background_, inkColor(Ink::secondary, VornDocEnvironment::of(this)));
}

QAccessible::Role VornProductItemView::accessibleRole() const
{
    if (!item_.isLink) return tile_ ? QAccessible::Grouping : QAccessible::StaticText;
    return tile_ ? QAccessible::Link : QAccessible::Button;
}

QString VornProductItemView::accessibleLabel() const
{
    if (tile_ || !tagline_) return item_.name;
    return item_.name + QStringLiteral(", ") + static_cast<VornDocLineLimitedText*>(tagline_)->text();
}

void VornProductItemView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The media band follows the tile's corners.
    if (media_) {
        const QRectF tile = QRectF(rect()).translated(-media_->pos());
        media_->setMask(productGridRoundedRegion(tile, VornDocEnvironment::of(this).vornTheme.radiusCard) & QRegion(media_->rect()));
    }
}

void VornProductItemView::paintEvent(QPaintEvent*)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const Platform::ViewKit::Shape shape = environment.vornTheme.cardShape();
    if (tile_ && background_.paintsFill()) {
        painter.setClipPath(shape.path(bounds));
        background_.fill(painter, bounds, layoutDirection());
        return;
    }
    shape.fill(painter, bounds, vornSecondaryBackground.resolve(this));
}

// --- the grid ---

VornProductGrid::VornProductGrid(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("productgrid"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(qRound(GridM::groupSpacing));
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    drawnFor_ = environment.sizeClass;
    siteBase_ = environment.vornDocSiteBase;
    rebuild();
    followScheme(this);
}

void VornProductGrid::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

QList<int> VornProductGrid::groupColumns() const
{
    QList<int> counts;
    const VornDocSizeClass sizeClass = VornDocEnvironment::of(this).sizeClass;
    for (const VornProductGroup& group : props_.groups)
        counts << VornProductGridStyle::columns(group.cols, props_.columns, sizeClass, props_.tiles);
    return counts;
}

QList<VornProductItemView*> VornProductGrid::itemViews() const
{
    QList<VornProductItemView*> views;
    for (VornDocAdaptiveGrid* grid : grids_)
        for (QWidget* cell : grid->cells()) views << static_cast<VornProductItemView*>(cell);
    return views;
}

int VornProductGrid::heightForWidth(int width) const { return props_.groups.empty() ? 0 : column_->totalHeightForWidth(width); }

void VornProductGrid::rebuild()
{
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    headings_.clear();
    grids_.clear();
    const double gap = props_.tiles ? GridM::tileSpacing : GridM::cardSpacing;
    for (const VornProductGroup& group : props_.groups) {
        auto* section = new QWidget(this);
        section->setObjectName(QStringLiteral("productgrid.group"));
        auto* stack = new QVBoxLayout(section);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(qRound(GridM::groupHeadSpacing));
        QLabel* heading = nullptr;
        // Not trimmed: a label of spaces still makes a heading line.
        if (group.label && !group.label->isEmpty()) {
            heading = new QLabel(*group.label, section);
            heading->setObjectName(QStringLiteral("productgrid.heading"));
            heading->setTextFormat(Qt::PlainText);
            heading->setWordWrap(true);
            heading->setFont(textStyleFont(TextStyle::headline));
            setInk(heading, Ink::primary);
            stack->addWidget(heading);
        }
        headings_ << heading;
        auto* grid = new VornDocAdaptiveGrid({0, 1, gap, gap, 0}, section);
        grid->setObjectName(QStringLiteral("productgrid.grid"));
        QList<QWidget*> cells;
        cells.reserve(static_cast<qsizetype>(group.items.size()));
        for (const VornProductItem& item : group.items) cells << new VornProductItemView(item, props_.tiles, siteBase_);
        grid->setCells(cells);
        grid->setVisible(!cells.isEmpty());
        stack->addWidget(grid);
        grids_ << grid;
        column_->addWidget(section);
    }
    column_->addStretch(1);
    applyColumns();
    applyScheme(this);
    updateGeometry();
}

void VornProductGrid::applyColumns()
{
    const QList<int> counts = groupColumns();
    for (qsizetype i = 0; i < grids_.size(); ++i) {
        VornDocAdaptiveGrid::Look look = grids_[i]->look();
        look.fixedColumns = counts.value(i, 1);
        grids_[i]->setLook(look);
    }
}

bool VornProductGrid::event(QEvent* event)
{
    // A new size class forms the columns again; a new site base loads the pictures from there.
    if (takesNewSiteBase(event, this, siteBase_)) {
        drawnFor_ = VornDocEnvironment::of(this).sizeClass;
        rebuild();
    } else if (event->type() == Platform::ViewKit::Environment::changeEventType() || event->type() == QEvent::ParentChange) {
        if (const VornDocSizeClass now = VornDocEnvironment::of(this).sizeClass; now != drawnFor_) {
            drawnFor_ = now;
            applyColumns();
            updateGeometry();
        }
    }
    return QWidget::event(event);
}

} // namespace VornDocKit
