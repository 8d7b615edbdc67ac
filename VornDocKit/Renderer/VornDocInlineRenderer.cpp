#include "VornDocKit/Renderer/VornDocInlineRenderer.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/Primitives/VornDocTopColumn.h"
#include "VornDocKit/Renderer/VornDocRowChunks.h"
#include "VornDocKit/Renderer/VornDocSlicedDeletion.h"

#include <QEvent>
#include <QPaintEvent>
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
      chunks_(std::make_unique<VornDocRowChunks>(layout_, 0)),
      children_(*chunks_, BlockChildList::Level::kept, withCodeBlock_ ? *withCodeBlock_ : registry),
      slices_(this, children_, *chunks_, blocks_)
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
    // The host places this renderer as tall as its blocks need, once its own layout pass comes.
    static_cast<VornDocTopColumn*>(layout_)->setOverflows(true);
    slices_.letUpdatesWait();
    slices_.followLazily(this);
}

VornDocInlineRenderer::~VornDocInlineRenderer()
{
    // A long answer holds tens of thousands of widgets: closing the chat held the window while all went.
    std::vector<std::vector<NativeBlock>> blocks;
    blocks.push_back(std::move(blocks_));
    blocks.push_back(children_.letGo());
    deleteChunksInSlices(*chunks_, 0, std::move(blocks));
}

void VornDocInlineRenderer::show(const std::vector<NativeBlock>& blocks, std::optional<VornTheme> theme)
{
    // Going: the blocks that still come for it are drawn nowhere.
    if (chunks_->isStopped()) return;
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
    slices_.sync(environment);
    syncing_ = false;
    slices_.drawLater();
}

QWidget* VornDocInlineRenderer::blockView(int index) const
{
    if (index < 0 || index >= blockCount()) return nullptr;
    // A screen's worth past it too: a reader walking the blocks one by one gets a layout pass a
    // screen, not one a block.
    if (index >= children_.count())
        const_cast<VornDocDrawingSlices&>(slices_).drawUpTo(static_cast<std::size_t>(index) + VornDocDrawingSlices::firstDrawn);
    return children_.widgetAt(index);
}

void VornDocInlineRenderer::paintEvent(QPaintEvent* event)
{
    // Painted before the rows in it: the chunks about to be painted catch up with the surroundings
    // first, so that no row is ever seen in the colours it had before.
    slices_.catchUp(event->region());
}

QSize VornDocInlineRenderer::sizeHint() const { return static_cast<const VornDocTopColumn*>(layout_)->hostSizeHint(*this); }

bool VornDocInlineRenderer::event(QEvent* event)
{
    // A value changed above: hand the kept blocks their new copy.
    if (event->type() == Platform::ViewKit::Environment::changeEventType() && !syncing_) sync();
    return QWidget::event(event);
}

} // namespace VornDocKit
