#pragma once
// The `::logo-cloud` block as a document draws it: the title and every logo line handed to the strip in
// authored order, none dropped here.
#include "VornDocKit/Blocks/LogoCloud/VornLogoCloud.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class LogoCloudBlockView : public VornLogoCloud {
    Q_OBJECT
public:
    explicit LogoCloudBlockView(const VorndocRender::block::LogoCloud& cloud, QWidget* parent = nullptr);
    static VornLogoItem item(const VorndocRender::NativeLogoItem& item) { return {item.src, item.name}; }
    static QList<VornLogoItem> items(const std::vector<VorndocRender::NativeLogoItem>& items);
    static Props propsOf(const VorndocRender::block::LogoCloud& cloud) { return {cloud.title, items(cloud.items)}; }
    void setInputs(const VorndocRender::block::LogoCloud& cloud) { setProps(propsOf(cloud)); }
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
