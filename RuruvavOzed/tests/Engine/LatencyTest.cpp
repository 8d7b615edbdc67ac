/*
 * Checks both sources of the latency figure, the sum a device reports and the delay measured
 * through a loopback, along with the file that stores measurements. The analysis tests build a
 * recording with clicks at known delays after the beats of a 120 BPM grid, then expect
 * Latency::analyze to recover those delays. One test sends the click through a virtual device
 * instead, and the last goes through a WAV file that the analysis consumes. The storage tests use
 * the support folder of the fixture, and start from a folder that does not exist yet.
 */
#include "RuruvavOzed/Engine/Latency.h"
#include "RuruvavOzed/Engine/SupportFile.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "SupportFolderFixture.h"

#include "Platform/Audio/VirtualDevice.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>

using namespace RuruvavOzed;

TEST_F(SupportFolderTest, StoreURLFollowsTheOverrideAndCreatesNothing)
{
    EXPECT_EQ(Latency::storeURL(), folder / "latency.json");
    EXPECT_EQ(SupportFile::url("inputs.json"), folder / "inputs.json");
    EXPECT_FALSE(std::filesystem::exists(folder));

    // Qt's test mode moves the standard locations away from the user's own data, so the fallback
    // path is looked up without touching it.
    QStandardPaths::setTestModeEnabled(true);
    setenv("OXBANE_STUDIO_SUPPORT", "", 1);
    auto fallback = Latency::storeURL();
    EXPECT_EQ(fallback.filename(), "latency.json");
    EXPECT_EQ(fallback.parent_path().filename(), "Oxbane Studio");
    EXPECT_FALSE(std::filesystem::exists(fallback.parent_path()));
}

TEST(Latency, ReportedAddsTheDevicesFigures)
{
    AudioDeviceInfo d;
    d.bufferFrames = 256;
    d.inputSafetyOffset = 16;
    d.outputSafetyOffset = 24;
    d.inputLatency = 10;
    d.outputLatency = 12;
    d.inputStreamLatency = 0;
    d.outputStreamLatency = 30;
    // 256 of buffer, 16 + 24 of safety offsets and 10 + 12 + 0 + 30 of latencies make 348. Zero
    // and negative second arguments leave that sum alone. With 300, that figure takes the place of
    // the 296 of buffer and offsets: 300 + 52 = 352.
    EXPECT_EQ(Latency::reported(d, 0), 348);
    EXPECT_EQ(Latency::reported(d, -5), 348);
    EXPECT_EQ(Latency::reported(d, 300), 352);
}

TEST(Latency, KeyTruncatesTheRate)
{
    EXPECT_EQ(Latency::key("X", 48000, 256), "X|48000|256");
    EXPECT_EQ(Latency::key("AppleUSB:1", 44100.0, 128), "AppleUSB:1|44100|128");
    // Rounding would give 48001 and a second key for the same setting.
    EXPECT_EQ(Latency::key("X", 48000.9, 64), "X|48000|64");
}

TEST_F(SupportFolderTest, MeasuredLatenciesAreKeptPerDeviceRateAndBuffer)
{
    EXPECT_EQ(Latency::loadMeasured("A", 48000, 256), std::nullopt);
    Latency::saveMeasured(412, "A", 48000, 256);
    Latency::saveMeasured(900, "B", 44100, 128);
    Latency::saveMeasured(414, "A", 48000, 256);
    EXPECT_EQ(Latency::loadMeasured("A", 48000, 256), 414);
    EXPECT_EQ(Latency::loadMeasured("B", 44100, 128), 900);
    EXPECT_EQ(Latency::loadMeasured("A", 48000, 512), std::nullopt);
    // The text is compared exactly: the second save for A replaced 412 rather than adding an
    // entry, the indent is two spaces and no newline ends the file.
    EXPECT_EQ(readText(Latency::storeURL()), "{\n  \"A|48000|256\": 414,\n  \"B|44100|128\": 900\n}");
}

