#pragma once
// Everything under a widget as its first frame will draw it. A widget put into the layout of a widget
// on show is shown a turn of the event loop later, and a layout asked to lay out again does so then
// too, so a screen built in one go would be drawn half built, its parts coming in over several
// frames. layOutNow shows them and lays them out at once, over and over while showing one brings more
// (a view that builds its rows for the width it is given), until the whole screen stands.

class QWidget;

namespace OxbaneStudio {

// Shows every widget under `root` that its layout would show later, and lays the whole out. A widget
// that a shown one deletes or replaces on its show is passed over; its replacements are shown in turn.
void layOutNow(QWidget* root);

} // namespace OxbaneStudio
