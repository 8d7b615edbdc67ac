/*
 * Shows one gallery picture at a time on black and cross-fades from one to the next. The
 * constructor builds the lasting widgets, and showIndex fills them from index_, replacing the page
 * and refreshing counter, chevrons and caption. A step goes through navigate, which must take its
 * snapshot of the old picture before showIndex deletes the page; a timer then repaints the overlay
 * until transitionProgress reaches 1. The overlay reads snapshot and progress from the viewer
 * itself. Page, overlay and chevrons sit in no layout, so placeChevrons positions them after a
 * resize or a change of picture.
 */
#include "VornDocKit/Blocks/Gallery/VornGalleryLightbox.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/VornRemoteImage.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace VornDocKit {

namespace LightM = VornGalleryMetrics;
using Platform::ViewKit::AnimationClock;

namespace {

QColor white(double alpha)
{
    QColor color(Qt::white);
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// Plain text is forced so that a caption or alt holding markup is shown as written, not rendered
// as rich text. WindowText is the palette role QLabel draws its text in.
QLabel* whiteLabel(const QString& text, const QFont& font, double alpha, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, white(alpha));
    label->setPalette(palette);
    return label;
}

// A symbol in white on a circle of faint white: the close button and the two chevrons.
class LightboxButton final : public QAbstractButton {
public:
    LightboxButton(QString symbol, double side, double symbolSize, QString label, QWidget* parent)
        : QAbstractButton(parent), symbol_(std::move(symbol)), symbolSize_(symbolSize)
    {
        setFixedSize(static_cast<int>(side), static_cast<int>(side));
        setAccessibleName(std::move(label));
        // Clicking a button or pressing Tab leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Platform::ViewKit::Shape::circle().fill(painter, QRectF(rect()), white(LightM::lightboxChromeAlpha));
        // Half the symbol's size is taken from the button's middle: a symbol of 16 in a button of
        // 36 starts at 18 - 8 = 10.
        const QRectF box(width() / 2.0 - symbolSize_ / 2, height() / 2.0 - symbolSize_ / 2, symbolSize_, symbolSize_);
        Platform::ViewKit::Symbols::draw(painter, box, symbol_, Qt::white);
    }

private:
    QString symbol_;
    double symbolSize_;
};

// The spoken label follows from the symbol's name: "chevron.left" gives "Previous image", anything
// else "Next image".
LightboxButton* chevronButton(const QString& systemName, QWidget* parent)
{
    const QString label = systemName == QStringLiteral("chevron.left") ? QStringLiteral("Previous image") : QStringLiteral("Next image");
    // The symbol at the title-2 size: its glyph box is about two thirds of the type size.
    return new LightboxButton(systemName, LightM::lightboxChevronSide, textStyleSize(TextStyle::title2) * 0.9, label, parent);
}

// The loaded picture, scaled to fit its area with its proportions kept, centred.
class FittedInside final : public QWidget {
public:
    explicit FittedInside(QImage image) : image_(std::move(image)) { setObjectName(QStringLiteral("gallery.lightbox.picture")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (image_.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Only the image's proportions matter, and a small picture is enlarged too: 400 x 200 in
        // an area of 300 x 300 becomes 300 x 150, drawn at (0, 75).
        const QSizeF fitted = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), image_);
    }

private:
    QImage image_;
};

QWidget* failedContent(const std::optional<QString>& alt)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("gallery.lightbox.failed"));
    auto* column = new QVBoxLayout(holder);
    column->setSpacing(12);
    // This stretch and its twin at the end share the spare height equally, which keeps symbol and
    // text in the middle.
    column->addStretch(1);
    const int side = static_cast<int>(textStyleSize(TextStyle::largeTitle));
    auto* symbol = new QLabel(holder);
    symbol->setObjectName(QStringLiteral("gallery.lightbox.photo"));
    symbol->setPixmap(Platform::ViewKit::Symbols::pixmap(QStringLiteral("photo"), side, white(0.5), holder->devicePixelRatioF()));
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    // An absent or empty alt leaves the symbol alone, with no empty label adding its spacing.
    if (alt && !alt->isEmpty()) {
        QLabel* text = whiteLabel(*alt, textStyleFont(TextStyle::footnote), 0.6, holder);
        text->setObjectName(QStringLiteral("gallery.lightbox.alt"));
        column->addWidget(text, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return holder;
}

QWidget* loadingContent()
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("gallery.lightbox.loading"));
    auto* column = new QVBoxLayout(holder);
    auto* spinner = new Platform::ViewKit::Spinner(20, holder);
    spinner->setColor(Qt::white);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    return holder;
}

