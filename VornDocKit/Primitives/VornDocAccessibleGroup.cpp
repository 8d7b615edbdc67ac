/*
 * Passes on the reading that fixes both role and child hiding.
 */
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"

namespace VornDocKit {

VornDocAccessibleGroup::VornDocAccessibleGroup(Reading reading, QWidget* parent) : QWidget(parent), reading_(reading)
{
    install();
}

} // namespace VornDocKit
