#pragma once
// The `::infocard` block as a document draws it: the parsed texts and image source handed on unchanged,
// the facts converted one for one and the state word read as a state.
#include "VornDocKit/Blocks/InfoCard/VornInfoCard.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class InfoCardBlockView : public QWidget {
    Q_OBJECT
public:
    explicit InfoCardBlockView(VornInfoCard::Props props, QWidget* parent = nullptr);

    static QList<VornInfoFact> facts(const std::vector<VorndocRender::NativeInfoFact>& facts);
    static VornInfoCard::Props props(const VorndocRender::block::InfoCard& parsed);
    void setInputs(VornInfoCard::Props props) { card_->setProps(std::move(props)); }
    VornInfoCard* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornInfoCard* card_;
};

} // namespace VornDocKit
