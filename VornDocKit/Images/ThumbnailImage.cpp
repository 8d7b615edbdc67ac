/*
 * Loads a thumbnail when its widget is first shown and paints whichever state it is in. start()
 * takes the picture from the shared cache or launches run(), which awaits the fetch and the decode
 * and then stores the result in the cache and the widget. Loads are not stopped when they become
 * outdated; each carries the generation it began with, and its answer is dropped if the widget's
 * number has moved on. updateSpinner() has to follow each change of state or visibility, since it
 * owns the timer and the accessibility notice.
 */
#include "VornDocKit/Images/ThumbnailImage.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Images/BoundedImageCache.h"
#include "VornDocKit/Images/ThumbnailDecoder.h"
#include "VornDocKit/Images/VornImageFetch.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Renderer/VornDocChunkParking.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QAccessible>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <utility>

namespace VornDocKit {

ThumbnailImage::ThumbnailImage(std::optional<QUrl> url, qreal pointSize, QWidget* parent)
    : QWidget(parent), url_(std::move(url)), pointSize_(pointSize)
{
    Platform::ViewKit::AccessibleControl::install();
    // Taken before the first updateSpinner(), so that a widget that begins by loading does not
    // announce a change.
    readAsLoading_ = loading();
    repaintOnSchemeChange(this);
}

ThumbnailImage::~ThumbnailImage() = default;

void ThumbnailImage::setUrl(std::optional<QUrl> url)
{
    if (url == url_) return;
    url_ = std::move(url);
    // Outdates a running load even if no new one starts below; otherwise the old address's picture
    // could arrive under the new address.
    ++generation_;
    started_ = false;
    // A widget neither shown nor parked loads nothing yet: started_ is false, so its next
    // showEvent starts the load.
    if (VornDocChunkParking::shownOrParked(this)) start();
    updateSpinner();
    update();
}

void ThumbnailImage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Still true after a hide that only parked the widget, so coming back neither repeats a
    // finished load nor doubles a running one.
    if (!started_) start();
    updateSpinner();
}

void ThumbnailImage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!VornDocChunkParking::shownOrParked(this)) {
        ++generation_;  // the answer of a load still running is dropped
        started_ = false;
    }
    updateSpinner();
    // A window minimised hides its widgets but leaves them visible: stop turning all the same.
    if (spinTimer_) killTimer(std::exchange(spinTimer_, 0));
}

