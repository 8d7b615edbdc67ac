// What a song costs the studio in memory against its length (5, 30, 120 minutes) and tracks (1, 16):
// the resident memory (Rss) and the anonymous memory alone (Anonymous, what the kernel cannot give
// back without swap) from /proc/self/smaps_rollup, the largest seen while the song is opened, played,
// recorded on (a take on one input while the song plays) and exported. Goal: flat in song length,
// the two-hour song within 1.2 times the five-minute one. Each song is one take file shared by its
// tracks, made once in OXB_SONG_BENCH (the system's temporary folder when unset) at
// OXB_SONG_BENCH_RATE (48000); OXB_SONG_BENCH_PLAY sets the seconds of song played (30), on a
// virtual device OXB_SONG_BENCH_SPEED (10) times faster than real time; the dropouts are counted
// apart for the play and the recording, and within each for its first second of song, where the
// transport starts on audio not yet in memory, and record_lost_samples counts what the take lost
// (its ring overflowed). OXB_SONG_BENCH_CHECK compares the exported stems
// with the take sample for sample. The third argument puts a sounding FX board (a tape echo) on
// every track: the song then opens once every track's print through its board is in
// (boards_seconds: from the open's end to the last print). open_seconds is the open's own time (a
// long track renders on a worker after it), ready_seconds until every track's render is in. Run one configuration per process
// (--benchmark_filter=BM_SongMemory/120/16/0) so that one's memory does not linger into the next.

#include "bench/BenchApplication.h"
#include "OxbaneStudio/tests/App/LongTake.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "Platform/Audio/VirtualDevice.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Engine/RecordTarget.h"
#include "RuruvavOzed/Export/ExportOptions.h"
#include "RuruvavOzed/Song/WAVFileReader.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

std::int64_t rollupKiB(const std::string& field)
{
    std::ifstream in("/proc/self/smaps_rollup");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::atoll(line.c_str() + field.size() + 1);
    return 0;
}

