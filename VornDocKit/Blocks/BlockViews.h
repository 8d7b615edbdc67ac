#pragma once
// The one table of the block views the kit draws: each kind's view registers itself here, one line per
// kind; the kinds not listed draw a placeholder card naming them.
namespace VornDocKit {

class BlockRegistry;

void registerBlockViews(BlockRegistry& registry);

} // namespace VornDocKit
