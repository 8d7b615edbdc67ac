#pragma once
// A document's blocks as a plain vertical stack that does not scroll, for a view that scrolls by itself
// (the assistant's streamed answers). Children are kept by position, so an answer growing at its end
// leaves the earlier blocks and their view state alone.
#include "VornDocKit/Renderer/BlockChildList.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace VornDocKit {

class VornDocInlineRenderer : public QWidget {
public:
    // Takes a code block's language, file path and content and returns a view in its place.
    using CodeBlockBuilder = std::function<QWidget*(const std::optional<QString>& language,
                                                    const std::optional<QString>& filePath, const QString& content,
                                                    QWidget* parent)>;

    explicit VornDocInlineRenderer(QWidget* parent = nullptr, CodeBlockBuilder codeBlock = {},
                                   const BlockRegistry& registry = BlockRegistry::shared());

    // `theme`, when present, replaces the surroundings' theme for every block drawn here.
    void show(const std::vector<VorndocRender::NativeBlock>& blocks, std::optional<VornTheme> theme = std::nullopt);

    int blockCount() const { return children_.count(); }
    QWidget* blockView(int index) const { return children_.widgetAt(index); }

    static constexpr int spacing = 16;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    void sync();

    std::unique_ptr<BlockRegistry> withCodeBlock_;
    QVBoxLayout* layout_;
    BlockChildList children_;
    std::vector<VorndocRender::NativeBlock> blocks_;
    std::optional<VornTheme> theme_;
    bool syncing_ = false;
};

} // namespace VornDocKit
