#pragma once
// The `::gallery` block as a document draws it: the parsed pictures and column counts handed to the
// gallery unchanged, with no initial filter and no `onOpen`, so a click always opens the lightbox.
#include "VornDocKit/Blocks/Gallery/VornGallery.h"

namespace VornDocKit {

class BlockRegistry;

class GalleryBlockView : public QWidget {
    Q_OBJECT
public:
    GalleryBlockView(const std::vector<VorndocRender::NativeGalleryItem>& items, const VorndocRender::NativePerClassU32& columns,
                     QWidget* parent = nullptr);

    void setInputs(const std::vector<VorndocRender::NativeGalleryItem>& items, const VorndocRender::NativePerClassU32& columns);
    VornGallery* gallery() const { return gallery_; }

    // Field for field, blank sources and all.
    static QList<VornGalleryItem> items(const std::vector<VorndocRender::NativeGalleryItem>& items);
    // Each count widened, unclamped: the style clamps.
    static VornPerClassColumns columns(const VorndocRender::NativePerClassU32& columns);

    static void registerIn(BlockRegistry& registry);

private:
    VornGallery* gallery_;
};

} // namespace VornDocKit
