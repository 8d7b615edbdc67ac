/*
 * Adapts a parsed InfraEnv payload to the environment card and registers that pairing with the
 * block registry.
 */
#include "VornDocKit/Blocks/EnvGroup/EnvGroupBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

EnvGroupBlockView::EnvGroupBlockView(VornEnvGroup::Props props, QWidget* parent)
    : VornEnvGroup(std::move(props), parent)
{
}

// Keeps the authored order and the count. Blank names and defaults pass through, since nothing is
// filtered here.
QList<VornEnvGroupEntry> EnvGroupBlockView::entries(const std::vector<VorndocRender::NativeEnvEntry>& entries)
{
    QList<VornEnvGroupEntry> mapped;
    mapped.reserve(qsizetype(entries.size()));
    for (const auto& parsed : entries) mapped.append(entry(parsed));
    return mapped;
}

VornEnvGroup::Props EnvGroupBlockView::props(const block::InfraEnv& payload) { return {payload.tier, entries(payload.entries)}; }

void EnvGroupBlockView::registerIn(BlockRegistry& registry)
{
    // The static props function is the converter from payload to card.
    registerAdapter<block::InfraEnv, EnvGroupBlockView>(registry, &EnvGroupBlockView::props);
}

} // namespace VornDocKit
