/*
 * Changes one field in a copy of the widget's environment and sets the copy back, so the other
 * values stay.
 */
#include "VornDocKit/Blocks/DataTable/DataTableSpreadsheetSeam.h"

#include "VornDocKit/VornDocEnvironment.h"

namespace VornDocKit {

void vornDocOpenAsSpreadsheet(QWidget* widget, VornDocOpenAsSpreadsheet callback)
{
    VornDocEnvironment environment = VornDocEnvironment::of(widget);
    environment.host.openAsSpreadsheet = std::move(callback);
    VornDocEnvironment::set(widget, environment);
}

} // namespace VornDocKit
