#pragma once
// The `::env` block as a document draws it: the parsed tier and variables handed to the card unchanged.
#include "VornDocKit/Blocks/EnvGroup/VornEnvGroup.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class EnvGroupBlockView : public VornEnvGroup {
    Q_OBJECT
public:
    explicit EnvGroupBlockView(VornEnvGroup::Props props, QWidget* parent = nullptr);

    static VornEnvGroupEntry entry(const VorndocRender::NativeEnvEntry& entry) { return {entry.name, entry.defaultValue}; }
    static QList<VornEnvGroupEntry> entries(const std::vector<VorndocRender::NativeEnvEntry>& entries);
    static VornEnvGroup::Props props(const VorndocRender::block::InfraEnv& payload);

    void setInputs(VornEnvGroup::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornEnvGroup* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
