#include "VornDocKit/Renderer/BlockChildList.h"

#include <QBoxLayout>
#include <QWidget>

namespace VornDocKit {

using VorndocRender::NativeBlock;

BlockChildList::BlockChildList(QBoxLayout* layout, Level level, int firstIndex, const BlockRegistry& registry)
    : layout_(layout), parent_(layout->parentWidget()), level_(level), firstIndex_(firstIndex), registry_(registry)
{
}

BlockChildList::BlockChildList(QWidget* parent, Level level, const BlockRegistry& registry)
    : layout_(nullptr), parent_(parent), level_(level), firstIndex_(0), registry_(registry)
{
}

QList<QWidget*> BlockChildList::widgets() const
{
    QList<QWidget*> views;
    views.reserve(qsizetype(children_.size()));
    for (const Child& child : children_) views << child.view;
    return views;
}

void BlockChildList::sync(const std::vector<NativeBlock>& blocks, const VornDocEnvironment& environment)
{
    VornDocEnvironment childEnvironment = environment;
    if (level_ == Level::raised) ++childEnvironment.dispatchLevel;
    const bool environmentChanged = !(childEnvironment == environment_);
    environment_ = childEnvironment;

    QWidget* parent = layout_ ? layout_->parentWidget() : parent_;
    const std::size_t common = std::min(blocks.size(), children_.size());
    for (std::size_t i = 0; i < common; ++i) {
        Child& child = children_[i];
        const NativeBlock& block = blocks[i];
        if (child.block.kind() == block.kind()) {
            const bool payloadChanged = !(child.block == block);
            if (!payloadChanged && !environmentChanged) continue;
            if (payloadChanged) child.block = block;
            if (registry_.update(child.view, child.block, environment_, environmentChanged)) continue;
        } else {
            child.block = block;
        }
        QWidget* replacement = registry_.create(child.block, environment_, parent);
        const int at = layout_ ? layout_->indexOf(child.view) : -1;
        delete child.view;
        if (layout_) layout_->insertWidget(at, replacement);
        child.view = replacement;
    }
    while (children_.size() > blocks.size()) {
        delete children_.back().view;
        children_.pop_back();
    }
    for (std::size_t i = children_.size(); i < blocks.size(); ++i) {
        QWidget* view = registry_.create(blocks[i], environment_, parent);
        if (layout_) layout_->insertWidget(firstIndex_ + static_cast<int>(i), view);
        children_.push_back(Child{blocks[i], view});
    }
}

} // namespace VornDocKit
