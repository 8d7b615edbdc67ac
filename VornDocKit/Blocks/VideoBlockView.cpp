#include "VornDocKit/Blocks/VideoBlockView.h"

#include "VornDocKit/Blocks/Figure/VornFigure.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QEvent>

#include <algorithm>

namespace VornDocKit {

VideoBlockView::VideoBlockView(QString src, std::optional<QString> poster, std::optional<QString> caption, std::optional<QString> alt,
                               QWidget* parent)
    : QWidget(parent), src_(std::move(src)), poster_(std::move(poster)), caption_(std::move(caption)), alt_(std::move(alt))
{
    setObjectName(QStringLiteral("video"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

void VideoBlockView::setInputs(const VorndocRender::block::Video& video)
{
    if (video.src == src_ && video.poster == poster_ && video.caption == caption_ && video.alt == alt_) return;
    src_ = video.src;
    poster_ = video.poster;
    caption_ = video.caption;
    alt_ = video.alt;
    rebuild();
}

void VideoBlockView::rebuild()
{
    delete figure_;
    delete placard_;
    figure_ = nullptr;
    placard_ = nullptr;
    if (showsPoster(poster_)) {
        // The poster goes to the figure as written; the video's own source plays no part in a still.
        figure_ = new VornFigure({*poster_, caption_, alt_}, this);
    } else {
        placard_ = new VornDocChromeEmptyState(QStringLiteral("play.rectangle"), placardLabel(caption_), src_, this);
    }
    resizeEvent(nullptr);
    if (isVisible()) body()->show();
    updateGeometry();
}

QWidget* VideoBlockView::body() const { return figure_ ? static_cast<QWidget*>(figure_) : placard_; }

int VideoBlockView::heightForWidth(int width) const
{
    const QWidget* shown = body();
    return shown->hasHeightForWidth() ? shown->heightForWidth(width) : shown->sizeHint().height();
}

QSize VideoBlockView::sizeHint() const { return body()->sizeHint(); }

QSize VideoBlockView::minimumSizeHint() const { return body()->minimumSizeHint(); }

bool VideoBlockView::event(QEvent* event)
{
    // The body asks for a new size (a poster loaded at its own aspect): the block asks its host in turn.
    if (event->type() == QEvent::LayoutRequest) {
        resizeEvent(nullptr);
        updateGeometry();
    }
    return QWidget::event(event);
}

void VideoBlockView::resizeEvent(QResizeEvent*)
{
    // A block given more than it asks leaves the room below its body, as a figure block does.
    body()->setGeometry(0, 0, width(), std::min(height(), heightForWidth(width())));
}

void VideoBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(VorndocRender::block::Video::kCase,
                 {[](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto& video = *parsed.get_if<VorndocRender::block::Video>();
                      return new VideoBlockView(video.src, video.poster, video.caption, video.alt, parent);
                  },
                  [](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<VideoBlockView*>(view)->setInputs(*parsed.get_if<VorndocRender::block::Video>());
                  }});
}

} // namespace VornDocKit
