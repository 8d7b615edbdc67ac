#pragma once
// Text colours of the kit's stock-widget views. Qt widgets take their colours from a palette, which does
// not follow the application's forced scheme nor a document's environment by itself: a view calls
// followScheme once on its root, and the root then keeps the palette of the scheme its environment
// resolves, with every widget under it that was given an ink drawn in that ink's colour, now and after
// every change of the scheme or of the environment.
#include <QColor>

class QWidget;

namespace VornDocKit {

struct VornDocEnvironment;

// The platform's label levels, its red and orange, and the theme's two accent colours.
enum class Ink { primary, secondary, tertiary, red, orange, accent, onAccent };

QColor inkColor(Ink ink, const VornDocEnvironment& environment);

// Draws `widget`'s text (its palette's window text and text) in `ink`, from the next applyScheme on.
void setInk(QWidget* widget, Ink ink);

void followScheme(QWidget* root);
// Brings `root` and everything under it in line now (after building new children, say).
void applyScheme(QWidget* root);

} // namespace VornDocKit
