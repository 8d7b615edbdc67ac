#pragma once
// The `::video` block as a document draws it: a still, never played. A poster shows as the kit's figure
// with the block's caption and alternative text; without one the placard stands in with a play mark, the
// caption (or "Video") and the source. The playback flags and the aspect change nothing drawn.
#include "VorndocRender/generated/NativeRecords.h"

#include <QWidget>

class QVBoxLayout;

namespace VornDocKit {

class BlockRegistry;
class FigureBlockView;
class VornDocChromeEmptyState;

class VideoBlockView : public QWidget {
    Q_OBJECT
public:
    VideoBlockView(QString src, std::optional<QString> poster, std::optional<QString> caption, std::optional<QString> alt,
                   QWidget* parent = nullptr);
    void setInputs(const VorndocRender::block::Video& video);

    // Present and at least one character, blanks included.
    static bool showsPoster(const std::optional<QString>& poster) { return poster && !poster->isEmpty(); }
    static QString placardLabel(const std::optional<QString>& caption) { return caption.value_or(QStringLiteral("Video")); }

    FigureBlockView* figure() const { return figure_; }
    VornDocChromeEmptyState* placard() const { return placard_; }

    static void registerIn(BlockRegistry& registry);

private:
    void rebuild();

    QString src_;
    std::optional<QString> poster_;
    std::optional<QString> caption_;
    std::optional<QString> alt_;
    QVBoxLayout* column_;
    FigureBlockView* figure_ = nullptr;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
