/*
 * Derives a row's look from its place alone: of three rows, index 2 gets number 3, no connector
 * and no bottom padding.
 */
#include "VornDocKit/Blocks/Steps/VornStepsStyle.h"

namespace VornDocKit {

VornStepsStyle VornStepsStyle::resolve(int index, int count, bool hasTime)
{
    const bool connector = index < count - 1;
    return {index + 1, connector, hasTime, connector ? VornStepsMetrics::stepBottomPadding : 0};
}

} // namespace VornDocKit
