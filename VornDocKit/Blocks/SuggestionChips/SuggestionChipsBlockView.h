#pragma once
// The `::suggestion-chips` block as a document draws it: the bound stream, the cap and the dismissible
// flag handed to the placard; nothing reaches the host.
#include "VornDocKit/Blocks/SuggestionChips/VornSuggestionChips.h"

#include <cstdint>

namespace VornDocKit {

class BlockRegistry;

class SuggestionChipsBlockView : public QWidget {
    Q_OBJECT
public:
    SuggestionChipsBlockView(std::optional<QString> source, std::optional<std::uint32_t> max, bool dismissible, QWidget* parent = nullptr);

    void setInputs(std::optional<QString> source, std::optional<std::uint32_t> max, bool dismissible);
    VornSuggestionChips* chips() const { return chips_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornSuggestionChips* chips_;
};

} // namespace VornDocKit
