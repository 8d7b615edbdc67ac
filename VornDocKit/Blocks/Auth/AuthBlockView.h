#pragma once
// The `::auth` block as a document draws it: the parsed provider word, session, roles and default role
// handed to the card unchanged.
#include "VornDocKit/Blocks/Auth/VornAuthConfig.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

// The card itself, with no holder around it: one widget and one layout fewer per block.
class AuthBlockView : public VornAuthConfig {
    Q_OBJECT
public:
    explicit AuthBlockView(Props props, QWidget* parent = nullptr) : VornAuthConfig(std::move(props), parent) {}

    static VornAuthConfig::Props component(const VorndocRender::block::Auth& payload);

    VornAuthConfig* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