QRectF ThumbnailImage::spinnerBox() const
{
    // A frame 20 high and 40 wide gets a spinner of 0.6 * 20 = 12; once the shorter side reaches
    // 27 the limit of 16 applies.
    const double side = std::min(16.0, 0.6 * std::min(width(), height()));
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

void ThumbnailImage::updateSpinner()
{
    // Safe to call repeatedly: the timer id is 0 while no timer runs, so a second one is never
    // started. At 33 ms the spinner is repainted about 30 times a second.
    const bool turning = loading() && isVisible() && !Platform::ViewKit::AnimationClock::isManual();
    if (turning && !spinTimer_) spinTimer_ = startTimer(33);
    if (!turning && spinTimer_) {
        killTimer(spinTimer_);
        spinTimer_ = 0;
    }
    // readAsLoading_ holds the state last announced, so a screen reader is told only when loading
    // begins or ends, not on every call.
    if (readAsLoading_ != loading()) {
        readAsLoading_ = loading();
        if (QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void ThumbnailImage::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == spinTimer_) update(spinnerBox().toAlignedRect().adjusted(-1, -1, 1, 1));
    else QWidget::timerEvent(event);
}

QAccessible::Role ThumbnailImage::accessibleRole() const { return loading() ? QAccessible::ProgressBar : QAccessible::Client; }

QString ThumbnailImage::accessibleLabel() const { return loading() ? QStringLiteral("Loading") : QString(); }

void ThumbnailImage::start()
{
    // Example: the first show makes this 1; setUrl() on a shown widget makes it 2 and the start()
    // it calls makes it 3. The first load still carries 1, so its answer is ignored.
    ++generation_;
    started_ = true;
    if (!url_) return;
    if (auto cached = ThumbnailCache::shared().get(*url_)) {
        image_ = std::move(cached);
        failed_ = false;
        updateSpinner();
        update();
        return;
    }
    // The size is fixed here in device pixels: 40 points on a screen with ratio 2 ask for at most
    // 80 pixels.
    run(QPointer<ThumbnailImage>(this), generation_, *url_, pointSize_ * devicePixelRatioF());
}

QCoro::Task<ThumbnailImage::Answer> ThumbnailImage::fetchAndDecode(QUrl url, double pixelLimit)
{
    // Not tied to the view: once started, the fetch and the decode run to their end.
    QByteArray bytes;
    // Any exception from the fetch ends here as a failed answer, so run() has a single result to
    // handle. No context is passed to the fetch, which is why destroying the widget does not
    // cancel it.
    try {
        QCoro::Task<QByteArray> fetching = VornImageFetch::data(url);
        bytes = co_await fetching;
    } catch (...) {
        Answer failed{std::nullopt, true};
        co_return failed;
    }
    QCoro::Task<std::optional<QImage>> decoding = ThumbnailDecoder::downsampleInPool(bytes, pixelLimit);
    Answer answer;
    answer.image = co_await decoding;
    answer.failed = !answer.image;
    co_return answer;
}

// Static, with a guarded pointer in place of `this`, because the widget may be destroyed while the
// coroutine is suspended. The widget is touched only after the check that follows the wait.
QCoro::Task<> ThumbnailImage::run(QPointer<ThumbnailImage> view, quint64 generation, QUrl url, double pixelLimit)
{
    QCoro::Task<Answer> loading = fetchAndDecode(url, pixelLimit);
    Answer answer = co_await loading;
    if (!view || view->generation_ != generation) co_return;  // cancelled: nothing stored or shown
    if (answer.image) {
        // Stored before the move below, which empties the answer.
        ThumbnailCache::shared().set(*answer.image, url);
        view->image_ = std::move(answer.image);
        view->failed_ = false;
    } else if (answer.failed) {
        // An earlier picture stays in image_, and paintEvent() looks at that first, so the warning
        // appears only where there is no picture to show.
        view->failed_ = true;
    }
    view->updateSpinner();
    view->update();
}

void ThumbnailImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = rect();
    if (image_) {
        // Scaled to fill: covers the frame, proportions kept, centred; the overflow is clipped.
        const QSizeF filled = QSizeF(image_->size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        // A 100 by 50 picture in a 40 by 40 frame is scaled to 80 by 40 and starts at x = 20 - 40
        // = -20, so 20 are cut off on the left and on the right.
        const QRectF target(frame.center().x() - filled.width() / 2, frame.center().y() - filled.height() / 2,
                            filled.width(), filled.height());
        painter.setClipRect(frame);
        painter.drawImage(target, *image_);
        return;
    }
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    // With image_ already ruled out this is the same condition as loading(), so the spinner is
    // painted exactly while its timer may run.
    if (!failed_ && url_) {
        Platform::ViewKit::Spinner::paint(painter, spinnerBox(), SystemChrome::secondaryForeground(environment.scheme()));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(frame, VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment));
    const QString symbol = failed_ ? QStringLiteral("exclamationmark.triangle") : QStringLiteral("photo");
    const QColor tint = failed_ ? VornDocColorWords::color(VornDocColorWord::orange, environment.scheme())
                                : SystemChrome::secondaryForeground(environment.scheme());
    // The symbol at its default size: the body text's.
    const qreal side = 17;
    Platform::ViewKit::Symbols::draw(painter, QRectF(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side),
                                     symbol, tint);
}

}  // namespace VornDocKit
