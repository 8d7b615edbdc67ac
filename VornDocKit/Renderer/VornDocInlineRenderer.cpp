#include "VornDocKit/Renderer/VornDocInlineRenderer.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Primitives/VornDocTopColumn.h"

#include <QEvent>
#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;

namespace {

std::unique_ptr<BlockRegistry> codeBlockRegistry(const VornDocInlineRenderer::CodeBlockBuilder& builder,
                                                 const BlockRegistry& base)
{
    if (!builder) return nullptr;
    auto registry = std::make_unique<BlockRegistry>(&base);
    registry->add(NativeBlock::Case::code,
                  {[builder](const NativeBlock& block, const VornDocEnvironment&, QWidget* parent) {
                       const auto* code = block.get_if<VorndocRender::block::Code>();
                       return builder(code->language, code->filePath, code->content, parent);
                   },
                   {}});
    return registry;
}

} // namespace

VornDocInlineRenderer::VornDocInlineRenderer(QWidget* parent, CodeBlockBuilder codeBlock, const BlockRegistry& registry)
    : QWidget(parent),
      withCodeBlock_(codeBlockRegistry(codeBlock, registry)),
      layout_(new VornDocTopColumn(this)),
      children_(layout_, BlockChildList::Level::kept, 0, withCodeBlock_ ? *withCodeBlock_ : registry)
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
}

void VornDocInlineRenderer::show(const std::vector<NativeBlock>& blocks, std::optional<VornTheme> theme)
{
    blocks_ = blocks;
    theme_ = std::move(theme);
    sync();
}

void VornDocInlineRenderer::sync()
{
    // The blocks see the surroundings' environment (their depth too), with this renderer's theme.
    VornDocEnvironment environment = VornDocEnvironment::of(parentWidget());
    if (theme_) environment.vornTheme = *theme_;
    syncing_ = true;
    children_.sync(blocks_, environment);
    syncing_ = false;
}

QSize VornDocInlineRenderer::sizeHint() const { return static_cast<const VornDocTopColumn*>(layout_)->hostSizeHint(*this); }

bool VornDocInlineRenderer::event(QEvent* event)
{
    // A value changed above: hand the kept blocks their new copy.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() && !syncing_) sync();
    return QWidget::event(event);
}

} // namespace VornDocKit
