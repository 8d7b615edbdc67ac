#pragma once
// The block views the kit has: every built kind registers its view here, so a registry that took them
// draws those kinds and a placeholder for the others.
namespace VornDocKit {

class BlockRegistry;

void registerKitBlockViews(BlockRegistry& registry);
// Once per process, into the shared registry.
void registerKitBlockViews();

} // namespace VornDocKit
