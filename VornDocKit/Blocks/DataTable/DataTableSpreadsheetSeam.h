#pragma once
// How a host takes a whole table: it sets the spreadsheet callback for a subtree, and every data table
// below turns its preview footer into a button that hands over a VornDocSpreadsheetRequest (every body
// row in source order, the headers, the total and the caption). The kit itself never sets it.
#include "VornDocKit/Renderer/HostValues.h"

class QWidget;

namespace VornDocKit {

using VornDocOpenAsSpreadsheet = HostCallback<const VornDocSpreadsheetRequest&>;

// Sets the callback for `widget` and everything below it; an empty one clears it.
void vornDocOpenAsSpreadsheet(QWidget* widget, VornDocOpenAsSpreadsheet callback);

} // namespace VornDocKit
