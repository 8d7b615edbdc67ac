#pragma once
// The `::video` block as a document draws it: a still, never played. A poster shows as the kit's figure
// (the view a `::figure` block shows) with the block's caption and alternative text; without one the
// placard stands in with a play mark, the caption (or "Video") and the source. The playback flags and the
// aspect change nothing drawn. The block places its one body itself, at the top, as tall as the body asks
// at its width: no layout and no figure block around the figure.
#include "VorndocRender/generated/NativeRecords.h"

#include <QWidget>

namespace VornDocKit {

class BlockRegistry;
class VornDocChromeEmptyState;
class VornFigure;

class VideoBlockView : public QWidget {
    Q_OBJECT
public:
    VideoBlockView(QString src, std::optional<QString> poster, std::optional<QString> caption, std::optional<QString> alt,
                   QWidget* parent = nullptr);
    void setInputs(const VorndocRender::block::Video& video);

    // Present and at least one character, blanks included.
    static bool showsPoster(const std::optional<QString>& poster) { return poster && !poster->isEmpty(); }
    static QString placardLabel(const std::optional<QString>& caption) { return caption.value_or(QStringLiteral("Video")); }

    VornFigure* figure() const { return figure_; }
    VornDocChromeEmptyState* placard() const { return placard_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static void registerIn(BlockRegistry& registry);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* body() const;

    QString src_;
    std::optional<QString> poster_;
    std::optional<QString> caption_;
    std::optional<QString> alt_;
    VornFigure* figure_ = nullptr;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