// Draws the picture that is leaving over the new one, fading out.
class FadeOverlay final : public QWidget {
public:
    // Keeps pointers, not copies: a snapshot stored by navigate is seen at the next paint without
    // being handed over. Both must be valid whenever the overlay paints.
    FadeOverlay(const VornGalleryLightbox* box, const QPixmap* leaving, QWidget* parent)
        : QWidget(parent), box_(box), leaving_(leaving)
    {
        // The overlay covers the whole picture area and would otherwise take the mouse events
        // meant for what lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const double progress = box_->transitionProgress();
        // Nothing is drawn once the fade is over or when no snapshot was taken. Otherwise the
        // opacity is what remains of the progress: 0.75 at a progress of 0.25.
        if (progress >= 1 || leaving_->isNull()) return;
        QPainter painter(this);
        // The new picture is drawn beneath; the old one fades out over it.
        painter.setOpacity(1 - progress);
        painter.drawPixmap(0, 0, *leaving_);
    }

private:
    const VornGalleryLightbox* box_;
    const QPixmap* leaving_;
};

} // namespace

LightboxPage::LightboxPage(VornGalleryItem item, QWidget* parent) : QWidget(parent), item_(std::move(item))
{
    setObjectName(QStringLiteral("gallery.lightbox.page"));
    setAccessibleName(accessibleLabelFor(item_));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The address is worked out once, with the site base of the parent's environment. A page is
    // not pointed at another picture later; showIndex replaces it.
    const std::optional<QUrl> url = ImageURLResolver::resolve(item_.src, VornDocEnvironment::of(parent).vornDocSiteBase);
    const std::optional<QString> alt = item_.alt;
    // Builds the widget for the phase it is given, from its own copy of the alt, so it needs
    // nothing from the page. The widgets are made without a parent, so the caller has to take them
    // over.
    image_ = new VornRemoteImage(url, [alt](const AsyncImagePhase& phase) -> QWidget* {
        switch (phase.kind) {
        case AsyncImagePhase::Kind::success: return new FittedInside(phase.image);
        case AsyncImagePhase::Kind::failure: return failedContent(alt);
        case AsyncImagePhase::Kind::empty: return loadingContent();
        }
        // Reached only by a kind outside the three cases, each of which returns.
        return nullptr;
    }, this);
    layout->addWidget(image_);
}

// Differs from VornGalleryStyle::label, which passes over a blank alt or caption: here an alt of
// "" is returned even when there is a caption.
QString LightboxPage::accessibleLabelFor(const VornGalleryItem& item)
{
    if (item.alt) return *item.alt;
    if (item.caption) return *item.caption;
    return QStringLiteral("Image");
}

