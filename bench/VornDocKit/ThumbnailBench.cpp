// 200 thumbnails at 104 pixels against full decodes scaled down afterwards, in the same run.
//
//   build/bench/bench_VornDocKit --benchmark_filter=Thumbnails --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// The pictures are 200 photographs' worth of JPEG (1600 x 1200, a different noisy gradient each).
// Downsample: ThumbnailDecoder::downsample(bytes, 104) of each (reduced while decoding).
// FullThenScaled: QImageReader::read() of each at full size, then QImage::scaled to 104, smooth.
// Paired times both in one loop and reports downsample / full; the goal is at most 0.4.
#include "../BenchApplication.h"
#include "VornDocKit/Images/ThumbnailDecoder.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>

#include <chrono>

namespace {

const std::vector<QByteArray>& photographs()
{
    static const std::vector<QByteArray> pictures = [] {
        OxbaneBench::application();  // the image format plugins load through it
        std::vector<QByteArray> out;
        QRandomGenerator random(58);
        for (int i = 0; i < 200; ++i) {
            QImage image(1600, 1200, QImage::Format_RGB32);
            const int hue = (i * 37) % 360;
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    const int noise = int(random.bounded(24));
                    line[x] = QColor::fromHsv((hue + x / 20) % 360, 120 + (y * 100) / image.height(), 120 + noise).rgb();
                }
            }
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPG", 85);
            out.push_back(std::move(bytes));
        }
        return out;
    }();
    return pictures;
}

std::size_t downsampleAll()
{
    std::size_t pixels = 0;
    for (const QByteArray& bytes : photographs())
        if (const auto image = VornDocKit::ThumbnailDecoder::downsample(bytes, 104)) pixels += image->width();
    return pixels;
}

std::size_t fullThenScaledAll()
{
    std::size_t pixels = 0;
    for (QByteArray bytes : photographs()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QImage full = reader.read();
        pixels += full.scaled(104, 104, Qt::KeepAspectRatio, Qt::SmoothTransformation).width();
    }
    return pixels;
}

void Thumbnails_Downsample(benchmark::State& state)
{
    photographs();
    for (auto _ : state) benchmark::DoNotOptimize(downsampleAll());
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(Thumbnails_Downsample)->Unit(benchmark::kMillisecond);

void Thumbnails_FullThenScaled(benchmark::State& state)
{
    photographs();
    for (auto _ : state) benchmark::DoNotOptimize(fullThenScaledAll());
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(Thumbnails_FullThenScaled)->Unit(benchmark::kMillisecond);

void Thumbnails_Paired(benchmark::State& state)
{
    photographs();
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(downsampleAll());
        ours += Clock::now() - start;
        start = Clock::now();
        benchmark::DoNotOptimize(fullThenScaledAll());
        theirs += Clock::now() - start;
    }
    state.counters["downsample_over_full"] = double(ours.count()) / double(theirs.count());
}
BENCHMARK(Thumbnails_Paired)->Unit(benchmark::kMillisecond);

}  // namespace
