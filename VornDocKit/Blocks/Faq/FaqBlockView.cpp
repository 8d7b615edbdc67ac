/*
 * Fits the parsed faq block to the accordion widget. pairs() copies the questions and answers into
 * the widget's own item type, both when a view is made and when it is given a later parse.
 */
#include "VornDocKit/Blocks/Faq/FaqBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

FaqBlockView::FaqBlockView(const block::Faq& faq, QWidget* parent) : VornFaq({pairs(faq)}, parent) {}

QList<VornFaqItem> FaqBlockView::pairs(const block::Faq& faq)
{
    QList<VornFaqItem> items;
    items.reserve(static_cast<qsizetype>(faq.items.size()));
    for (const VorndocRender::NativeFaqItem& item : faq.items) items.append({item.question, item.answer});
    return items;
}

void FaqBlockView::registerIn(BlockRegistry& registry)
{
    // Both functions dereference get_if without a test, so they rely on being run only for the
    // case they are registered under; the update also relies on its view being one the first
    // function made.
    registry.add(block::Faq::kCase,
                 {[](const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new FaqBlockView(*parsed.get_if<block::Faq>(), parent);
                  },
                  [](QWidget* view, const VorndocRender::NativeBlock& parsed, const VornDocEnvironment&) {
                      static_cast<FaqBlockView*>(view)->setInputs(*parsed.get_if<block::Faq>());
                  }});
}

} // namespace VornDocKit
