#include "VornDocKit/Images/VornRemoteImage.h"

#include "VornDocKit/Images/BoundedImageCache.h"
#include "VornDocKit/Images/ThumbnailDecoder.h"
#include "VornDocKit/Images/VornImageFetch.h"
#include "VornDocKit/Renderer/VornDocChunkParking.h"

#include <QVBoxLayout>

namespace VornDocKit {

namespace VornRemoteImageLoader {

QCoro::Task<QImage> load(QUrl url, const QObject* context)
{
    if (std::optional<QImage> cached = VornRemoteImageCache::shared().get(url)) {
        QImage image = std::move(*cached);
        co_return image;
    }
    QCoro::Task<QByteArray> fetching = VornImageFetch::data(url, context);
    const QByteArray bytes = co_await fetching;
    // The decode finishes even when the view stops waiting, and its bitmap still serves the next view.
    QCoro::Task<std::optional<QImage>> decoding = ThumbnailDecoder::downsampleInPool(bytes, maxPixelSize);
    std::optional<QImage> decoded = co_await decoding;
    if (!decoded) throw VornImageFetchError::undecodable();
    VornRemoteImageCache::shared().set(*decoded, url);
    QImage image = std::move(*decoded);
    co_return image;
}

}  // namespace VornRemoteImageLoader

std::optional<VornImageFetchError> AsyncImagePhase::fetchError() const
{
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const VornImageFetchError& fetch) {
        return fetch;
    } catch (...) {
        return std::nullopt;
    }
}

VornRemoteImage::VornRemoteImage(std::optional<QUrl> url, Content content, QWidget* parent)
    : QWidget(parent), url_(std::move(url)), content_(std::move(content))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Until it is shown and starts loading, the view draws its empty phase (so it measures as it will
    // first look); that is not a phase it went through, so the history stays empty.
    shown_ = content_ ? content_(phase_) : nullptr;
    if (shown_) layout->addWidget(shown_);
}

VornRemoteImage::~VornRemoteImage() { cancel(); }

void VornRemoteImage::setUrl(std::optional<QUrl> url)
{
    if (url == url_) return;
    url_ = std::move(url);
    cancel();
    if (VornDocChunkParking::shownOrParked(this)) start();
}

void VornRemoteImage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!started_) start();
}

void VornRemoteImage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!VornDocChunkParking::shownOrParked(this)) cancel();
}

void VornRemoteImage::cancel()
{
    started_ = false;
    ++generation_;
    delete task_;  // aborts its request
    task_ = nullptr;
}

void VornRemoteImage::start()
{
    cancel();
    started_ = true;
    if (!url_) {
        setPhase({});
        return;
    }
    // A cached picture shows in this same turn, without passing through empty.
    if (auto cached = VornRemoteImageCache::shared().get(*url_)) {
        setPhase({AsyncImagePhase::Kind::success, *cached, nullptr});
        return;
    }
    setPhase({});
    task_ = new QObject(this);
    run(QPointer<VornRemoteImage>(this), generation_, *url_, task_);
}

QCoro::Task<> VornRemoteImage::run(QPointer<VornRemoteImage> view, quint64 generation, QUrl url, const QObject* context)
{
    AsyncImagePhase outcome;
    try {
        QCoro::Task<QImage> loading = VornRemoteImageLoader::load(url, context);
        QImage image = co_await loading;
        outcome = {AsyncImagePhase::Kind::success, std::move(image), nullptr};
    } catch (...) {
        outcome = {AsyncImagePhase::Kind::failure, {}, std::current_exception()};
    }
    // A cancelled load (the view went away, or its address changed) leaves the phase as it is.
    if (!view || view->generation_ != generation) co_return;
    view->setPhase(std::move(outcome));
}

void VornRemoteImage::setPhase(AsyncImagePhase phase)
{
    const bool unchanged = history_.size() > 0 && phase.kind == phase_.kind && phase.kind == AsyncImagePhase::Kind::empty;
    phase_ = std::move(phase);
    if (unchanged) return;
    history_.append(phase_.kind);
    delete shown_;
    shown_ = content_ ? content_(phase_) : nullptr;
    if (!shown_) return;
    layout()->addWidget(shown_);
    // Shown in this same turn: the layout would show it only once the events turn, and until then the
    // view would measure nothing and the page around it would close up over it for a frame.
    if (VornDocChunkParking::shownOrParked(this)) shown_->show();
}

}  // namespace VornDocKit
