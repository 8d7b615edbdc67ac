#pragma once
// The `::features` block as a document draws it: the parsed item lines mapped onto the grid's own cards
// and the `cols` counts taken over unchanged.
#include "VornDocKit/Blocks/Features/VornFeatures.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <vector>

namespace VornDocKit {

class BlockRegistry;

class FeaturesBlockView : public VornFeatures {
    Q_OBJECT
public:
    explicit FeaturesBlockView(const VorndocRender::block::Features& features, QWidget* parent = nullptr);

    static QList<VornFeatureCard> cards(const std::vector<VorndocRender::NativeFeatureCard>& cards);
    static std::optional<VornPerClassColumns> columns(const std::optional<VorndocRender::NativePerClassU32>& cols);
    static Props propsOf(const VorndocRender::block::Features& features);

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
