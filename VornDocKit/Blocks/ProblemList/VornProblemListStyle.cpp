/*
 * Resolves an optional stream name into the words the placard shows and the sentence a screen
 * reader speaks.
 */
#include "VornDocKit/Blocks/ProblemList/VornProblemListStyle.h"

#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"

namespace VornDocKit {

VornProblemListStyle VornProblemListStyle::resolve(const std::optional<QString>& source)
{
    VornProblemListStyle style;
    style.sourceLine = VornDocChromeEmptyState::sourceDetail(source);
    style.isBound = style.sourceLine.has_value();
    style.detail = style.sourceLine ? *style.sourceLine : emptySentence();
    style.label = heading();
    // Detail is set on both paths above; unbound, this reads "Problems. No problems reported".
    style.accessibilityLabel = heading() + QStringLiteral(". ") + *style.detail;
    return style;
}

} // namespace VornDocKit
