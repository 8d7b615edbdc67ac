#include "VornDocKit/Blocks/Badge/BadgeBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QHBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

BadgeBlockView::BadgeBlockView(QString value, std::optional<QString> color, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    badge_ = new VornBadge({std::move(value), std::move(color)}, this);
    layout->addWidget(badge_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void BadgeBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::badge,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      const auto* badge = parsed.get_if<block::Badge>();
                      return new BadgeBlockView(badge->value, badge->color, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* badge = parsed.get_if<block::Badge>();
                      static_cast<BadgeBlockView*>(view)->setInputs(badge->value, badge->color);
                  }});
}

} // namespace VornDocKit