TEST_F(SupportFolderTest, UndecodableLatencyFileIsMovedAsideNotOverwritten)
{
    struct Case {
        const char* what;
        const char* text;
    };
    for (Case c : {Case{"malformed", "{\"A|48000|256\": 41"}, Case{"not an integer", "{\"A|48000|256\": 41.5}"},
                   Case{"not an object", "[1, 2]"}}) {
        // Files moved aside in the previous case would otherwise be counted again at the end of
        // this one.
        std::filesystem::remove_all(folder);
        writeText(Latency::storeURL(), c.text);
        std::filesystem::path moved;
        EXPECT_EQ(Latency::loadMeasured("A", 48000, 256, &moved), std::nullopt) << c.what;
        ASSERT_FALSE(moved.empty()) << c.what;
        EXPECT_EQ(readText(moved), c.text) << c.what;
        EXPECT_EQ(moved.filename().string().rfind("latency.json.bad-", 0), 0u);

        // Loading moved the bad file away, so it is written again for saving to meet by itself.
        writeText(Latency::storeURL(), c.text);
        Latency::saveMeasured(7, "C", 48000, 64, &moved);
        EXPECT_EQ(readText(Latency::storeURL()), "{\n  \"C|48000|64\": 7\n}") << c.what;
        // One file set aside by the load and one by the save: the second must get a name of its
        // own and not replace the first.
        EXPECT_EQ(countStartingWith("latency.json.bad-"), 2) << c.what;
    }
}

namespace {

// A recording in which the click of beats 1, 2, 3 arrives `delays[b-1]` samples after its beat.
std::vector<float> recording(const std::vector<int64_t>& delays, int64_t length, double rate = 48000)
{
    std::vector<float> out(size_t(length), 0.0f);
    int32_t L = Latency::clickLength(rate);
    std::vector<float> click(static_cast<size_t>(L));
    Latency::clickTable(click.data(), L, false, rate);
    for (size_t b = 0; b < delays.size(); ++b) {
        // Only the rate is set here. The default tempo has to agree with the grid handed to
        // analyze, or the delays found would not be those asked for.
        TempoGrid grid;
        grid.sampleRate = rate;
        int64_t at = grid.beatStart(int64_t(b + 1)) + delays[b];
        // A click that runs past the end is cut off, and one that starts past it leaves no trace.
        // This lets a test shorten the recording without changing its delays.
        for (int32_t k = 0; k < L && at + k < length; ++k)
            out[size_t(at + k)] += 0.8f * click[size_t(k)];
    }
    return out;
}

const TempoGrid grid{120, 4, 4, 48000};
// Beat 3 starts at 72,000 and needs samples up to 89,824, so 134,400 leave ample room for the
// three beats.
constexpr int64_t fullLength = 48000 * 28 / 10; // 2.8 s

} // namespace

TEST(LatencyAnalysis, ConsistentClicksGiveTheMedian)
{
    auto m = Latency::analyze(recording({412, 414, 416}, fullLength), grid, 16384);
    EXPECT_EQ(m.perBeat, (std::vector<int64_t>{412, 414, 416}));
    EXPECT_EQ(m.samples, 414);
    // The click itself peaks at 0.7 and recording() scales it by 0.8.
    EXPECT_NEAR(m.peak, 0.7f * 0.8f, 1e-6);

    auto spread = Latency::analyze(recording({410, 415, 420}, fullLength), grid, 16384);
    EXPECT_EQ(spread.perBeat, (std::vector<int64_t>{410, 415, 420}));
    // Delays 10 samples apart are still listed per beat but give no overall result, while the 4
    // samples between 412 and 416 were accepted.
    EXPECT_EQ(spread.samples, std::nullopt);
}

TEST(LatencyAnalysis, SilenceAndShortRecordings)
{
    EXPECT_EQ(Latency::analyze({}, grid, 16384), Latency::Measurement{});

    std::vector<float> quiet(size_t(fullLength), 0.0f);
    quiet[100] = -0.003f;
    auto silent = Latency::analyze(quiet, grid, 16384);
    EXPECT_TRUE(silent.perBeat.empty());
    EXPECT_EQ(silent.samples, std::nullopt);
    // The peak is an absolute value, so the single negative sample counts as 0.003, too quiet for
    // any beat to be searched.
    EXPECT_EQ(silent.peak, 0.003f);

    // Beat 1 starts at 24,000: its window needs 24,000 + 16,384 + 1,440 samples.
    auto tooShort = Latency::analyze(recording({100}, 24000 + 16384 + 1439), grid, 16384);
    EXPECT_TRUE(tooShort.perBeat.empty());
    // One sample too few drops the beat, yet the peak is still taken over the whole recording.
    EXPECT_GT(tooShort.peak, 0.5f);

    auto twoBeats = Latency::analyze(recording({100, 103, 300}, 48000 + 16384 + 1440), grid, 16384);
    EXPECT_EQ(twoBeats.perBeat, (std::vector<int64_t>{100, 103}));
    // The length just fits beat 2, and beat 3 lies beyond it. Of two delays the median is the
    // upper one, 103.
    EXPECT_EQ(twoBeats.samples, 103);
}

