#pragma once
// The workbook's page in the component gallery: the profile entry, the sample sheets, five examples,
// six named states, its parameters, metrics and four knobs, and the framed workbook every one of them
// shows. Every list is built once, on first use.
#include "VornDocKit/Catalog/VornBlockEntry.h"
#include "VornDocKit/Profiles/Workbook/VornWorkbook.h"

namespace VornDocKit::VornProfileCatalog {

inline constexpr double workbookExampleWidth = 620;
inline constexpr double workbookExampleHeight = 320;

const QStringList& requestHeaders();
const SheetRows& requestRows();
const QStringList& statusHeaders();
const SheetRows& statusRows();
const QList<VornSheet>& trackerSheets();
VornSheet syntheticSheet(int rows, int columns);
const VornSheet& oneColumnSheet();
const QList<VornSheet>& longNameSheets();

struct WorkbookKnobProps {
    bool sortable = false;
    int frozenColumns = 1;
    QString filter;
    bool wrap = false;
    friend bool operator==(const WorkbookKnobProps&, const WorkbookKnobProps&) = default;
};

// A workbook framed for the gallery (620 × 320, rounded, outlined), holding its own state: it starts
// with `wrap` and, when `view` is not untouched, the first sheet selected with that view.
class WorkbookExample final : public QWidget {
    Q_OBJECT
public:
    WorkbookExample(QList<VornSheet> sheets, SheetViewState view = SheetViewState::untouched(), int frozenColumns = 1,
                    bool wrap = false, QWidget* parent = nullptr);
    VornWorkbook* workbook() const { return workbook_; }
    VornWorkbookStateBinding& state() { return state_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    VornWorkbookStateBinding state_;
    VornWorkbook* workbook_;
    SheetViewState view_;
};

const VornBlockEntry& workbook();
const QList<VornBlockExample>& workbookExamples();
const QList<VornBlockState>& workbookStates();
QList<VornBlockState::Value> workbookStateValues(const VornWorkbookStyle& style);
const QList<VornBlockProp>& workbookProps();
const QList<VornBlockMetric>& workbookMetrics();
const VornBlockKnobs& workbookKnobs();
WorkbookKnobProps workbookKnobProps(const VornBlockKnobValues& values);
QString workbookKnobCode(const VornBlockKnobValues& values);

}  // namespace VornDocKit::VornProfileCatalog
