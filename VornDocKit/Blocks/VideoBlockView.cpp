#include "VornDocKit/Blocks/VideoBlockView.h"

#include "VornDocKit/Blocks/Figure/FigureBlockView.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

VideoBlockView::VideoBlockView(QString src, std::optional<QString> poster, std::optional<QString> caption, std::optional<QString> alt,
                               QWidget* parent)
    : QWidget(parent), src_(std::move(src)), poster_(std::move(poster)), caption_(std::move(caption)), alt_(std::move(alt))
{
    setObjectName(QStringLiteral("video"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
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
        figure_ = new FigureBlockView(*poster_, caption_, alt_, this);
        column_->addWidget(figure_);
    } else {
        placard_ = new VornDocChromeEmptyState(QStringLiteral("play.rectangle"), placardLabel(caption_), src_, this);
        column_->addWidget(placard_);
    }
    updateGeometry();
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
