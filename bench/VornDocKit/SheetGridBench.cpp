// The sheet grid and the sheet view state against Qt's stock table machinery, in the same run. Goal: at
// most 1.0× the stock time for each of
// 1. 200 scroll steps (one row down and 40 points right, each step painted into an image) of a 60,000 × 12 sheet with
//    a frozen column: VornSheetGrid against QTableView over a QStandardItemModel of the same cells;
// 2. `projected` sorting by a text column and filtering by a word: SheetViewState against a
//    QSortFilterProxyModel over the same model (collating numbers by value as the sheet does, filtering
//    every column without regard to case), its sorted and filtered rows read out as the sheet's are.
// Counters: main_ms (main-thread time per iteration).
#include "bench/VornDocKit/KitBenchApplication.h"
#include "VornDocKit/Blocks/DataTable/VornDataTable.h"
#include "VornDocKit/Profiles/Workbook/SheetViewState.h"
#include "VornDocKit/Profiles/Workbook/VornSheetGrid.h"

#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

using namespace VornDocKit;

constexpr int sheetRowCount = 60000;
constexpr int sheetColumnCount = 12;
constexpr QSize sheetViewSize(900, 600);

QStringList sheetBenchHeaders()
{
    QStringList headers;
    for (int c = 0; c < sheetColumnCount; ++c) headers << QStringLiteral("Column %1").arg(c + 1);
    return headers;
}

// Order numbers, regions, amounts and notes, as a sheet exported from an order system reads.
SheetRows sheetBenchRows()
{
    static const QStringList regions{"north", "South", "east", "West", "central"};
    SheetRows rows;
    rows.reserve(sheetRowCount);
    quint32 seed = 11;
    for (int r = 0; r < sheetRowCount; ++r) {
        QStringList row;
        row.reserve(sheetColumnCount);
        for (int c = 0; c < sheetColumnCount; ++c) {
            seed = seed * 1664525u + 1013904223u;
            if (c == 0) row << QStringLiteral("PO-26-%1").arg(r, 5, 10, QChar(u'0'));
            else if (c == 1) row << regions[seed % regions.size()];
            else if (c % 3 == 0) row << QString::number(seed % 100000);
            else row << QStringLiteral("item %1 r%2").arg(seed % 5000).arg(r);
        }
        rows << row;
    }
    return rows;
}

std::unique_ptr<QStandardItemModel> sheetBenchModel(const QStringList& headers, const SheetRows& rows)
{
    auto model = std::make_unique<QStandardItemModel>(rows.size(), headers.size());
    model->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < headers.size(); ++c) model->setItem(r, c, new QStandardItem(rows[r][c]));
    return model;
}

void BM_SheetScroll_Kit(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    VornSheetGrid::Props props;
    props.headers = sheetBenchHeaders();
    props.rows = sheetBenchRows();
    props.totalRows = sheetRowCount;
    props.frozenColumns = 1;
    VornSheetGrid sheet(props);
    sheet.resize(sheetViewSize);
    sheet.show();
    QCoreApplication::processEvents();
    QScrollBar* down = sheet.scrollView()->verticalScrollBar();
    QScrollBar* right = sheet.scrollView()->horizontalScrollBar();
    QImage target(sheet.grid()->size(), QImage::Format_ARGB32_Premultiplied);
    OxbaneBench::timeEach(state, [&] {
        for (int step = 0; step < 200; ++step) {
            down->setValue(step * 32);
            right->setValue((step * 40) % (right->maximum() + 1));
            sheet.grid()->render(&target);
        }
    });
}

void BM_SheetScroll_Stock(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    const auto model = sheetBenchModel(sheetBenchHeaders(), sheetBenchRows());
    QTableView view;
    view.setModel(model.get());
    view.resize(sheetViewSize);
    view.show();
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QCoreApplication::processEvents();
    QScrollBar* down = view.verticalScrollBar();
    QScrollBar* right = view.horizontalScrollBar();
    QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    OxbaneBench::timeEach(state, [&] {
        for (int step = 0; step < 200; ++step) {
            down->setValue(step * 32);
            right->setValue((step * 40) % (right->maximum() + 1));
            view.viewport()->render(&target);
        }
    });
}

void BM_SheetProjected_Kit(benchmark::State& state)
{
    const QStringList headers = sheetBenchHeaders();
    const SheetRows rows = sheetBenchRows();
    SheetViewState view;
    view.sortColumn = 2;
    view.filter = QStringLiteral("north");
    OxbaneBench::timeEach(state, [&] {
        const auto projected = view.projected(headers, rows, true);
        benchmark::DoNotOptimize(projected.second.size());
    });
}

// Sorts as the sheet does (runs of digits by value, case ignored) and filters every column.
class SheetNaturalProxy final : public QSortFilterProxyModel {
protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        return VornDataTable::collator().compare(left.data().toString(), right.data().toString()) < 0;
    }
};

void BM_SheetProjected_Stock(benchmark::State& state)
{
    const QStringList headers = sheetBenchHeaders();
    const auto model = sheetBenchModel(headers, sheetBenchRows());
    OxbaneBench::timeEach(state, [&] {
        SheetNaturalProxy proxy;
        proxy.setFilterKeyColumn(-1);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        proxy.setSourceModel(model.get());
        proxy.sort(2, Qt::AscendingOrder);
        proxy.setFilterFixedString(QStringLiteral("north"));
        SheetRows out;
        out.reserve(proxy.rowCount());
        for (int r = 0; r < proxy.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < proxy.columnCount(); ++c) row << proxy.index(r, c).data().toString();
            out << row;
        }
        benchmark::DoNotOptimize(out.size());
    });
}

}  // namespace

BENCHMARK(BM_SheetScroll_Kit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SheetScroll_Stock)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SheetProjected_Kit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SheetProjected_Stock)->Unit(benchmark::kMillisecond)->Iterations(3);