VornGalleryLightbox::VornGalleryLightbox(QList<VornGalleryItem> items, int startIndex, std::function<void()> dismiss,
                                         QWidget* parent)
    : QWidget(parent), items_(std::move(items)), startIndex_(startIndex), dismiss_(std::move(dismiss))
{
    setObjectName(QStringLiteral("gallery.lightbox"));
    // Promises Qt that paintEvent covers the whole widget, so no background is erased first. The
    // full black fill there must stay, or stale pixels could remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* topBar = new QWidget(this);
    topBar->setObjectName(QStringLiteral("gallery.lightbox.topBar"));
    auto* bar = new QHBoxLayout(topBar);
    bar->setContentsMargins(static_cast<int>(LightM::lightboxBarPaddingHorizontal), static_cast<int>(LightM::lightboxBarPaddingTop),
                            static_cast<int>(LightM::lightboxBarPaddingHorizontal), static_cast<int>(LightM::lightboxBarPaddingBottom));
    counter_ = whiteLabel(QString(), textStyleFont(TextStyle::footnote, QFont::Medium), LightM::lightboxCounterInkAlpha, topBar);
    counter_->setObjectName(QStringLiteral("gallery.lightbox.counter"));
    bar->addWidget(counter_, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    close_ = new LightboxButton(QStringLiteral("xmark"), LightM::lightboxCloseSide, textStyleSize(TextStyle::title3) * 0.8,
                                QStringLiteral("Close"), topBar);
    close_->setObjectName(QStringLiteral("gallery.lightbox.close"));
    connect(close_, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, hence the test. The viewer does not hide itself
        // here; that is up to the action.
        if (dismiss_) dismiss_();
    });
    bar->addWidget(close_, 0, Qt::AlignVCenter);
    column->addWidget(topBar);

    pictureArea_ = new QWidget(this);
    pictureArea_->setObjectName(QStringLiteral("gallery.lightbox.pictureArea"));
    pictureArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The column layout decides this area's size, so the viewer watches its resizes to place the
    // children that no layout manages.
    pictureArea_->installEventFilter(this);
    column->addWidget(pictureArea_, 1);
    fade_ = new FadeOverlay(this, &leaving_, pictureArea_);
    previous_ = chevronButton(QStringLiteral("chevron.left"), pictureArea_);
    previous_->setObjectName(QStringLiteral("gallery.lightbox.previous"));
    connect(previous_, &QAbstractButton::clicked, this, [this] { navigate(-1); });
    next_ = chevronButton(QStringLiteral("chevron.right"), pictureArea_);
    next_->setObjectName(QStringLiteral("gallery.lightbox.next"));
    connect(next_, &QAbstractButton::clicked, this, [this] { navigate(1); });

    captionPanel_ = new QWidget(this);
    captionPanel_->setObjectName(QStringLiteral("gallery.lightbox.caption"));
    // Without this the Window colour set below would not be painted, since a child widget normally
    // lets its parent show through.
    captionPanel_->setAutoFillBackground(true);
    QPalette scrim = captionPanel_->palette();
    scrim.setColor(QPalette::Window, QColor::fromRgbF(0, 0, 0, static_cast<float>(LightM::lightboxScrimAlpha)));
    captionPanel_->setPalette(scrim);
    auto* caption = new QVBoxLayout(captionPanel_);
    const int captionH = static_cast<int>(LightM::lightboxCaptionPaddingHorizontal);
    const int captionV = static_cast<int>(LightM::lightboxCaptionPaddingVertical);
    caption->setContentsMargins(captionH, captionV, captionH, captionV);
    caption->setSpacing(static_cast<int>(LightM::lightboxCaptionSpacing));
    captionTitle_ = whiteLabel(QString(), textStyleFont(TextStyle::headline), 1, captionPanel_);
    captionTitle_->setObjectName(QStringLiteral("gallery.lightbox.title"));
    captionTitle_->setWordWrap(true);
    captionDescription_ = whiteLabel(QString(), textStyleFont(TextStyle::footnote), LightM::lightboxCaptionInkAlpha, captionPanel_);
    captionDescription_->setObjectName(QStringLiteral("gallery.lightbox.description"));
    captionDescription_->setWordWrap(true);
    caption->addWidget(captionTitle_);
    caption->addWidget(captionDescription_);
    column->addWidget(captionPanel_);
    scrubber_ = new QWidget(this);
    scrubber_->setObjectName(QStringLiteral("gallery.lightbox.scrubber"));
    scrubber_->setFixedHeight(static_cast<int>(LightM::lightboxScrubberHeight));
    column->addWidget(scrubber_);

    // Fills the widgets for position 0; startIndex_ has no effect until showEvent.
    showIndex();
}

void VornGalleryLightbox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every time the viewer comes on screen it opens on the start position, kept inside the list.
    const int target = std::max(0, std::min(startIndex_, static_cast<int>(items_.size()) - 1));
    // A page already on the right position is kept, which avoids loading its picture again. With
    // five pictures a start of 9 becomes 4. An empty list gives -1, raised to 0, and showIndex
    // then makes no page.
    if (target != index_ || !page_) {
        index_ = target;
        showIndex();
    }
}

