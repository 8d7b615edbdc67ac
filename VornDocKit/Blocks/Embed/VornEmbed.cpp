#include "VornDocKit/Blocks/Embed/VornEmbed.h"

#include "Platform/ViewKit/BandedPaint.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace EmbedM = VornEmbedMetrics;

namespace {

// The small control size: footnote words padded 10 by 3 points.
constexpr qreal openPaddingHorizontal = 10;
constexpr qreal openPaddingVertical = 3;
constexpr qreal openCornerRadius = 6;

QFont openFont() { return textStyleFont(TextStyle::footnote, QFont::Medium); }

} // namespace

VornEmbedOpenButton::VornEmbedOpenButton(QWidget* parent) : VornHandButton(parent)
{
    setObjectName(QStringLiteral("vorndoc.embed.open"));
    setText(tr("Open"));
    setFont(openFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

QSize VornEmbedOpenButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 2 * openPaddingHorizontal)),
            static_cast<int>(std::ceil(metrics.height() + 2 * openPaddingVertical))};
}

void VornEmbedOpenButton::paintEvent(QPaintEvent*)
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bordered look: a quiet fill of the label colour, darker while pressed.
    QColor ground = inkColor(Ink::primary, environment);
    ground.setAlphaF(isDown() ? 0.16f : 0.08f);
    Platform::ViewKit::Shape::rounded(openCornerRadius).fill(painter, QRectF(rect()), ground);
    painter.setPen(environment.vornTheme.accent);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

VornEmbed::VornEmbed(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.embed"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    const int padding = static_cast<int>(EmbedM::padding);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(static_cast<int>(EmbedM::rowSpacing));
    const QFont markFont = textStyleFont(TextStyle::title2);
    mark_ = new VornDocSymbolMark(QString(), QFontMetricsF(markFont).height(),
                                  [](const QWidget* mark) { return inkColor(Ink::secondary, VornDocEnvironment::of(mark)); }, this);
    row->addWidget(mark_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(static_cast<int>(EmbedM::titleSpacing));
    headline_ = new QLabel(this);
    headline_->setObjectName(QStringLiteral("vorndoc.embed.headline"));
    headline_->setTextFormat(Qt::PlainText);
    headline_->setWordWrap(true);
    headline_->setFont(textStyleFont(TextStyle::subheadline, QFont::DemiBold));
    setInk(headline_, Ink::primary);
    texts->addWidget(headline_);
    row->addLayout(texts, 1);
    followScheme(this);
    rebuild();
}

void VornEmbed::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

void VornEmbed::rebuild()
{
    const VornEmbedStyle resolved = style();
    mark_->setSymbol(resolved.symbol);
    headline_->setText(resolved.headline);
    auto* row = static_cast<QHBoxLayout*>(layout());
    auto* texts = static_cast<QVBoxLayout*>(row->itemAt(1)->layout());
    delete source_;
    source_ = nullptr;
    if (resolved.showsSource) {
        // The source as authored, spaces and all: the reader sees what the page names.
        source_ = new VornDocLineLimitedText(props_.src, VornDocTypography::monospaced(textStyleFont(TextStyle::caption2)), 1,
                                             Ink::secondary, Qt::ElideMiddle, this);
        source_->setObjectName(QStringLiteral("vorndoc.embed.source"));
        texts->addWidget(source_);
    }
    delete open_;
    open_ = nullptr;
    if (resolved.isOpenable) {
        open_ = new VornEmbedOpenButton(this);
        connect(open_, &QAbstractButton::clicked, this, [this] {
            if (props_.openAction) props_.openAction();
        });
        row->addWidget(open_, 0, Qt::AlignVCenter);
    }
    updateGeometry();
}

void VornEmbed::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ground = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(this);
    Platform::ViewKit::paintInBands(painter, event->rect() & rect(),
                                    [&] { Platform::ViewKit::Shape::rounded(EmbedM::cornerRadius).fill(painter, QRectF(rect()), ground); });
}

} // namespace VornDocKit
