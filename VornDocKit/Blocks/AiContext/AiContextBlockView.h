#pragma once
// The `::ai-context` block as a document draws it: the parsed model, token count (widened to a signed
// count), loaded flag and note handed to the card.
#include "VornDocKit/Blocks/AiContext/VornAiContext.h"

#include <cstdint>

namespace VornDocKit {

class BlockRegistry;

class AiContextBlockView : public QWidget {
    Q_OBJECT
public:
    explicit AiContextBlockView(VornAiContext::Props props, QWidget* parent = nullptr);

    static std::optional<qint64> tokens(std::optional<std::uint32_t> tokens)
    {
        return tokens ? std::optional<qint64>(static_cast<qint64>(*tokens)) : std::nullopt;
    }
    void setInputs(VornAiContext::Props props) { card_->setProps(std::move(props)); }
    VornAiContext* card() const { return card_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornAiContext* card_;
};

} // namespace VornDocKit
