/*
 * Keeps the settings of a workbook's sheets by label and builds the CSV export of one sheet. A
 * view export goes through the same projected() step that feeds the grid, so its rows and columns
 * follow the current sort, filter and hidden columns.
 */
#include "VornDocKit/Profiles/Workbook/VornSheet.h"

#include "VornDocKit/Profiles/Workbook/VornWorkbookStyle.h"

namespace VornDocKit {

std::optional<QString> VornSheet::sourceNote() const
{
    if (!totalRows) return std::nullopt;
    return VornWorkbookStyle::sourceNote(static_cast<int>(rows.size()), *totalRows);
}

SheetViewState VornWorkbookState::view(const QString& label) const { return sheets.value(label, SheetViewState::untouched()); }

void VornWorkbookState::set(const SheetViewState& state, const QString& label)
{
    // An entry equal to the defaults is removed, so a sheet changed and put back leaves the same
    // map as one never touched, and the two workbook states compare equal.
    if (state.isUntouched()) sheets.remove(label);
    else sheets.insert(label, state);
}

std::optional<int> VornWorkbookState::index(const QList<VornSheet>& list) const
{
    if (list.isEmpty()) return std::nullopt;
    // Matching by label keeps the selection on its sheet when the list is reordered. Of two sheets
    // with the same label the first is found.
    if (selectedSheet)
        for (qsizetype i = 0; i < list.size(); ++i)
            if (list[i].label == *selectedSheet) return static_cast<int>(i);
    return 0;
}

QString rawValue(SheetExport::Scope scope) { return scope == SheetExport::Scope::view ? QStringLiteral("view") : QStringLiteral("sheet"); }

std::optional<SheetExport::Scope> sheetExportScope(const QString& raw)
{
    if (raw == u"view") return SheetExport::Scope::view;
    if (raw == u"sheet") return SheetExport::Scope::sheet;
    return std::nullopt;
}

SheetExport makeSheetExport(const VornSheet& sheet, const SheetViewState& view, SheetExport::Scope scope, const QDateTime& date)
{
    const QCalendar gregorian(QCalendar::System::Gregorian);
    if (scope == SheetExport::Scope::sheet)
        return {SheetCSV::fileName(sheet.label, date, false, gregorian), SheetCSV::sheet(sheet.headers, sheet.rows), scope};
    const auto [headers, rows] = view.projected(sheet.headers, sheet.rows, sheet.sortable);
    // Trimmed as the filter itself trims, so a filter of blanks alone does not count as one in the
    // file name.
    const bool filtered = !SheetText::trimmedLines(view.filter).isEmpty();
    return {SheetCSV::fileName(sheet.label, date, filtered, gregorian), SheetCSV::sheet(headers, rows), scope};
}

}  // namespace VornDocKit
