// Reading a followed media listing: the 40 pages of 500 items that the tests' loopback server
// sends, decoded into media pages, against nlohmann::json parsing the same bytes in the same run.
#include "BenchSupport.h"
#include "VornAPIKit/Core/JSONDecoder.h"

#include "VornAPIKit/Models/FileRecords.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <vector>

using namespace VornAPIKit;

namespace {

// Curl fetches the listing from a local server once, and the benchmark then works on those bytes
// in memory, so no network time enters the figures. In every iteration one pass decodes the pages
// into records and a second parses the same bytes, with a single clock reading between them ending
// one span and starting the other. The two sums run over the whole benchmark and are divided at
// the end.
QByteArray fetchWithCurl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("curl"), QStringList{QStringLiteral("-s")} + arguments);
    process.waitForFinished(-1);
    return process.readAllStandardOutput();
}

const std::vector<QByteArray> &pages()
{
    // Google Benchmark calls the benchmark function again while it settles the iteration count;
    // the static keeps the server start and the fetches to the first call.
    static const std::vector<QByteArray> bytes = [] {
        const QString origin = QStringLiteral("http://127.0.0.1:") + VornBench::startServer("scripted_server.py").value(1);
        fetchWithCurl({QStringLiteral("-X"), QStringLiteral("POST"), QStringLiteral("--data"),
              QStringLiteral(R"({"media":{"items":500,"next":"grow"}})"), origin + QStringLiteral("/__reset")});
        std::vector<QByteArray> out;
        // The limit in the address is a literal 500 while the offset steps by
        // MediaPaging::pageSize, so the two must agree or pages would overlap or leave gaps.
        for (int page = 0; page < MediaPaging::maxPages; ++page)
            out.push_back(fetchWithCurl({origin + QStringLiteral("/api/media?family=all&scope=workspace&limit=500&offset=%1")
                                             .arg(page * MediaPaging::pageSize)}));
        return out;
    }();
    return bytes;
}

// Goal: a ratio of at most 2.0 over the whole listing.
void BM_MediaListingDecodeOverParse(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const std::vector<QByteArray> &listing = pages();
    Clock::duration decoding{}, parsing{};
    size_t items = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const QByteArray &bytes : listing) {
            // The page dies inside the loop, so freeing its records is timed too, as freeing the
            // tree is below.
            MediaPage page = JSONDecoder::decode<MediaPage>(bytes);
            // Overwritten page by page: the counter shows the last page's items.
            items = size_t(page.media.size());
            benchmark::DoNotOptimize(page);
        }
        const auto middle = Clock::now();
        for (const QByteArray &bytes : listing) {
            nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end());
            benchmark::DoNotOptimize(json);
        }
        const auto end = Clock::now();
        decoding += middle - start;
        parsing += end - middle;
    }
    qint64 total = 0;
    for (const QByteArray &bytes : listing)
        total += bytes.size();
    state.counters["ratio"] = double(decoding.count()) / double(parsing.count());
    state.counters["MB"] = double(total) / 1e6;
    state.counters["items/page"] = double(items);
}
BENCHMARK(BM_MediaListingDecodeOverParse)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
