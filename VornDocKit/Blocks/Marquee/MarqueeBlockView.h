#pragma once
// The `::marquee` block as a document draws it: the body lines handed to the band unchanged.
#include "VornDocKit/Blocks/Marquee/VornMarquee.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class MarqueeBlockView : public VornMarquee {
    Q_OBJECT
public:
    explicit MarqueeBlockView(const VorndocRender::block::Marquee& marquee, QWidget* parent = nullptr) : VornMarquee(propsOf(marquee), parent) {}
    static QStringList items(const std::vector<QString>& items) { return QStringList(items.begin(), items.end()); }
    static Props propsOf(const VorndocRender::block::Marquee& marquee) { return {items(marquee.items)}; }
    void setInputs(const VorndocRender::block::Marquee& marquee) { setProps(propsOf(marquee)); }
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
