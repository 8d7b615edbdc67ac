#pragma once
// How a screen reader meets the alternatives table: one table labelled with its summary, whose cells
// (header cells first, then each row's authored cells) are its children, each read as its display text.
// The cells are made only when a reader asks for them and go with the table or its next contents, so a
// large table costs nothing until it is read.
namespace VornDocKit {

// Installs the table's accessibility once; the table calls it from its constructor.
void installAlternativesAccessibility();

} // namespace VornDocKit