TEST(LatencyAnalysis, ABeatWithoutCorrelationCountsAsDelayZero)
{
    // Only beat 1 carries a click; beats 2 and 3 hear nothing at all.
    auto m = Latency::analyze(recording({250}, fullLength), grid, 16384);
    EXPECT_EQ(m.perBeat, (std::vector<int64_t>{250, 0, 0}));
    // The zeros take part in the comparison, so 250 against 0 is too wide a spread for a result.
    EXPECT_EQ(m.samples, std::nullopt);
}

TEST(LatencyAnalysis, VirtualLoopbackOfKnownDelayMeasuresExactly)
{
    using namespace Platform::Audio;
    // None of the delays is a multiple of the 256-frame buffer: 300 is one buffer and 44 frames,
    // 1000 is three and 232. The result must be exact within a buffer too.
    for (uint32_t delay : {300u, 411u, 1000u}) {
        VirtualDeviceConfig c;
        c.uid = "latency-loop";
        c.bufferFrames = 256;
        c.loops = {{0, 0}};
        c.loopDelay = delay;
        c.loopGain = 0.6f;
        c.loopNoise = 0.001f;
        VirtualDevice device(c);

        // Plays the measurement's click on output 0 and records input 0, as the engine would.
        struct Rig {
            std::vector<float> click;
            std::vector<float> recorded;
            static int32_t proc(const oxb_audio_buffer_list* in, const oxb_audio_time* t, oxb_audio_buffer_list* out,
                                const oxb_audio_time*, void* self)
            {
                auto* r = static_cast<Rig*>(self);
                // Two interleaved float channels take 8 bytes a frame, which is also why samples
                // are addressed at k * 2.
                uint32_t frames = out->buffers[0].bytes / 8;
                for (uint32_t k = 0; k < frames; ++k) {
                    int64_t now = int64_t(t->sample_time) + k;
                    r->recorded.push_back(in->buffers[0].data[k * 2]);
                    int64_t into = now % 24000; // a click on every beat of 120 BPM at 48 kHz
                    if (into < int64_t(r->click.size()))
                        out->buffers[0].data[k * 2] = 0.9f * r->click[size_t(into)];
                }
                return 0;
            }
        } rig;
        // The callback reads this table, so it must be filled before the device starts.
        rig.click.resize(size_t(Latency::clickLength(48000)));
        Latency::clickTable(rig.click.data(), int32_t(rig.click.size()), false, 48000);
        IOProcID id = 0;
        ASSERT_EQ(device.createIOProcID(&Rig::proc, &rig, id), kNoError);
        device.start(id);
        // 134,400 / 256 is 525 cycles; one more keeps the recording from falling short.
        device.runCycles(int(fullLength / 256) + 1);
        device.stop(id);

        auto m = Latency::analyze(rig.recorded, grid, 16384);
        EXPECT_EQ(m.samples, int64_t(delay));
        EXPECT_EQ(m.perBeat, (std::vector<int64_t>(3, delay)));
    }
}

TEST(LatencyAnalysis, RecordingFileIsReadAnalysedAndRemoved)
{
    auto url = Latency::recordingURL();
    EXPECT_EQ(url.filename().string().rfind("oxbane-studio-loopback-", 0), 0u);
    EXPECT_EQ(url.extension(), ".wav");
    // The prefix is 23 characters long; what remains has the length of a UUID with its hyphens, in
    // upper case.
    auto name = url.stem().string().substr(23);
    EXPECT_EQ(name.size(), 36u);
    EXPECT_EQ(name, QString::fromStdString(name).toUpper().toStdString());

    WAVFile::write(url, {recording({500, 501, 502}, fullLength)}, 48000);
    auto m = Latency::analyzeRecording(url, 48000);
    EXPECT_EQ(m.samples, 501);
    EXPECT_FALSE(std::filesystem::exists(url));

    // A broken file throws the reader's error and is removed all the same.
    {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the reader opens it.
        std::ofstream(url, std::ios::binary) << "RIFF....WAVEjunk";
    }
    EXPECT_ANY_THROW(Latency::analyzeRecording(url, 48000));
    EXPECT_FALSE(std::filesystem::exists(url));
}