// The largest Rss and Anonymous seen every 10 ms between start and stop.
class Sampler {
public:
    void start()
    {
        rss_ = anon_ = 0;
        run_ = true;
        thread_ = std::thread([this] {
            while (run_) {
                rss_ = std::max<std::int64_t>(rss_, rollupKiB("Rss"));
                anon_ = std::max<std::int64_t>(anon_, rollupKiB("Anonymous"));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    void stop(benchmark::State& state, const std::string& stage)
    {
        run_ = false;
        thread_.join();
        rss_ = std::max<std::int64_t>(rss_, rollupKiB("Rss"));
        anon_ = std::max<std::int64_t>(anon_, rollupKiB("Anonymous"));
        state.counters[stage + "_rss_MiB"] = double(rss_) / 1024.0;
        state.counters[stage + "_anon_MiB"] = double(anon_) / 1024.0;
    }

private:
    std::atomic<bool> run_{false};
    std::atomic<std::int64_t> rss_{0}, anon_{0};
    std::thread thread_;
};

int envInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

fs::path benchFolder()
{
    const char* at = std::getenv("OXB_SONG_BENCH");
    return at ? fs::path(at) : fs::path(QDir::tempPath().toStdString()) / "oxbane-song-bench";
}

// One mono take of `minutes` on every track: a low note with some hiss, written a block at a time;
// with `boards`, each track heard through a tape echo.
fs::path song(int minutes, int tracks, int rate, bool boards)
{
    const fs::path folder = benchFolder() / ("Song-" + std::to_string(minutes) + "m" + std::to_string(tracks) + "t" +
                                             std::to_string(rate) + (boards ? "b" : "") + ".talvek");
    if (fs::exists(folder / "song.json"))
        return folder;
    SongDocument document = SongDocument::create(folder, "Bench");
    document.song.sampleRate = rate;
    fs::create_directories(document.audioURL());
    LongTake::write(document, std::int64_t(minutes) * 60 * rate, rate, tracks);
    if (boards) {
        for (const Track& track : document.song.tracks)
            document.song.attach(Board("Tape", {BoardSlot{QUuid::createUuid(), SpacePedals::name(SpacePedal::tape),
                                                          SpacePedals::component(SpacePedal::tape), {}, true}}),
                                 track.id);
        document.save();
    }
    return folder;
}

// How many WAV files of the package hold the take sample for sample (its length, silence after it):
// with every track playing the one take, each stem does.
int stemsEqualToTheTake(const fs::path& package, const fs::path& take)
{
    int equal = 0;
    for (const auto& entry : fs::recursive_directory_iterator(package)) {
        if (entry.path().extension() != ".wav")
            continue;
        WAVFile::Reader stem(entry.path()), source(take);
        std::vector<float> a(1 << 16), b(1 << 16);
        bool same = stem.info().frames >= source.info().frames;
        for (std::int64_t at = 0; same && at < stem.info().frames; at += std::int64_t(a.size())) {
            const std::int64_t n = stem.read(at, std::int64_t(a.size()), 0, a.data());
            std::fill(b.begin(), b.end(), 0.0f);
            source.read(at, n, 0, b.data());
            same = std::equal(a.begin(), a.begin() + n, b.begin());
        }
        equal += same ? 1 : 0;
    }
    return equal;
}

void BM_SongMemory(benchmark::State& state)
{
    const int minutes = int(state.range(0)), tracks = int(state.range(1));
    const bool boards = state.range(2) != 0;
    const int rate = envInt("OXB_SONG_BENCH_RATE", 48000);
    const int playSeconds = envInt("OXB_SONG_BENCH_PLAY", 30);
    const QString scratch = QDir::tempPath() + "/oxbane-song-bench-" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(scratch);
    setenv("XDG_CONFIG_HOME", qPrintable(scratch), 1);
    setenv("XDG_CACHE_HOME", (benchFolder().string() + "/cache").c_str(), 1);
    setenv("OXBANE_STUDIO_SUPPORT", qPrintable(scratch), 1);
    setenv("OXB_AUDIO_BACKENDS", "none", 1);
    OxbaneBench::application();
    SpacePedals::registerAll();
    const fs::path folder = song(minutes, tracks, rate, boards);

    Platform::Audio::VirtualDeviceConfig config;
    config.name = "Bench Interface";
    config.uid = "oxbane.bench.memory";
    config.inputBuffers = {2};
    config.clock = Platform::Audio::VirtualDeviceConfig::Clock::realTime;
    config.clockSpeed = envInt("OXB_SONG_BENCH_SPEED", 10);
    config.sampleRate = rate;
    config.sampleRates = {double(rate)};
    auto device = Platform::Audio::VirtualDevice::plug(config);
    device->setInputSource([](uint32_t, int64_t frame, float* out, uint32_t frames) {
        for (uint32_t k = 0; k < frames; ++k)
            out[k] = float((frame + k) % 1000) / 4000.0f;
    });

    for (auto _ : state) {
        AppModel::Launch launch;
        launch.tickTimer = launch.monitors = false;
        AppModel model(launch);
        Sampler sampler;
        state.counters["before_rss_MiB"] = double(rollupKiB("Rss")) / 1024.0;

        sampler.start();
        const auto opening = std::chrono::steady_clock::now();
        model.openSong(folder);
        const auto opened = std::chrono::steady_clock::now();
        state.counters["open_seconds"] = std::chrono::duration<double>(opened - opening).count();
        while (!model.rendering.empty()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        state.counters["ready_seconds"] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - opening).count();
        if (boards)
            state.counters["boards_seconds"] =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();
        sampler.stop(state, "open");
        if (!model.doc) {
            state.SkipWithError("the song did not open");
            break;
        }
        model.engine.open(device->id(), rate, 256);
        model.device = model.engine.device();

        // The dropouts within the first second of song played, and in all of it.
        const auto playFor = [&](const std::string& stage, std::int64_t from, std::int64_t frames) {
            const std::uint64_t before = model.engine.dropouts();
            bool started = false;
            while (model.engine.position() < from + frames) {
                if (!started && model.engine.position() >= from + rate) {
                    started = true;
                    state.counters[stage + "_start_dropouts"] = double(model.engine.dropouts() - before);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            state.counters[stage + "_dropouts"] = double(model.engine.dropouts() - before);
        };
        sampler.start();
        const std::int64_t playFrom = std::int64_t(minutes) * 60 * rate / 2;
        model.engine.play(playFrom);
        playFor("play", playFrom, std::int64_t(playSeconds) * rate);
        model.engine.stop();
        sampler.stop(state, "play");

        sampler.start();
        RecordTarget target;
        target.url = QDir(scratch).filePath("take.wav").toStdString();
        const std::int64_t recordFrom = std::int64_t(minutes) * 60 * rate / 3;
        model.engine.record(recordFrom, recordFrom, {target});
        playFor("record", recordFrom, std::int64_t(playSeconds) * rate);
        // Samples the take lost: its ring overflowed, or the device missed cycles.
        std::uint64_t lost = 0;
        for (const RecordedFile& take : model.engine.stop())
            lost += take.dropouts;
        state.counters["record_lost_samples"] = double(lost);
        sampler.stop(state, "record");
#if __has_include("RuruvavOzed/Song/SampleFile.h")
        state.counters["dropouts"] = double(model.engine.dropouts());
#endif
        model.engine.close();

        sampler.start();
        model.exportPackage(ExportOptions{});
        while (model.busy) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        sampler.stop(state, "export");
        if (model.freshExport && std::getenv("OXB_SONG_BENCH_CHECK"))
            state.counters["stems_equal_to_take"] = stemsEqualToTheTake(*model.freshExport, folder / "audio" / "T01-long.wav");
        if (model.freshExport) {
            fs::remove_all(*model.freshExport);
            fs::remove(model.freshExport->string() + ".zip");
        }
    }
    device->unplug();
    QDir(scratch).removeRecursively();
}
BENCHMARK(BM_SongMemory)
    ->ArgsProduct({{5, 30, 120}, {1, 16}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
