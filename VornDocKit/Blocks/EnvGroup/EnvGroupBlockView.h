#pragma once
// The `::env` block as a document draws it: the parsed tier and variables handed to the card unchanged.
#include "VornDocKit/Blocks/EnvGroup/VornEnvGroup.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class EnvGroupBlockView : public QWidget {
    Q_OBJECT
public:
    explicit EnvGroupBlockView(VornEnvGroup::Props props, QWidget* parent = nullptr);

    static VornEnvGroupEntry entry(const VorndocRender::NativeEnvEntry& entry) { return {entry.name, entry.defaultValue}; }
    static QList<VornEnvGroupEntry> entries(const std::vector<VorndocRender::NativeEnvEntry>& entries);
    static VornEnvGroup::Props props(const VorndocRender::block::InfraEnv& payload);

    void setInputs(VornEnvGroup::Props props) { card_->setProps(std::move(props)); }
    VornEnvGroup* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornEnvGroup* card_;
};

} // namespace VornDocKit
