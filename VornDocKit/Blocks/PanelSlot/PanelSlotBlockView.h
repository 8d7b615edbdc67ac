#pragma once
// One cell of a panels shell as a document draws it: the slot's blocks in a plain column, one level deeper,
// with the gate's verdict published to them, named by its role and kind. Pinning and parking are a shell's
// hints and change nothing here.
#include "VornDocKit/Renderer/BlockChildList.h"

#include <QWidget>

#include <memory>

namespace VornDocKit {

class PanelSlotBlockView : public QWidget {
    Q_OBJECT
public:
    PanelSlotBlockView(const VorndocRender::block::PanelSlot& slot, const VornDocEnvironment& environment,
                       const BlockRegistry& registry = BlockRegistry::shared(), QWidget* parent = nullptr);

    void setInputs(const VorndocRender::block::PanelSlot& slot, const VornDocEnvironment& environment);
    // "vorndoc.panel-slot.<role>.<kind>", as delivered.
    static QString identifier(const QString& role, const QString& kind);
    QWidget* column() const { return column_; }
    const VornDocGateDecision& decision() const { return decision_; }

    static void registerIn(BlockRegistry& registry);

private:
    QWidget* column_;
    std::unique_ptr<BlockChildList> list_;
    VornDocGateDecision decision_;
};

} // namespace VornDocKit