void VornGalleryLightbox::navigate(int step)
{
    const int target = index_ + step;
    if (target < 0 || target >= items_.size()) return;
    // Must come before index_ changes and the page is deleted. The grab includes the overlay, so a
    // step taken during a fade starts from the mix on screen. While the area is hidden the
    // snapshot is null and nothing fades.
    leaving_ = pictureArea_->isVisible() ? pictureArea_->grab() : QPixmap();
    index_ = target;
    // A step during a fade restarts the full 0.2 seconds, and the timer already running is reused.
    transitionStart_ = AnimationClock::current().now();
    showIndex();
    // A manual clock (tests) redraws only when asked; the real one is followed until the fade ends.
    if (!AnimationClock::isManual() && !timer_) timer_ = startTimer(16);
}

double VornGalleryLightbox::transitionProgress() const
{
    // A negative start means that no fade is running.
    if (transitionStart_ < 0) return 1;
    const double t = (AnimationClock::current().now() - transitionStart_) / LightM::lightboxNavigateSeconds;
    // The end gives exactly 1, which the timer's stop test relies on, and a clock reading before
    // the start counts as 0. After 0.1 of the 0.2 seconds t is 0.5, before easing.
    return t >= 1 ? 1 : Platform::ViewKit::easeInOut(std::max(0.0, t));
}

void VornGalleryLightbox::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_) return QWidget::timerEvent(event);
    // This only schedules a paint. The last one therefore runs after the clean-up below, finds no
    // snapshot and leaves the new picture uncovered.
    fade_->update();
    if (transitionProgress() >= 1) {
        killTimer(timer_);
        timer_ = 0;
        transitionStart_ = -1;
        leaving_ = QPixmap();
    }
}

VornGalleryCaption VornGalleryLightbox::currentCaption() const
{
    // Covers the empty list, where index_ is 0 but there is no item to read.
    if (index_ < 0 || index_ >= items_.size()) return {};
    return VornGalleryStyle::caption(items_[index_]);
}

void VornGalleryLightbox::showIndex()
{
    const int count = static_cast<int>(items_.size());
    counter_->setText(QStringLiteral("%1 / %2").arg(index_ + 1).arg(count));
    // page_ is a QPointer, so deleting the page also nulls it. With no picture at index_ it stays
    // null, which placeChevrons and showEvent test for.
    delete page_;
    if (index_ >= 0 && index_ < count) {
        page_ = new LightboxPage(items_[index_], pictureArea_);
        page_->setGeometry(pictureArea_->rect());
        page_->lower();
        // A child added to a parent already on screen stays hidden until it is shown. Before that,
        // the page appears together with the viewer.
        if (isVisible()) page_->show();
    }
    // These are the bounds navigate enforces: of five pictures, position 0 hides the previous
    // button and position 4 the next one. An empty list hides both.
    previous_->setVisible(index_ >= 1);
    next_->setVisible(index_ < count - 1);
    const VornGalleryCaption caption = currentCaption();
    const bool titled = caption.title && !caption.title->isEmpty();
    captionTitle_->setText(caption.title.value_or(QString()));
    const bool described = titled && caption.description && !caption.description->isEmpty();
    captionDescription_->setText(caption.description.value_or(QString()));
    captionDescription_->setVisible(described);
    captionPanel_->setVisible(titled);
    // Caption panel and scrubber exclude each other: an untitled picture has a strip 12 high
    // beneath it instead of the caption.
    scrubber_->setVisible(!titled);
    placeChevrons();
    // The order of these calls sets the stacking: overlay above the page, chevrons above the
    // overlay, so that the fading picture is not painted over them.
    fade_->raise();
    previous_->raise();
    next_->raise();
    fade_->update();
}

void VornGalleryLightbox::placeChevrons()
{
    const QRect area = pictureArea_->rect();
    if (page_) page_->setGeometry(area);
    fade_->setGeometry(area);
    const int inset = static_cast<int>(LightM::lightboxChevronInset);
    // Both chevrons have the same side, so one top serves both. In an area of 720 x 400 with side
    // 44 and inset 8, top is 178 and the next button starts at 668.
    const int top = (area.height() - previous_->height()) / 2;
    previous_->move(inset, top);
    next_->move(area.width() - inset - next_->width(), top);
}

bool VornGalleryLightbox::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is only observed: it is passed on below, so the area still handles it.
    if (watched == pictureArea_ && event->type() == QEvent::Resize) placeChevrons();
    return QWidget::eventFilter(watched, event);
}

void VornGalleryLightbox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

} // namespace VornDocKit
