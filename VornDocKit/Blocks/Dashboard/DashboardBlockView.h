#pragma once
// The `::dashboard` block as a document draws it: the parsed source and refresh handed to the card
// unchanged.
#include "VornDocKit/Blocks/Dashboard/VornDashboard.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class DashboardBlockView : public QWidget {
    Q_OBJECT
public:
    explicit DashboardBlockView(VornDashboard::Props props, QWidget* parent = nullptr);

    static VornDashboard::Props props(const VorndocRender::block::Dashboard& payload) { return {payload.source, payload.refresh}; }

    void setInputs(VornDashboard::Props props) { card_->setProps(std::move(props)); }
    VornDashboard* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornDashboard* card_;
};

} // namespace VornDocKit
