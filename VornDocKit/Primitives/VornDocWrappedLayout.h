#pragma once
// The one way the kit's painted texts wrap: lines of one width from the top leading corner, broken between
// words, and inside a word only where that word alone is wider than a line, so a long name or address
// never runs past its box.
#include <QString>

class QTextLayout;

namespace VornDocKit {

// The text with its line feeds as the line separators a QTextLayout breaks at.
QString withLineSeparators(QString text);

// Lays `layout` out in lines of `width` (at least 1) stacked from y = 0; returns the height they take.
double layOutWrapped(QTextLayout& layout, double width);

} // namespace VornDocKit
