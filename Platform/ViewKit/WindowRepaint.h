#pragma once
// Repaints asked of many widgets at once (a change of the colour scheme or of an environment value
// told to a whole subtree) for those that can show in their window now. A widget whose rectangle lies
// wholly outside its window, such as a row of a long document far from the viewport, has no pixels on
// screen: it is painted afresh when it scrolls in. Asking Qt to repaint it anyway puts it on the
// window's dirty list, and the next paint clips every widget of that list against its parents and its
// siblings above it, some 37,000 widgets for a megabyte's answer, in one turn.
class QWidget;

namespace Platform::ViewKit {

// `widget->update()` where the widget is shown and reaches into its window's area; nothing otherwise.
void repaintWhereShown(QWidget* widget);

}  // namespace Platform::ViewKit
