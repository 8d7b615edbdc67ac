/*
 * Wraps a text layout into stacked lines and leaves it ready to draw, with line feeds converted
 * separately by the caller beforehand.
 */
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"

#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace VornDocKit {

QString withLineSeparators(QString text)
{
    // One character replaces one, so positions in the text stay the same.
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

double layOutWrapped(QTextLayout& layout, double width)
{
    // Starts from the layout's own option so its other settings survive.
    QTextOption option = layout.textOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace VornDocKit
