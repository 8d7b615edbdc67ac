#pragma once
// The workbook's plain values: a sheet (a labelled table of text), the host-held view state of a whole
// workbook (the sheet on show, each sheet's settings, the About drawer, wrapping) with the object that
// carries it between host and view, and the CSV export handed to the host.
#include "VornDocKit/Profiles/Workbook/SheetViewState.h"

#include <QHash>
#include <QObject>

#include <optional>

namespace VornDocKit {

struct VornSheet {
    QString label;
    QStringList headers;
    SheetRows rows;
    bool sortable = true;
    std::optional<int> totalRows;
    friend bool operator==(const VornSheet&, const VornSheet&) = default;

    const QString& id() const { return label; }
    // "200 of 12,400 rows — the rest live on the server" while rows are missing.
    std::optional<QString> sourceNote() const;
};

struct VornWorkbookState {
    std::optional<QString> selectedSheet;
    QHash<QString, SheetViewState> sheets;
    bool aboutOpen = false;
    bool wrap = false;
    friend bool operator==(const VornWorkbookState&, const VornWorkbookState&) = default;

    // The settings stored for a sheet, else the untouched ones.
    SheetViewState view(const QString& label) const;
    // Stores the settings, or drops the sheet's entry when they are untouched again.
    void set(const SheetViewState& state, const QString& label);
    // The selected sheet's position: the first sheet when none (or a stale one) is selected; none
    // without sheets.
    std::optional<int> index(const QList<VornSheet>& sheets) const;
};

// The host's side of the two-way binding: the view reads the value and writes every change back;
// `changed` tells both sides.
class VornWorkbookStateBinding final : public QObject {
    Q_OBJECT
public:
    explicit VornWorkbookStateBinding(VornWorkbookState value = {}, QObject* parent = nullptr)
        : QObject(parent), value_(std::move(value)) {}
    const VornWorkbookState& value() const { return value_; }
    void setValue(const VornWorkbookState& value)
    {
        if (value == value_) return;
        value_ = value;
        emit changed();
    }

signals:
    void changed();

private:
    VornWorkbookState value_;
};

struct SheetExport {
    enum class Scope { view, sheet };
    QString suggestedName;
    QString text;
    Scope scope = Scope::view;
    friend bool operator==(const SheetExport&, const SheetExport&) = default;
};
QString rawValue(SheetExport::Scope scope);
std::optional<SheetExport::Scope> sheetExportScope(const QString& rawValue);

// Builds an export of a sheet: the whole sheet as loaded, or the view as shown (visible columns,
// sorted, filtered), named for the sheet, the day of `date` and whether a filter applies.
SheetExport makeSheetExport(const VornSheet& sheet, const SheetViewState& view, SheetExport::Scope scope, const QDateTime& date);

}  // namespace VornDocKit
