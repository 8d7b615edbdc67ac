#pragma once
// The `::turn` block as a document draws it: the five authored values handed to the turn card as they
// are; the card trims and reads them.
#include "VornDocKit/Blocks/Turn/VornTurn.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class TurnBlockView : public QWidget {
    Q_OBJECT
public:
    explicit TurnBlockView(const VorndocRender::block::Turn& turn, QWidget* parent = nullptr);

    void setTurn(const VorndocRender::block::Turn& turn);
    VornTurn* turn() const { return turn_; }

    static VornTurn::Props propsFor(const VorndocRender::block::Turn& turn);
    static VornTurnStyle::Role role(const QString& word) { return VornTurnStyle::roleFrom(word); }
    static void registerIn(BlockRegistry& registry);

private:
    VornTurn* turn_;
};

} // namespace VornDocKit
