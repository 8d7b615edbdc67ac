/*
 * Turns a parsed gallery block into the props of one child VornGallery. The registry receives two
 * functions: the first builds the view, the second feeds a later block into that same view, and
 * both run the same conversions.
 */
#include "VornDocKit/Blocks/Gallery/GalleryBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>


namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

GalleryBlockView::GalleryBlockView(const std::vector<VorndocRender::NativeGalleryItem>& items,
                                   const VorndocRender::NativePerClassU32& columns, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    gallery_ = new VornGallery({GalleryBlockView::items(items), GalleryBlockView::columns(columns), std::nullopt, {}}, this);
    layout->addWidget(gallery_);
}

void GalleryBlockView::setInputs(const std::vector<VorndocRender::NativeGalleryItem>& items,
                                 const VorndocRender::NativePerClassU32& columns)
{
    // The empty filter passed here does not reset anything: VornGallery::setProps leaves its
    // filter alone, so the reader's chip survives an update.
    gallery_->setProps({GalleryBlockView::items(items), GalleryBlockView::columns(columns), std::nullopt, {}});
}

QList<VornGalleryItem> GalleryBlockView::items(const std::vector<VorndocRender::NativeGalleryItem>& items)
{
    QList<VornGalleryItem> converted;
    converted.reserve(static_cast<qsizetype>(items.size()));
    // One item comes out for each that goes in, in the same order, so an index in the gallery is
    // also an index in the parsed block.
    for (const auto& item : items) converted << VornGalleryItem{item.src, item.caption, item.alt, item.category};
    return converted;
}

VornPerClassColumns GalleryBlockView::columns(const VorndocRender::NativePerClassU32& columns)
{
    return *VornPerClassColumns::from(columns);
}

void GalleryBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::gallery,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      // Registration under the gallery case is what lets this expect a
                      // block::Gallery.
                      const auto* gallery = parsed.get_if<block::Gallery>();
                      return new GalleryBlockView(gallery->items, gallery->columns, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* gallery = parsed.get_if<block::Gallery>();
                      // The cast relies on the view being one that the function above created.
                      static_cast<GalleryBlockView*>(view)->setInputs(gallery->items, gallery->columns);
                  }});
}

} // namespace VornDocKit
