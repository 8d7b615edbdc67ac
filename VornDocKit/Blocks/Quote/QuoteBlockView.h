#pragma once
// The `::quote` block as a document draws it: the quoted words and the attribution handed to the pull
// quote unchanged.
#include "VornDocKit/Blocks/Quote/VornQuote.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class QuoteBlockView : public VornQuote {
    Q_OBJECT
public:
    explicit QuoteBlockView(const VorndocRender::block::Quote& quote, QWidget* parent = nullptr) : VornQuote(propsOf(quote), parent) {}
    static Props propsOf(const VorndocRender::block::Quote& quote) { return {quote.content, quote.attribution}; }
    void setInputs(const VorndocRender::block::Quote& quote) { setProps(propsOf(quote)); }
    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
