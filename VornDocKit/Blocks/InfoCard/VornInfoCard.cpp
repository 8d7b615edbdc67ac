/*
 * Draws the card as a widget tree rebuilt from its props. New props go through setProps, which has
 * rebuild discard the old content and lay out a new one from the flags that style works out; while
 * loading, the same layout holds bars in place of texts. The pulse runs apart from this: a timer
 * only asks for a fresh opacity, and currentOpacity computes it from the time since the pulse
 * began. A card that starts out loading begins to pulse when it is first shown, not when it is
 * made.
 */
#include "VornDocKit/Blocks/InfoCard/VornInfoCard.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace InfoCardM = VornInfoCardMetrics;
using Platform::ViewKit::Shape;

namespace {

// The redaction of one text: a rounded bar of the text's line height, as wide as the text would be.
class RedactedBar final : public QWidget {
public:
    RedactedBar(const QString& text, const QFont& font)
    {
        const QFontMetricsF metrics(font);
        // The floor of 24 keeps a bar visible for an empty or very short text: an advance of 10.2
        // rounds up to 11 and then becomes 24.
        width_ = std::max(24.0, std::ceil(metrics.horizontalAdvance(text)));
        setFixedHeight(static_cast<int>(std::ceil(metrics.height())));
        // Maximum stops the bar from growing past its hint, while the minimum width of 0 below
        // lets it shrink in a narrow card.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {static_cast<int>(width_), height()}; }
    QSize minimumSizeHint() const override { return {0, height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = inkColor(Ink::secondary, VornDocEnvironment::of(this));
        fill.setAlphaF(0.25f);
        // Trims 15% off the top and bottom so that bars on neighbouring lines stay apart: a height
        // of 20 leaves a bar 14 tall, starting at 3.
        const QRectF bar = QRectF(rect()).adjusted(0, height() * 0.15, 0, -height() * 0.15);
        Shape::rounded(bar.height() / 3).fill(painter, bar, fill);
    }

private:
    double width_ = 0;
};

// A step's number on an accent disc.
class StepDisc final : public QWidget {
public:
    explicit StepDisc(int number, bool redacted) : number_(number), redacted_(redacted)
    {
        setObjectName(QStringLiteral("infoCard.stepDisc"));
        setFixedSize(static_cast<int>(InfoCardM::stepNumberSide), static_cast<int>(InfoCardM::stepNumberSide));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::circle().fill(painter, QRectF(rect()), theme.accent);
        // While loading the disc stays as a placeholder and only its number is left out.
        if (redacted_) return;
        painter.setFont(textStyleFont(TextStyle::caption, QFont::Bold));
        painter.setPen(theme.onAccent);
        painter.drawText(QRectF(rect()), Qt::AlignCenter, QString::number(number_));
    }

private:
    int number_;
    bool redacted_;
};

// The thumbnail's frame, clipped to the theme's picture corners.
class ThumbnailFrame final : public QWidget {
public:
    ThumbnailFrame(std::optional<QUrl> url, bool redacted) : redacted_(redacted)
    {
        setObjectName(QStringLiteral("infoCard.thumbnail"));
        const int side = static_cast<int>(InfoCardM::imageSide);
        setFixedSize(side, side);
        // A redacted frame makes no image widget, so the pointer stays null and the address goes
        // unused.
        if (!redacted) {
            image = new ThumbnailImage(std::move(url), InfoCardM::imagePointSize, this);
            image->setGeometry(rect());
        }
    }
    ThumbnailImage* image = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const double radius = VornDocEnvironment::of(this).vornTheme.radiusImg;
        const QPainterPath path = Shape::rounded(radius).path(QRectF(rect()));
        // The image is a child widget that paints itself, so the frame cannot clip it by painting;
        // a mask cuts its corners instead. Qt delivers the pending resize event before the first
        // show, so the mask is set even though the size is fixed in the constructor.
        if (image) image->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    void paintEvent(QPaintEvent*) override
    {
        // With a real picture the child does all the drawing; the frame paints only the
        // placeholder.
        if (!redacted_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = inkColor(Ink::secondary, VornDocEnvironment::of(this));
        fill.setAlphaF(0.25f);
        Shape::rounded(VornDocEnvironment::of(this).vornTheme.radiusImg).fill(painter, QRectF(rect()), fill);
    }

private:
    bool redacted_;
};

// Makes either the text or its bar under the same object name, so a lookup by name finds the piece
// in both conditions. The alignment reaches only real text; a bar is placed by the layout it is
// added to.
QWidget* cardText(const QString& text, const QFont& font, VornDocProseText::Ink ink, bool redacted, const char* name,
                  Qt::Alignment alignment = Qt::AlignLeft)
{
    QWidget* view = redacted ? static_cast<QWidget*>(new RedactedBar(text, font))
                             : new VornDocProseText({text, {}}, {font, ink, 0, false, alignment});
    view->setObjectName(QString::fromLatin1(name));
    // Tests and hosts tell a placeholder bar from the text it stands for.
    view->setProperty("vornRedacted", redacted);
    return view;
}

} // namespace

VornInfoCard::VornInfoCard(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("infoCard"));
    auto* column = new QVBoxLayout(this);
    const int padding = static_cast<int>(InfoCardM::padding);
    column->setContentsMargins(padding, padding, padding, padding);
    effect_ = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect_);
    tick_ = new QTimer(this);
    // About 30 updates a second. Each one computes the opacity from the clock, so a late tick
    // makes the pulse coarser but not slower.
    tick_->setInterval(33);
    connect(tick_, &QTimer::timeout, this, [this] { syncOpacity(); });
    install();
    // Needs the column layout installed above, because rebuild adds the content through layout().
    rebuild();
    repaintOnSchemeChange(this);
}

VornInfoCardStyle VornInfoCard::style() const
{
    // Resolved afresh from the props on each call, with nothing cached that could go stale. The
    // title is not passed.
    return VornInfoCardStyle::resolve(props_.intent, props_.subtitle, props_.summary, props_.image, props_.facts, props_.steps,
                                      props_.state);
}

void VornInfoCard::setProps(Props props)
{
    // Equal props keep the present widgets, and with them the pointers that thumbnail, badge and
    // content have handed out.
    if (props == props_) return;
    const bool wasRedacted = style().isRedacted;
    props_ = std::move(props);
    rebuild();
    const bool redacted = style().isRedacted;
    // Only a change of redaction touches the pulse, so going from one loading card to another
    // keeps its phase. Before the first show nothing starts here; showEvent does it.
    if (shown_ && redacted != wasRedacted) setPulsing(redacted);
    // Still needed when the pulse is left alone: going from standard to empty changes the opacity
    // but not the redaction.
    syncOpacity();
}

QString VornInfoCard::accessibleLabel() const
{
    // A loading card titled Release 2.5 reads "Loading Release 2.5", since its bars show no words.
    return style().isRedacted ? QStringLiteral("Loading ") + props_.title : props_.title;
}

QList<QWidget*> VornInfoCard::stepDiscs() const
{
    // The discs belong to the content widget, so the returned pointers last only until the next
    // rebuild.
    return content_ ? content_->findChildren<QWidget*>(QStringLiteral("infoCard.stepDisc")) : QList<QWidget*>();
}

double VornInfoCard::currentOpacity() const
{
    const VornInfoCardStyle resolved = style();
    if (!resolved.isRedacted) return resolved.opacity;
    // Loading but not yet pulsing, as before the first show, rests at the pulse's far end.
    if (!pulsing_) return InfoCardM::loadingPulseTo;
    return vornInfoCardPulse(Platform::ViewKit::AnimationClock::current().now() - pulseStart_);
}

void VornInfoCard::setPulsing(bool pulsing)
{
    pulsing_ = pulsing;
    // Restarting from now makes the elapsed time begin at zero. Both fields must be set before
    // syncOpacity below, which reads them through currentOpacity.
    pulseStart_ = Platform::ViewKit::AnimationClock::current().now();
    // Under a manual clock the card redraws only when asked.
    if (pulsing_ && !Platform::ViewKit::AnimationClock::isManual()) tick_->start();
    else tick_->stop();
    syncOpacity();
}

void VornInfoCard::syncOpacity() { effect_->setOpacity(currentOpacity()); }

void VornInfoCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show counts; hiding and showing the card again does not restart the pulse.
    if (shown_) return;
    shown_ = true;
    if (style().isRedacted) setPulsing(true);
}

