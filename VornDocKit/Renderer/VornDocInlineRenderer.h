#pragma once
// A document's blocks as a plain vertical stack that does not scroll, for a view that scrolls by itself
// (the assistant's streamed answers). Children are kept by position, so an answer growing at its end
// leaves the earlier blocks and their view state alone. The rows stand in chunks and a long answer is
// drawn a slice at a time, as in the page renderer: in one column of thousands of rows each new row laid
// out every row again, and the window stood still for a minute. A new scheme (or any change from above)
// reaches the rows a chunk at a time, those on screen before they are painted, the rest over the
// following turns, nearest the screen first: told to every row at once, it held the window some 400 ms
// for half a megabyte of blocks.
#include "VornDocKit/Renderer/BlockChildList.h"
#include "VornDocKit/Renderer/VornDocDrawingSlices.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace VornDocKit {

class VornDocRowChunks;

class VornDocInlineRenderer : public QWidget {
public:
    // Takes a code block's language, file path and content and returns a view in its place.
    using CodeBlockBuilder = std::function<QWidget*(const std::optional<QString>& language,
                                                    const std::optional<QString>& filePath, const QString& content,
                                                    QWidget* parent)>;

    explicit VornDocInlineRenderer(QWidget* parent = nullptr, CodeBlockBuilder codeBlock = {},
                                   const BlockRegistry& registry = BlockRegistry::shared());
    ~VornDocInlineRenderer() override;

    // `theme`, when present, replaces the surroundings' theme for every block drawn here.
    void show(const std::vector<VorndocRender::NativeBlock>& blocks, std::optional<VornTheme> theme = std::nullopt);

    int blockCount() const { return static_cast<int>(blocks_.size()); }
    // How many blocks, from the top, are drawn so far.
    int drawnCount() const { return children_.count(); }
    // The view of block `index`, null past the end; one not drawn yet is drawn when asked for, with
    // those before it and a screen's worth after. The views stand in chunks of rows inside the renderer.
    QWidget* blockView(int index) const;

    static constexpr int spacing = 16;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();

    std::unique_ptr<BlockRegistry> withCodeBlock_;
    QVBoxLayout* layout_;
    std::unique_ptr<VornDocRowChunks> chunks_;
    BlockChildList children_;
    std::vector<VorndocRender::NativeBlock> blocks_;
    std::optional<VornTheme> theme_;
    bool syncing_ = false;
    VornDocDrawingSlices slices_;
};

} // namespace VornDocKit
