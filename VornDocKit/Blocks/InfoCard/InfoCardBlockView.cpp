/*
 * Adapts a parsed info card block to the card widget. registerIn hands the registry two callbacks,
 * one that builds a view and one that feeds new inputs to a view built earlier; both convert
 * through props, so a first build and an update read the record the same way. The view adds only a
 * layout without margins around its one card.
 */
#include "VornDocKit/Blocks/InfoCard/InfoCardBlockView.h"

#include "VornDocKit/Renderer/BlockDispatcher.h"

#include <QVBoxLayout>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

InfoCardBlockView::InfoCardBlockView(VornInfoCard::Props props, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    card_ = new VornInfoCard(std::move(props), this);
    layout->addWidget(card_);
}

QList<VornInfoFact> InfoCardBlockView::facts(const std::vector<VorndocRender::NativeInfoFact>& facts)
{
    QList<VornInfoFact> mapped;
    mapped.reserve(static_cast<qsizetype>(facts.size()));
    for (const auto& fact : facts) mapped.append({fact.label, fact.value});
    return mapped;
}

VornInfoCard::Props InfoCardBlockView::props(const block::InfoCard& parsed)
{
    // Filled by position, so the order must follow the members of Props; the first four are all
    // strings, and a swap among them would go unnoticed.
    return {parsed.intent, parsed.title, parsed.subtitle, parsed.summary, parsed.image, facts(parsed.facts),
            QStringList(parsed.steps.begin(), parsed.steps.end()), VornInfoCardStyle::stateFromToken(parsed.state)};
}

void InfoCardBlockView::registerIn(BlockRegistry& registry)
{
    registry.add(NativeBlock::Case::infoCard,
                 {[](const NativeBlock& parsed, const VornDocEnvironment&, QWidget* parent) -> QWidget* {
                      return new InfoCardBlockView(props(*parsed.get_if<block::InfoCard>()), parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment&) {
                      // The cast relies on the view having come from the callback above, and the
                      // dereference on the block being an info card.
                      static_cast<InfoCardBlockView*>(view)->setInputs(props(*parsed.get_if<block::InfoCard>()));
                  }});
}

} // namespace VornDocKit
