/*
 * Converts parsed crate records into the card's own types and registers that conversion for the
 * block.
 */
#include "VornDocKit/Blocks/Use/UseBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

VornCrateDep UseBlockView::crate(const VorndocRender::NativeCrateDep& crate)
{
    return {crate.name, crate.version, QStringList(crate.features.cbegin(), crate.features.cend())};
}

// Keeps the order and any duplicates; an empty vector gives an empty list.
QList<VornCrateDep> UseBlockView::crates(const std::vector<VorndocRender::NativeCrateDep>& crates)
{
    QList<VornCrateDep> mapped;
    mapped.reserve(qsizetype(crates.size()));
    for (const auto& c : crates) mapped << crate(c);
    return mapped;
}

void UseBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<VorndocRender::block::Use, UseBlockView>(registry, &UseBlockView::propsFrom);
}

} // namespace VornDocKit
