#pragma once
// The grid reads to assistive technologies as one table, "Sheet grid", with the geometry's row and
// column counts; its cells are drawn, not exposed one by one.
namespace VornDocKit {
// Installs the accessibility factory for the grid once per process.
void installSheetGridAccessibility();
}  // namespace VornDocKit
