/*
 * Wraps the suggestion chips in a plain widget and registers how to build and refresh it from a
 * parsed block. The chips are made once, and setInputs() gives them new props in place.
 */
#include "VornDocKit/Blocks/SuggestionChips/SuggestionChipsBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

// The binding's unsigned cap, widened so that every value it holds stays itself.
std::optional<qint64> widenedCap(std::optional<std::uint32_t> max)
{
    if (!max) return std::nullopt;
    // 4294967295 stays that number here, where a 32-bit signed integer could not hold it.
    return qint64(*max);
}

} // namespace

SuggestionChipsBlockView::SuggestionChipsBlockView(std::optional<QString> source, std::optional<std::uint32_t> max, bool dismissible,
                                                   QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    chips_ = new VornSuggestionChips({std::move(source), widenedCap(max), dismissible}, this);
    layout->addWidget(chips_);
    // Maximum makes the height hint a ceiling, so spare height in the parent's layout does not
    // stretch the chips.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void SuggestionChipsBlockView::setInputs(std::optional<QString> source, std::optional<std::uint32_t> max, bool dismissible)
{
    chips_->setProps({std::move(source), widenedCap(max), dismissible});
}

void SuggestionChipsBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::suggestionChips,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      // Used without a null check, which relies on the registry passing only
                      // blocks of the case named above.
                      const auto* chips = parsed.get_if<block::SuggestionChips>();
                      return new SuggestionChipsBlockView(chips->source, chips->max, chips->dismissible, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      const auto* chips = parsed.get_if<block::SuggestionChips>();
                      // Valid only for a view made by the builder above, the two being registered
                      // as a pair.
                      static_cast<SuggestionChipsBlockView*>(view)->setInputs(chips->source, chips->max, chips->dismissible);
                  }});
}

} // namespace VornDocKit
