// One filter keystroke in a 60,000 × 12 workbook against Qt's stock machinery, in the same run. Goal: at
// most 1.0× the stock time. The keystroke types "n" into the filter of an unfiltered sheet: the kit
// projects the sheet, sizes the columns, pushes the grid and paints it into an image; the stock side calls
// QSortFilterProxyModel::setFilterFixedString over every column and repaints a QTableView of it.
// Counters: main_ms (main-thread time per iteration).
#include "bench/VornDocKit/KitBenchApplication.h"
#include "VornDocKit/Profiles/Workbook/VornWorkbook.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

using namespace VornDocKit;

constexpr int workbookRows = 60000;
constexpr int workbookColumns = 12;
constexpr QSize workbookSize(900, 600);

VornSheet workbookSheet()
{
    VornSheet sheet{QStringLiteral("Synthetic 60,000"), {}, {}, true, std::nullopt};
    for (int c = 0; c < workbookColumns; ++c) sheet.headers << QStringLiteral("Column ") + SheetColumnLetters::letter(c);
    static const QStringList regions{"north", "South", "east", "West", "central"};
    sheet.rows.reserve(workbookRows);
    for (int i = 0; i < workbookRows; ++i) {
        QStringList row{QStringLiteral("PO-26-%1").arg(i, 5, 10, QChar(u'0')), regions[i % regions.size()]};
        for (int j = 2; j < workbookColumns; ++j) row << QStringLiteral("r%1c%2").arg(i).arg(j);
        sheet.rows << row;
    }
    return sheet;
}


void BM_WorkbookFilterKeystroke_Kit(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    VornWorkbookStateBinding binding;
    VornWorkbook book({{workbookSheet()}, {}, VornWorkbook::defaultIdentifier, 1, false, {}}, &binding);
    book.resize(workbookSize);
    book.show();
    QCoreApplication::processEvents();
    QImage target(book.grid()->grid()->size(), QImage::Format_ARGB32_Premultiplied);
    double mainMs = 0;
    for (auto _ : state) {
        book.setFilter(QString());
        book.grid()->grid()->render(&target);
        QElapsedTimer timer;
        timer.start();
        book.setFilter(QStringLiteral("n"));
        book.grid()->grid()->render(&target);
        mainMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
}

void BM_WorkbookFilterKeystroke_Stock(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    const VornSheet sheet = workbookSheet();
    QStandardItemModel model(workbookRows, workbookColumns);
    model.setHorizontalHeaderLabels(sheet.headers);
    for (int r = 0; r < workbookRows; ++r)
        for (int c = 0; c < workbookColumns; ++c) model.setItem(r, c, new QStandardItem(sheet.rows[r][c]));
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setFilterKeyColumn(-1);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QTableView view;
    view.setModel(&proxy);
    view.resize(workbookSize);
    view.show();
    QCoreApplication::processEvents();
    QImage target(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    double mainMs = 0;
    for (auto _ : state) {
        proxy.setFilterFixedString(QString());
        view.viewport()->render(&target);
        QElapsedTimer timer;
        timer.start();
        proxy.setFilterFixedString(QStringLiteral("n"));
        view.viewport()->render(&target);
        mainMs += timer.nsecsElapsed() / 1e6;
    }
    state.counters["main_ms"] = mainMs / double(state.iterations());
}

}  // namespace

BENCHMARK(BM_WorkbookFilterKeystroke_Kit)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WorkbookFilterKeystroke_Stock)->Unit(benchmark::kMillisecond)->Iterations(5);
