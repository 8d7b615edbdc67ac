#pragma once
// The `::ai-generated` block as a document draws it: the parsed model, date, review flag and passage
// handed to the provenance card unchanged.
#include "VornDocKit/Blocks/AiGenerated/VornAiGenerated.h"

namespace VornDocKit {

class BlockRegistry;

class AiGeneratedBlockView : public QWidget {
    Q_OBJECT
public:
    explicit AiGeneratedBlockView(VornAiGenerated::Props props, QWidget* parent = nullptr);

    void setInputs(VornAiGenerated::Props props) { card_->setProps(std::move(props)); }
    VornAiGenerated* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornAiGenerated* card_;
};

} // namespace VornDocKit
