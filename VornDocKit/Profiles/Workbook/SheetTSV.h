#pragma once
// A rectangular selection copied as tab-separated text, for pasting into another spreadsheet. The grid
// holds only a window of the sheet's rows: selected rows outside it are counted, never invented. Cells
// are written as they stand (a reader pastes what they chose); only tabs, line breaks and double quotes
// are quoted.
#include "VornDocKit/Profiles/Workbook/SheetCSV.h"
#include "VornDocKit/Profiles/Workbook/SheetSelection.h"

namespace VornDocKit::SheetTSV {

struct Source {
    QStringList headers;
    SheetRows rows;
    int rowOffset = 0;
    friend bool operator==(const Source&, const Source&) = default;
};

struct Block {
    QString text;
    int rows = 0;
    int skipped = 0;
    friend bool operator==(const Block&, const Block&) = default;
};

QString cell(const QString& value);
Block block(const SheetRect& rect, const Source& source);
QString text(const SheetRect& rect, const Source& source);
// "Copied 3 rows", with the rows not loaded yet after a middle dot; "Nothing to copy." for neither.
QString sentence(const Block& block);

}  // namespace VornDocKit::SheetTSV
