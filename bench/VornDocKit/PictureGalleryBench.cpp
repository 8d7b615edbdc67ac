// A ::gallery of 5,000 pictures served by a loopback server, first shown in an 800 × 600 viewport and
// scrolled one screen, against a QListView in icon mode over the same 5,000 items with 200-point icons.
//
//   build/bench/bench_VornDocKit --benchmark_filter=PictureGallery --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// Each iteration builds the view afresh, shows it, paints the first screen, scrolls one screen down and
// paints again. The gallery starts the thumbnail loads of the cells in sight (it does not wait for the
// answers); the list view's items share one 200-point icon, as a list view has no loader of its own.
// Paired times both in one loop and reports gallery / list view; the goal is at most 1.0.
#include "VornDocKit/tests/LoopbackImageServer.h"
#include "bench/VornDocKit/KitBenchApplication.h"
#include "VornDocKit/Blocks/Gallery/VornGallery.h"
#include "VornDocKit/Renderer/MeasuredSizeClass.h"

#include <QBuffer>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>

#include <chrono>
#include <memory>

namespace {

constexpr int pictureCount = 5000;

QByteArray picturePng()
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(0x3b, 0x82, 0xf6));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

LoopbackImageServer& server()
{
    static LoopbackImageServer* instance = [] {
        OxbaneBench::kitApplication();
        auto* made = new LoopbackImageServer;
        const QByteArray png = picturePng();
        made->script = [png](const QByteArray&) { return LoopbackAnswer{200, "image/png", png}; };
        return made;
    }();
    return *instance;
}

const QList<VornDocKit::VornGalleryItem>& pictures()
{
    static const QList<VornDocKit::VornGalleryItem> items = [] {
        QList<VornDocKit::VornGalleryItem> made;
        for (int index = 0; index < pictureCount; ++index)
            made << VornDocKit::VornGalleryItem{server().url(QStringLiteral("/p%1.png").arg(index)).toString(),
                                                QStringLiteral("Picture %1").arg(index + 1), std::nullopt, std::nullopt};
        return made;
    }();
    return items;
}

void showAndScroll(QAbstractScrollArea& area)
{
    area.resize(800, 600);
    area.show();
    QCoreApplication::processEvents();
    area.viewport()->repaint();
    area.verticalScrollBar()->setValue(area.viewport()->height());
    QCoreApplication::processEvents();
    area.viewport()->repaint();
}

std::size_t galleryOnce()
{
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* gallery = new VornDocKit::VornGallery({pictures(), VornDocKit::VornPerClassColumns(4), std::nullopt, {}});
    VornDocKit::setVornDocSizeClass(gallery, VornDocKit::VornDocSizeClass::desktop);
    area.setWidget(gallery);
    showAndScroll(area);
    return static_cast<std::size_t>(gallery->grid()->cells().size());
}

QStandardItemModel& listModel()
{
    static QStandardItemModel* model = [] {
        // The pictures' list starts the application a pixmap needs.
        const QList<VornDocKit::VornGalleryItem>& items = pictures();
        auto* made = new QStandardItemModel;
        QPixmap picture(200, 200);
        picture.fill(QColor(0x3b, 0x82, 0xf6));
        const QIcon icon(picture);
        for (const VornDocKit::VornGalleryItem& item : items) made->appendRow(new QStandardItem(icon, *item.caption));
        return made;
    }();
    return *model;
}

std::size_t listViewOnce()
{
    QListView view;
    view.setViewMode(QListView::IconMode);
    view.setIconSize(QSize(200, 200));
    view.setResizeMode(QListView::Adjust);
    view.setSpacing(8);
    view.setWordWrap(true);
    view.setModel(&listModel());
    showAndScroll(view);
    return static_cast<std::size_t>(view.verticalScrollBar()->value());
}

void PictureGallery_Gallery(benchmark::State& state)
{
    pictures();
    OxbaneBench::timeEach(state, [] { benchmark::DoNotOptimize(galleryOnce()); });
}
BENCHMARK(PictureGallery_Gallery)->Unit(benchmark::kMillisecond);

void PictureGallery_ListView(benchmark::State& state)
{
    listModel();
    OxbaneBench::timeEach(state, [] { benchmark::DoNotOptimize(listViewOnce()); });
}
BENCHMARK(PictureGallery_ListView)->Unit(benchmark::kMillisecond);

void PictureGallery_Paired(benchmark::State& state)
{
    listModel();
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(galleryOnce());
        ours += Clock::now() - start;
        start = Clock::now();
        benchmark::DoNotOptimize(listViewOnce());
        theirs += Clock::now() - start;
    }
    state.counters["gallery_over_listview"] = double(ours.count()) / double(theirs.count());
}
BENCHMARK(PictureGallery_Paired)->Unit(benchmark::kMillisecond);

}  // namespace
