#pragma once
// How a document's rows read on the accessibility bus. A reader walks what the window shows: only what
// stands on screen reads as showing, the rest stays in the tree (a reader scrolls to it, a walk by
// headings reaches it) without being shown. A megabyte's answer holds some 37,000 widgets, and with all
// of them reading as showing one walk of what the window shows took the bus a minute and a half.
namespace VornDocKit {

// Installs the reading of the chunks and their rows once; each chunk calls it as it is made.
void installRowChunkAccessibility();

} // namespace VornDocKit