// Only a card with a picture is rebuilt here, because rebuild is where the address is joined to
// the site base; a card without one keeps its widgets. The event still goes on to QWidget.
bool VornInfoCard::event(QEvent* event)
{
    // A new site base resolves the picture again.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() && style().showsImage) rebuild();
    return QWidget::event(event);
}

void VornInfoCard::rebuild()
{
    const VornInfoCardStyle resolved = style();
    const bool redacted = resolved.isRedacted;
    // Deleting the content takes all its children along and removes it from the layout. The badge
    // and thumbnail pointers led into that tree, so they are cleared at once and set again only if
    // the new content has those parts. On the first call the pointer is null and the delete does
    // nothing.
    delete content_;
    thumbnail_ = nullptr;
    badge_ = nullptr;
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("infoCard.content"));
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(static_cast<int>(InfoCardM::spacing));

    auto* header = new QHBoxLayout;
    header->setSpacing(static_cast<int>(InfoCardM::headerSpacing));
    if (resolved.showsImage) {
        // Read from the card itself, since the new content has no parent yet from which to inherit
        // an environment.
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        auto* frame = new ThumbnailFrame(ImageURLResolver::resolve(props_.image.value_or(QString()), environment.vornDocSiteBase), redacted);
        // Null while loading, even though a frame is shown.
        thumbnail_ = frame->image;
        header->addWidget(frame, 0, Qt::AlignTop);
    }
    auto* titles = new QVBoxLayout;
    titles->setSpacing(static_cast<int>(InfoCardM::titleSpacing));
    titles->addWidget(cardText(props_.title, textStyleFont(TextStyle::headline), VornDocProseText::Ink::primary, redacted, "infoCard.title"),
                      0, Qt::AlignLeft);
    if (resolved.showsSubtitle)
        titles->addWidget(cardText(props_.subtitle, textStyleFont(TextStyle::subheadline), VornDocProseText::Ink::secondary, redacted,
                                   "infoCard.subtitle"),
                          0, Qt::AlignLeft);
    header->addLayout(titles, 1);
    // At least the trailing gap, and whatever is left, between the titles and the badge.
    header->addSpacing(static_cast<int>(InfoCardM::headerTrailingGap));
    // With real text the titles' factor of 1 claims the spare width over this 0; with bars the two
    // share it. Either way the badge ends up at the trailing edge.
    header->addStretch(redacted ? 1 : 0);
    if (resolved.showsBadge) {
        // A copy for the two colour functions below to capture, so they depend on the word and not
        // on the card. They take the environment as an argument and so work out the tint from
        // whichever theme they are given.
        const QString intent = props_.intent;
        badge_ = new VornDocChip(intent.toUpper(),
                                 {textStyleFont(TextStyle::caption2, QFont::DemiBold), InfoCardM::badgePaddingHorizontal,
                                  InfoCardM::badgePaddingVertical,
                                  [intent](const VornDocEnvironment& environment) {
                                      QColor fill = VornInfoCardStyle::tint(intent, environment.vornTheme.accent, environment);
                                      // Scales the tint's own alpha instead of replacing it: a
                                      // half-transparent tint ends at half of badgeTintAlpha.
                                      fill.setAlphaF(fill.alphaF() * static_cast<float>(InfoCardM::badgeTintAlpha));
                                      return fill;
                                  },
                                  [intent](const VornDocEnvironment& environment) {
                                      return VornInfoCardStyle::tint(intent, environment.vornTheme.accent, environment);
                                  },
                                  std::nullopt});
        badge_->setObjectName(QStringLiteral("infoCard.badge"));
        header->addWidget(badge_, 0, Qt::AlignTop);
    }
    stack->addLayout(header);

    // Real text gets no alignment and so fills the card's width; a bar is held to the left at its
    // own width.
    if (resolved.showsSummary)
        stack->addWidget(cardText(props_.summary, textStyleFont(TextStyle::callout), VornDocProseText::Ink::primary, redacted, "infoCard.summary"),
                         0, redacted ? Qt::AlignLeft : Qt::Alignment());

    const QFont callout = textStyleFont(TextStyle::callout);
    // At most one of the two lists is built, steps being tested first; with neither flag set the
    // card ends after the summary.
    if (resolved.showsSteps) {
        auto* list = new QVBoxLayout;
        list->setSpacing(static_cast<int>(InfoCardM::stepSpacing));
        for (qsizetype index = 0; index < props_.steps.size(); ++index) {
            auto* row = new QHBoxLayout;
            row->setSpacing(static_cast<int>(InfoCardM::stepRowSpacing));
            // Discs count from 1, so index 0 shows 1.
            row->addWidget(new StepDisc(static_cast<int>(index + 1), redacted), 0, Qt::AlignTop);
            row->addWidget(cardText(props_.steps[index], callout, VornDocProseText::Ink::primary, redacted, "infoCard.step"), 1,
                           Qt::AlignVCenter);
            list->addLayout(row);
        }
        stack->addLayout(list);
    } else if (resolved.showsFacts) {
        auto* list = new QVBoxLayout;
        list->setSpacing(static_cast<int>(InfoCardM::factSpacing));
        for (const VornInfoFact& fact : props_.facts) {
            auto* row = new QHBoxLayout;
            row->setSpacing(static_cast<int>(InfoCardM::factMinGap));
            row->addWidget(cardText(fact.label, textStyleFont(TextStyle::caption, QFont::Medium), VornDocProseText::Ink::secondary, redacted,
                                    "infoCard.factLabel"),
                           0, Qt::AlignTop);
            // The stretch pushes the value to the trailing edge; when it shrinks to nothing, the
            // row's spacing still keeps label and value apart.
            row->addStretch(1);
            row->addWidget(cardText(fact.value, callout, VornDocProseText::Ink::primary, redacted, "infoCard.factValue", Qt::AlignRight),
                           0, Qt::AlignTop);
            list->addLayout(row);
        }
        stack->addLayout(list);
    }
    // The content was made without a parent; adding it to the layout makes the card its owner.
    layout()->addWidget(content_);
    update();
}

void VornInfoCard::paintEvent(QPaintEvent*)
{
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Shape card = theme.cardShape();
    card.fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(this));
    // Stroked after the fill so the border stays on top, and inside the rectangle so the widget's
    // edge does not cut it. The opacity effect sits on the card as a whole, so fill and border dim
    // along with the content.
    card.strokeInside(painter, QRectF(rect()), vornSeparator.resolve(this), theme.borderW);
}

} // namespace VornDocKit
