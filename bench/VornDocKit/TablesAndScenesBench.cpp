// The data table and the diagram canvas against Qt's stock views, in the same run. Goal: at most 1.0× the
// stock time for each of
// 1. a 100,000-row, 8-column table built, sorted by three header clicks (columns 0, 1 and 2 ascending)
//    and painted after each: VornDataTable against QTableView over a QStandardItemModel behind a
//    QSortFilterProxyModel that collates numbers by value, as the table does;
// 2. a 2,000-shape scene painted at 800 × 600: DiagramCanvasSurface against QSvgRenderer painting the
//    same scene written as SVG (the renderer built outside the timing, as a host would keep it).
// Counters: main_ms (main-thread time per iteration).
#include "bench/VornDocKit/KitBenchApplication.h"
#include "VornDocKit/Blocks/DataTable/VornDataTable.h"
#include "VornDocKit/Blocks/DiagramCanvasView.h"
#include "VornDocKit/tests/SceneSvg.h"

#include <QCollator>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QSvgRenderer>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

using namespace VornDocKit;

// Two pairs of benchmarks each prepare one input and give it to both contenders. The table pair
// shares generated cells and times building the widget, painting it, and three rounds of sorting
// and repainting. The scene pair shares a generated list of shapes and times only clearing an
// image and painting into it. Inputs are made before the timed lambda and come out the same on
// every run, so a difference in time comes from the code under test.
constexpr int tableRows = 100000;
constexpr int tableColumns = 8;
constexpr QSize tableSize(800, 760);

std::vector<std::vector<QString>> tableCells()
{
    std::vector<std::vector<QString>> rows(tableRows);
    // The fixed seed makes every call return the same cells. The arithmetic wraps at 32 bits,
    // which is well defined for unsigned values. The first step gives 7 * 1664525 + 1013904223 =
    // 1025555898, so the first cell is "item 898".
    quint32 seed = 7;
    for (auto& row : rows) {
        row.reserve(tableColumns);
        for (int c = 0; c < tableColumns; ++c) {
            seed = seed * 1664525u + 1013904223u;
            // Even columns hold text with at most 5,000 distinct values over 100,000 rows, so
            // sorting them meets many ties. Odd columns hold numbers from 0 to 99999 as strings.
            row.push_back(c % 2 ? QString::number(seed % 100000) : QStringLiteral("item %1").arg(seed % 5000));
        }
    }
    return rows;
}

std::vector<QString> tableHeaders()
{
    std::vector<QString> headers;
    for (int c = 0; c < tableColumns; ++c) headers.push_back(QStringLiteral("Column %1").arg(c + 1));
    return headers;
}

// render() draws a widget that was never shown, so neither table needs a window. The image is
// allocated on each call, a cost both sides pay equally.
void paintOnce(QWidget& widget)
{
    QImage target(widget.size(), QImage::Format_ARGB32_Premultiplied);
    widget.render(&target);
}

void BM_DataTable_Kit(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    const auto rows = tableCells();
    const auto headers = tableHeaders();
    OxbaneBench::timeEach(state, [&] {
        // Constructed inside the lambda, so building and destroying the table both count towards
        // the time.
        VornDataTable table({headers, rows, std::nullopt, {}, true, {}});
        table.resize(tableSize);
        paintOnce(table);
        for (int column : {0, 1, 2}) {
            table.clickHeader(column);
            paintOnce(table);
        }
    });
}

// Sorts as the kit's table does: runs of digits by value, case ignored.
class NaturalSortProxy final : public QSortFilterProxyModel {
public:
    NaturalSortProxy()
    {
        // Numeric mode puts "item 9" before "item 10"; a plain text comparison would reverse them.
        collator_.setNumericMode(true);
        collator_.setCaseSensitivity(Qt::CaseInsensitive);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        // Equal strings must yield false, since the sort relies on a strict ordering; hence the
        // test for below zero.
        return collator_.compare(left.data().toString(), right.data().toString()) < 0;
    }

private:
    // A fixed locale keeps the order, and so the work done, independent of the machine's settings.
    QCollator collator_{QLocale(QLocale::English, QLocale::UnitedStates)};
};

