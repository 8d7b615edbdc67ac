/*
 * Turns a parsed smoke block into the card's props and files that conversion with the block
 * registry. The script and the checks pass through unchanged and in order; blank entries are left
 * for VornSmokeChecksStyle::resolve to handle.
 */
#include "VornDocKit/Blocks/SmokeChecks/SmokeChecksBlockView.h"

#include "VornDocKit/Blocks/KitAdapter.h"

namespace VornDocKit {

namespace block = VorndocRender::block;

VornSmokeCheck SmokeChecksBlockView::check(const VorndocRender::NativeSmokeCheck& check) { return {check.method, check.path, check.expected}; }

QList<VornSmokeCheck> SmokeChecksBlockView::checks(const std::vector<VorndocRender::NativeSmokeCheck>& checks)
{
    QList<VornSmokeCheck> mapped;
    // One row comes out per check, so the final size is known up front.
    mapped.reserve(qsizetype(checks.size()));
    for (const auto& c : checks) mapped << check(c);
    return mapped;
}

SmokeChecksBlockView::Props SmokeChecksBlockView::propsFrom(const block::Smoke& payload) { return {payload.script, checks(payload.checks)}; }

void SmokeChecksBlockView::registerIn(BlockRegistry& registry)
{
    registerPropsAdapter<block::Smoke, SmokeChecksBlockView>(registry, &SmokeChecksBlockView::propsFrom);
}

} // namespace VornDocKit
