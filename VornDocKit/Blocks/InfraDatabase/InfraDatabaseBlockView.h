#pragma once
// The `::database` block as a document draws it: the parsed name, shared-auth flag, volume and body
// lines handed to the card unchanged.
#include "VornDocKit/Blocks/InfraDatabase/VornInfraDatabase.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class InfraDatabaseBlockView : public VornInfraDatabase {
    Q_OBJECT
public:
    explicit InfraDatabaseBlockView(VornInfraDatabase::Props props, QWidget* parent = nullptr);

    static VornDocLedgerProperty property(const VorndocRender::NativeStyleProperty& property);
    static QList<VornDocLedgerProperty> properties(const std::vector<VorndocRender::NativeStyleProperty>& properties);
    static VornInfraDatabase::Props props(const VorndocRender::block::InfraDatabase& payload);

    void setInputs(VornInfraDatabase::Props props) { setProps(std::move(props)); }
    // The block view is its card: one widget per block.
    VornInfraDatabase* card() { return this; }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
