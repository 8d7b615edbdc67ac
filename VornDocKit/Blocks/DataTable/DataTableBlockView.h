#pragma once
// The `::data` block, and every Markdown pipe table, as a document draws it: the payload handed to the
// table unchanged, and the footer's action chosen here: the adapter's own callback, else the host's
// spreadsheet callback from the environment with the whole table, else none (plain words).
#include "VornDocKit/Blocks/DataTable/DataTableSpreadsheetSeam.h"
#include "VornDocKit/Blocks/DataTable/VornDataTable.h"

#include <QWidget>

namespace VornDocKit {

class BlockRegistry;

class DataTableBlockView : public QWidget {
    Q_OBJECT
public:
    DataTableBlockView(std::vector<QString> headers, std::vector<std::vector<QString>> rows, bool sortable,
                       std::optional<QString> caption, std::vector<QString> total,
                       std::function<void()> onOpenAsSpreadsheet = {}, QWidget* parent = nullptr);

    static VornDocSpreadsheetRequest spreadsheetRequest(const std::vector<QString>& headers,
                                                        const std::vector<std::vector<QString>>& rows,
                                                        const std::vector<QString>& total,
                                                        const std::optional<QString>& caption);

    void setInputs(std::vector<QString> headers, std::vector<std::vector<QString>> rows, bool sortable,
                   std::optional<QString> caption, std::vector<QString> total);
    VornDataTable* table() const { return table_; }

    static void registerIn(BlockRegistry& registry);

protected:
    bool event(QEvent* event) override;

private:
    std::function<void()> footerAction();

    std::function<void()> own_;
    VornDocOpenAsSpreadsheet host_;
    VornDataTable* table_;
};

} // namespace VornDocKit
