// A 500 MB video sent in parts, three at a time, to the tests' loopback upload server, against
// `curl -T` putting the same file to the same server in the same run; and the peak memory the
// upload adds, against three part sizes and 20 MB; and the peak memory a 1 GiB upload in parts
// to the in-memory platform adds, against the file's size.
#include "BenchSupport.h"
#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Core/URLSessionTransport.h"
#include "VornAPIKit/Core/VornHTTPClient.h"
#include "VornAPIKit/Live/LiveFilesService.h"
#include "VornAPIKit/Memory/MemoryFilesService.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemoryState.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace VornAPIKit;

namespace {

constexpr qint64 fileSize = 500 * 1000 * 1000;

QString liveOrigin()
{
    static const QString base = QStringLiteral("http://127.0.0.1:") + VornBench::startServer("live_server.py").value(1);
    return base;
}

QString curl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("curl"), QStringList{QStringLiteral("-s")} + arguments);
    process.waitForFinished(-1);
    return QString::fromLatin1(process.readAllStandardOutput().trimmed());
}

// Parts of the given size, answered at once, their bytes not kept.
void script(qint64 partSize)
{
    curl({QStringLiteral("-X"), QStringLiteral("POST"), QStringLiteral("--data"),
          QStringLiteral(R"({"part_size":%1,"part_delay":0,"discard":true})").arg(partSize), liveOrigin() + QStringLiteral("/__reset")});
}

// The file, written once for the run, in a temporary folder of its own.
const QString &videoFile()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString out = folder.path() + QStringLiteral("/take.mp4");
        QFile file(out);
        file.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, Qt::Uninitialized);
        quint64 n = 0;
        for (qint64 written = 0; written < fileSize; written += block.size()) {
            for (qsizetype i = 0; i < block.size(); i += 8)
                memcpy(block.data() + i, &(n += 0x9E3779B97F4A7C15ull), 8);
            file.write(block.constData(), std::min<qint64>(block.size(), fileSize - written));
        }
        return out;
    }();
    return path;
}

double curlUploadBytesPerSecond(const QString &path)
{
    // The same server takes the whole file as one part.
    return curl({QStringLiteral("-T"), path, QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-w"),
                 QStringLiteral("%{speed_upload}"), liveOrigin() + QStringLiteral("/api/files/uploads/up-1/parts/1")})
        .toDouble();
}

void BM_PartUploadAgainstCurl(benchmark::State &state)
{
    const qint64 partSize = state.range(0) * 1024 * 1024;
    const QString path = videoFile();
    script(partSize);
    auto store = std::make_shared<MemoryCredentialStore>(VornTokens{"new-access", "refresh", 2000000000});
    const LiveFilesService files{VornHTTPClient::create(VornEnvironment{liveOrigin(), liveOrigin()},
                                                        URLSessionTransport::longTurn(60, 3600), nullptr, store)};
    curlUploadBytesPerSecond(path); // the file into the page cache, for both alike
    double curlTotal = 0;
    double cpuTotal = 0;
    double peakGrowthMiB = 0;
    for (auto _ : state) {
        script(partSize);
        VornBench::resetPeak();
        const qint64 before = VornBench::statusKiB("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = VornBench::processCPUSeconds();
        int64_t sent = 0;
        const StoredFile stored = VornBench::run(files.uploadFileInParts(
            path, FileUploadRequest{QStringLiteral("take.mp4"), QStringLiteral("video/mp4"), 0, {}, {}, {}, {}},
            [&](const FileUploadProgress &progress) { sent = progress.uploadedBytes; }));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        cpuTotal += VornBench::processCPUSeconds() - cpuBefore;
        peakGrowthMiB = std::max(peakGrowthMiB, double(VornBench::statusKiB("VmHWM:") - before) / 1024);
        benchmark::DoNotOptimize(stored);
        if (sent != fileSize)
            state.SkipWithError("the upload did not send the whole file");
        curlTotal += curlUploadBytesPerSecond(path);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * fileSize);
    const double curlMBps = curlTotal / double(state.iterations()) / 1e6;
    state.counters["curl_MBps"] = curlMBps;
    state.counters["ours_MBps"] = benchmark::Counter(double(fileSize) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_growth_MiB"] = peakGrowthMiB;
    // Both of the client's threads (ours and Qt's network thread), per upload.
    state.counters["process_cpu_ms"] = cpuTotal / double(state.iterations()) * 1e3;
    state.counters["allowed_MiB"] = 3.0 * double(state.range(0)) + 20;
}
BENCHMARK(BM_PartUploadAgainstCurl)->Arg(5)->Arg(16)->Arg(32)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The largest file the in-memory platform takes in parts (1 GiB, one part per 4 bytes): the peak
// it adds over the file's size, which the upload holds once.
void BM_MemoryPartUploadOfAGibibytePeakMemory(benchmark::State &state)
{
    constexpr qint64 size = qint64(1) << 30;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("take.bin"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return state.SkipWithError("no room for the file");
        QByteArray piece(1 << 20, Qt::Uninitialized);
        for (qint64 at = 0; at < size; at += piece.size()) {
            for (qsizetype i = 0; i < piece.size(); ++i)
                piece[i] = char((at + i) * 131 + ((at + i) >> 9));
            if (file.write(piece) != piece.size())
                return state.SkipWithError("no room for the file");
        }
    }
    double peakRatio = 0;
    double seconds = 0;
    for (auto _ : state) {
        auto store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
        MemoryFilesService files{MemoryState::create(MemorySeed::makeDefault(DemoSecrets{})), store, QStringLiteral("https://links.test")};
        VornBench::resetPeak();
        const qint64 before = VornBench::statusKiB("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        const StoredFile stored = VornBench::run(files.uploadInParts(
            QUrl::fromLocalFile(path), FileUploadRequest{QStringLiteral("take.bin"), {}, 0, {}, {}, {}, {}}, {}));
        seconds = double(clock.nsecsElapsed()) / 1e9;
        peakRatio = std::max(peakRatio, double(VornBench::statusKiB("VmHWM:") - before) * 1024 / double(size));
        if (stored.sizeBytes != size)
            state.SkipWithError("the upload did not take the whole file");
    }
    state.counters["peak_over_size"] = peakRatio;
    state.counters["seconds"] = seconds;
}
BENCHMARK(BM_MemoryPartUploadOfAGibibytePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
