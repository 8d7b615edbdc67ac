#pragma once
// The `::build` block as a document draws it: the parsed base, runtime, edition and body lines handed to
// the card unchanged.
#include "VornDocKit/Blocks/Build/VornBuildConfig.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class BuildBlockView : public VornBuildConfig {
    Q_OBJECT
public:
    explicit BuildBlockView(VornBuildConfig::Props props, QWidget* parent = nullptr);

    static VornDocLedgerProperty property(const VorndocRender::NativeStyleProperty& property);
    static QList<VornDocLedgerProperty> properties(const std::vector<VorndocRender::NativeStyleProperty>& properties);
    static VornBuildConfig::Props props(const VorndocRender::block::Build& payload);

    void setInputs(VornBuildConfig::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornBuildConfig* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
