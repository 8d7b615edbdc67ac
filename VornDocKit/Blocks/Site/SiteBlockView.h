#pragma once
// The `::site` block as a document draws it: the parsed values handed to the view unchanged and the
// configuration card never asked for, so a document shows the tagline at most.
#include "VornDocKit/Blocks/Site/VornSiteConfig.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class SiteBlockView : public VornSiteConfig {
    Q_OBJECT
public:
    explicit SiteBlockView(Props props, QWidget* parent = nullptr) : VornSiteConfig(std::move(props), parent) {}

    static Props propsFrom(const VorndocRender::block::Site& payload);
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
