#pragma once
// The `::faq` block as a document draws it: the accordion of its question-and-answer pairs, in order,
// nothing trimmed, dropped or merged. A re-parse keeps the rows the reader opened.
#include "VornDocKit/Blocks/Faq/VornFaq.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

class BlockRegistry;

class FaqBlockView : public VornFaq {
    Q_OBJECT
public:
    explicit FaqBlockView(const VorndocRender::block::Faq& faq, QWidget* parent = nullptr);

    static QList<VornFaqItem> pairs(const VorndocRender::block::Faq& faq);
    void setInputs(const VorndocRender::block::Faq& faq) { setProps({pairs(faq)}); }

    static void registerIn(BlockRegistry& registry);
};

} // namespace VornDocKit
