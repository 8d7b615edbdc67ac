#pragma once
// The `::auth` block as a document draws it: the parsed provider word, session, roles and default role
// handed to the card unchanged.
#include "VornDocKit/Blocks/Auth/VornAuthConfig.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class AuthBlockView : public QWidget {
    Q_OBJECT
public:
    explicit AuthBlockView(VornAuthConfig::Props props, QWidget* parent = nullptr);

    static VornAuthConfig::Props component(const VorndocRender::block::Auth& payload);

    void setInputs(VornAuthConfig::Props props) { card_->setProps(std::move(props)); }
    VornAuthConfig* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornAuthConfig* card_;
};

} // namespace VornDocKit