void BM_DataTable_Stock(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    const auto rows = tableCells();
    const auto headers = tableHeaders();
    OxbaneBench::timeEach(state, [&] {
        QStandardItemModel model(tableRows, tableColumns);
        // The model takes ownership of each item it is given, here and in the loop below, so
        // nothing is deleted by hand.
        for (int c = 0; c < tableColumns; ++c) model.setHorizontalHeaderItem(c, new QStandardItem(headers[static_cast<size_t>(c)]));
        for (int r = 0; r < tableRows; ++r)
            for (int c = 0; c < tableColumns; ++c)
                model.setItem(r, c, new QStandardItem(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]));
        // Model, proxy and view are declared in this order so that they are destroyed in reverse,
        // and none outlives the one it reads from.
        NaturalSortProxy proxy;
        proxy.setSourceModel(&model);
        QTableView view;
        view.setModel(&proxy);
        view.setSortingEnabled(true);
        // Enabling sorting sorts at once by the header's current section. Column -1 returns the
        // proxy to source order, so the first paint shows the rows unsorted.
        view.sortByColumn(-1, Qt::AscendingOrder);
        view.resize(tableSize);
        paintOnce(view);
        for (int column : {0, 1, 2}) {
            view.sortByColumn(column, Qt::AscendingOrder);
            paintOnce(view);
        }
    });
}

VorndocRender::NativeDiagramScene bigScene()
{
    namespace shape = VorndocRender::shape;
    using VorndocRender::NativeRole;
    VorndocRender::NativeDiagramScene scene;
    scene.width = 800;
    scene.height = 600;
    for (int i = 0; i < 2000; ++i) {
        // The remainders are taken on integers and keep rectangles, lines and ellipses inside 800
        // × 600: x is at most 759, so the widest line ends at 799. Shape 21 starts at x = 777 %
        // 760 = 17, y = 1113 % 560 = 553.
        const double x = (i * 37) % 760, y = (i * 53) % 560;
        switch (i % 4) {
        case 0: {
            shape::Rect r;
            r.x = x, r.y = y, r.w = 36, r.h = 22, r.corner = 4, r.fill = NativeRole::surfaceAlt, r.stroke = NativeRole::stroke, r.strokeWidth = 1;
            scene.shapes.emplace_back(r);
            break;
        }
        case 1: {
            shape::Line l;
            l.points = {{x, y}, {x + 30, y + 12}, {x + 40, y + 30}};
            // In this case i % 8 is either 1 or 5, so every second line is dashed: shape 1 is,
            // shape 5 is not.
            l.stroke = NativeRole::accent, l.strokeWidth = 1.5, l.dashed = i % 8 == 1;
            l.markerStart = VorndocRender::NativeMarker::none, l.markerEnd = VorndocRender::NativeMarker::arrow;
            scene.shapes.emplace_back(l);
            break;
        }
        case 2: {
            shape::Ellipse e;
            e.cx = x + 10, e.cy = y + 10, e.rx = 9, e.ry = 6, e.fill = NativeRole::accentSoft, e.stroke = NativeRole::accent;
            scene.shapes.emplace_back(e);
            break;
        }
        // Takes the remainder 3, which gives each of the four kinds 500 shapes.
        default: {
            shape::Label t;
            t.x = x, t.y = y + 12, t.text = QStringLiteral("n%1").arg(i), t.role = NativeRole::textPrimary, t.size = 11;
            t.anchor = VorndocRender::NativeAnchor::start;
            scene.shapes.emplace_back(t);
        }
        }
    }
    return scene;
}

void BM_Scene_Kit(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    const auto scene = bigScene();
    const VornDocEnvironment environment;
    QImage target(800, 600, QImage::Format_ARGB32_Premultiplied);
    OxbaneBench::timeEach(state, [&] {
        // The image is reused between iterations, so it is cleared first; otherwise translucent
        // edges would build up over the previous painting.
        target.fill(Qt::transparent);
        QPainter painter(&target);
        DiagramCanvasSurface::drawScene(painter, scene, QSizeF(target.size()), environment);
        painter.end();
    });
}

void BM_Scene_Svg(benchmark::State& state)
{
    OxbaneBench::kitApplication();
    const auto scene = bigScene();
    // The SVG text is parsed here, once. It is written from the same scene, with a default
    // environment like the one the kit side uses.
    QSvgRenderer renderer(SceneSvg::sceneSvg(scene, 800, 600, VornDocEnvironment{}).toUtf8());
    QImage target(800, 600, QImage::Format_ARGB32_Premultiplied);
    OxbaneBench::timeEach(state, [&] {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        renderer.render(&painter, QRectF(0, 0, 800, 600));
        painter.end();
    });
}

} // namespace

BENCHMARK(BM_DataTable_Kit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DataTable_Stock)->Unit(benchmark::kMillisecond)->Iterations(3);
// A scene paint is repeated until at least one second has been measured, whereas the table
// benchmarks above run exactly three times.
BENCHMARK(BM_Scene_Kit)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Scene_Svg)->Unit(benchmark::kMillisecond)->MinTime(1.0);
