#pragma once
// The preview rule of long tables: the first 20 body rows are laid out, and a footer counts every row
// and offers the whole table as a spreadsheet.
#include <QString>

#include <optional>

namespace VornDocKit {

struct DataTablePreview {
    qsizetype rowCount = 0;

    static constexpr qsizetype previewRows = 20;
    qsizetype visibleRows() const { return rowCount < 0 ? 0 : (rowCount < previewRows ? rowCount : previewRows); }
    // "24 rows · open as spreadsheet"; none for 20 rows or fewer.
    std::optional<QString> footerText() const;
};

} // namespace VornDocKit
