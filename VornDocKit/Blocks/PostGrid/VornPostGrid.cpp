#include "VornDocKit/Blocks/PostGrid/VornPostGrid.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocPressable.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace VornDocKit {

namespace PostM = VornPostGridMetrics;

namespace {

// The title asks for its one-line width, so in a wide card the arrow follows its last word and the title
// wraps only where the row is narrower than that line.
class VornPostGridTitle final : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override
    {
        const QMargins margins = contentsMargins();
        const int line = static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))) + 1;
        return {line + margins.left() + margins.right(), QLabel::sizeHint().height()};
    }
};

} // namespace

VornPostGridCard::VornPostGridCard(const VornPostItem& item, const std::optional<QUrl>& siteBase, QWidget* parent)
    : QWidget(parent), item_(item)
{
    install();
    setObjectName(QStringLiteral("postgrid.card"));
    const VornPostGridStyle::Card look = VornPostGridStyle::card(item_);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    if (look.showsImage) {
        cover_ = new ThumbnailImage(ImageURLResolver::resolve(*item_.image, siteBase), PostM::imagePointSize, this);
        cover_->setObjectName(QStringLiteral("postgrid.cover"));
        cover_->setFixedHeight(static_cast<int>(PostM::imageHeight));
        cover_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        stack->addWidget(cover_);
    }
    auto* text = new QVBoxLayout;
    const int padding = qRound(PostM::cardPadding);
    text->setContentsMargins(padding, padding, padding, padding);
    text->setSpacing(qRound(PostM::cardTextSpacing));
    if (look.showsMeta) {
        QFont kicker = textStyleFont(TextStyle::caption, QFont::Medium);
        kicker.setLetterSpacing(QFont::AbsoluteSpacing, PostM::metaTracking);
        kicker_ = new QLabel(item_.meta->toUpper(), this);
        kicker_->setObjectName(QStringLiteral("postgrid.kicker"));
        kicker_->setTextFormat(Qt::PlainText);
        kicker_->setWordWrap(true);
        kicker_->setFont(kicker);
        setInk(kicker_, Ink::accent);
        text->addWidget(kicker_);
    }
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(qRound(PostM::titleSpacing));
    title_ = new VornPostGridTitle(item_.title, this);
    title_->setObjectName(QStringLiteral("postgrid.title"));
    title_->setTextFormat(Qt::PlainText);
    title_->setWordWrap(true);
    title_->setFont(textStyleFont(TextStyle::headline));
    setInk(title_, Ink::primary);
    titleRow->addWidget(title_, 0, Qt::AlignBaseline);
    if (look.showsExternalMark) {
        const QFont caption = textStyleFont(TextStyle::caption, QFont::DemiBold);
        mark_ = new VornDocSymbolMark(QStringLiteral("arrow.up.right"), QFontMetricsF(caption).height(),
                                      [](const QWidget* w) { return inkColor(Ink::tertiary, VornDocEnvironment::of(w)); }, this);
        mark_->setObjectName(QStringLiteral("postgrid.external"));
        titleRow->addWidget(mark_, 0, Qt::AlignVCenter);
    }
    titleRow->addStretch(1);
    text->addLayout(titleRow);
    if (look.showsExcerpt) {
        excerpt_ = new VornDocLineLimitedText(VornDocProseText::reflowedInline(*item_.excerpt).text, textStyleFont(TextStyle::subheadline),
                                              static_cast<int>(PostM::excerptLineLimit), Ink::secondary, Qt::ElideRight, this);
        excerpt_->setObjectName(QStringLiteral("postgrid.excerpt"));
        text->addWidget(excerpt_);
    }
    stack->addLayout(text);
    if (item_.isLink) {
        setAccessibleDescription(item_.hint);
        new VornDocPressable(this, [action = item_.action] {
            if (action) action();
        });
    }
    followScheme(this);
    repaintOnSchemeChange(this);
}

QString VornPostGridCard::accessibleLabel() const
{
    QStringList parts;
    if (kicker_) parts << kicker_->text();
    parts << item_.title;
    if (excerpt_) parts << excerpt_->text();
    return parts.join(QStringLiteral(", "));
}

QSize VornPostGridCard::sizeHint() const
{
    const QSize natural = QWidget::sizeHint();
    return width() > 0 ? QSize(natural.width(), std::max(natural.height(), heightForWidth(width()))) : natural;
}

void VornPostGridCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The cover takes the card's upper corners.
    if (cover_) {
        const QPainterPath card = VornDocEnvironment::of(this).vornTheme.cardShape().path(QRectF(rect()));
        cover_->setMask(QRegion(card.toFillPolygon().toPolygon()) & QRegion(cover_->geometry()));
    }
}

void VornPostGridCard::paintEvent(QPaintEvent*)
{
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Platform::ViewKit::Shape shape = theme.cardShape();
    shape.fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(this));
    shape.strokeInside(painter, QRectF(rect()), vornSeparator.resolve(this), theme.borderW);
}

VornPostGrid::VornPostGrid(Props props, QWidget* parent) : VornDocCollapsingView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("postgrid"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    siteBase_ = VornDocEnvironment::of(this).vornDocSiteBase;
    rebuild();
    followScheme(this);
}

void VornPostGrid::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

int VornPostGrid::heightForWidth(int width) const { return style().isEmpty ? 0 : column_->totalHeightForWidth(width); }

void VornPostGrid::rebuild()
{
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    heading_ = subtitle_ = nullptr;
    cards_.clear();
    const VornPostGridStyle resolved = style();
    // Hidden while it draws nothing, without ever showing a grid that has no parent yet as a window.
    followContent();
    // One flat column with its gaps as spacings: every part is laid at the height its width gives it.
    if (resolved.showsTitle) {
        QFont bold = textStyleFont(TextStyle::title2, QFont::Bold);
        heading_ = new VornDocProseText(VornDocProseText::reflowedInline(*props_.title), {bold, VornDocProseText::Ink::primary}, this);
        heading_->setObjectName(QStringLiteral("postgrid.heading"));
        column_->addWidget(heading_);
    }
    if (resolved.showsSubtitle) {
        if (heading_) column_->addSpacing(qRound(PostM::headSpacing));
        subtitle_ = new VornDocProseText(VornDocProseText::reflowedInline(*props_.subtitle),
                                         {textStyleFont(TextStyle::subheadline), VornDocProseText::Ink::secondary}, this);
        subtitle_->setObjectName(QStringLiteral("postgrid.subtitle"));
        column_->addWidget(subtitle_);
    }
    // By position: two posts of one title both show.
    for (const VornPostItem& item : props_.items) {
        if (column_->count() > 0) column_->addSpacing(qRound(cards_.isEmpty() ? PostM::spacing : PostM::cardSpacing));
        auto* card = new VornPostGridCard(item, siteBase_, this);
        column_->addWidget(card);
        cards_ << card;
    }
    column_->addStretch(1);
    applyScheme(this);
    updateGeometry();
}

bool VornPostGrid::event(QEvent* event)
{
    // Covers resolve under the site a host shows: a new one loads them from there.
    if (takesNewSiteBase(event, this, siteBase_)) rebuild();
    return VornDocCollapsingView::event(event);
}

} // namespace VornDocKit
