#pragma once
// How a screen reader meets the comparison matrix: one table whose cells, the header row first, are its
// children, each reachable on its own; a cell of the picked column says so.
namespace VornDocKit {

void installComparisonAccessibility();

} // namespace VornDocKit
