#include "RuruvavOzed/Engine/DiskWriter.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include "Platform/Audio/VirtualDevice.h"
#include "TrackerEngine/record/te_record_bank.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace RuruvavOzed;
using namespace Platform::Audio;

namespace {

// A value every input carries at every frame, exact in a 24-bit file.
float knownSample(uint32_t channel, int64_t frame)
{
    int64_t v = (frame * 31 + int64_t(channel) * 1009) % 65536 - 32768;
    return float(v) / 8388608.0f;
}

std::filesystem::path writerScratch(const std::string& name)
{
    auto dir = std::filesystem::path(OXB_TEST_TMP) / "disk" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct BankDeleter {
    void operator()(te_record_bank* b) const { te_record_bank_destroy(b); }
};

// The recording half of the engine's cycle: from the punch-in on, every armed input goes into
// its ring, as the kernel does at the end of a cycle.
struct RecordingClient {
    te_record_bank* bank = nullptr;
    int64_t position = 0;
    int64_t punch = 0;
    static int32_t proc(const oxb_audio_buffer_list* in, const oxb_audio_time*, oxb_audio_buffer_list* out,
                        const oxb_audio_time*, void* self)
    {
        auto* c = static_cast<RecordingClient*>(self);
        uint32_t frames = out->buffers[0].bytes / (out->buffers[0].channels * 4);
        uint32_t skip = c->punch > c->position ? uint32_t(std::min<int64_t>(c->punch - c->position, frames)) : 0;
        te_bank_record(c->bank, in, skip, frames - skip);
        c->position += frames;
        return 0;
    }
};

VirtualDeviceConfig writerInputs()
{
    VirtualDeviceConfig c;
    c.uid = "disk-eight";
    c.inputBuffers = {8};
    c.outputBuffers = {2};
    c.bufferFrames = 256;
    return c;
}

std::vector<DiskWriter::Slot> slots(const std::filesystem::path& dir, int count, int64_t skip = 0)
{
    std::vector<DiskWriter::Slot> s;
    for (int i = 0; i < count; ++i)
        s.push_back({i, std::make_unique<WAVWriter>(dir / ("take-" + std::to_string(i) + ".wav"), 48000, 1, 0,
                                                    std::nullopt, ""),
                     skip, 0, {}});
    return s;
}

// The disk thread runs at normal priority, so on a busy machine it may get no time for longer
// than a ring lasts at the speeds these tests feed it. A real I/O thread would then overflow the
// rings (the bank's own tests cover that); these tests compare whole files, so the feed waits
// for the disk thread's progress to leave room for `frames` more in each of the first `rings`.
void waitForRoom(te_record_bank* bank, int rings, uint32_t frames)
{
    for (int ring = 0; ring < rings; ++ring) {
        while (te_bank_ring_pending(bank, ring) + frames >= TE_RING_SAMPLES)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

TEST(DiskWriter, EightInputsForSixtySecondsAreSampleIdentical)
{
    auto dir = writerScratch("eight");
    std::unique_ptr<te_record_bank, BankDeleter> bank(te_record_bank_create());
    for (int i = 0; i < 8; ++i)
        te_bank_set_rec_slot(bank.get(), i, i);
    VirtualDevice device(writerInputs());
    device.setInputSource([](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
        for (uint32_t k = 0; k < frames; ++k)
            out[k] = knownSample(channel, frame + k);
    });
    RecordingClient client{bank.get(), 0, 0};
    IOProcID id = 0;
    ASSERT_EQ(device.createIOProcID(&RecordingClient::proc, &client, id), kNoError);

    DiskWriter disk(DiskWriter::RingAccess::of(bank.get()), slots(dir, 8));
    disk.start();
    device.start(id);
    // 60 s of audio at twenty times real time: every 10 ms of wall time brings 200 ms of audio,
    // far less than a ring holds, so the disk thread keeps up with no drop-out when it gets its time.
    const int cycles = 60 * 48000 / 256;
    const auto begin = std::chrono::steady_clock::now();
    for (int c = 0; c < cycles; c += 75) {
        waitForRoom(bank.get(), 8, 75 * 256);
        device.runCycles(std::min(75, cycles - c));
        std::this_thread::sleep_until(begin + std::chrono::microseconds(int64_t(c + 75) * 256 * 1000000 / 48000 / 20));
    }
    device.stop(id);
    auto results = disk.finish();

    ASSERT_EQ(results.size(), 8u);
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(results[i].overflows, 0u);
        EXPECT_EQ(results[i].frames, 60 * 48000);
        auto contents = WAVFile::read(results[i].url);
        ASSERT_EQ(contents.channels.size(), 1u);
        const auto& samples = contents.channels[0];
        ASSERT_EQ(samples.size(), size_t(60 * 48000));
        size_t wrong = 0;
        for (size_t k = 0; k < samples.size(); ++k)
            wrong += samples[k] != knownSample(i, int64_t(k));
        EXPECT_EQ(wrong, 0u) << "input " << i;
    }
}

TEST(DiskWriter, SkipAndPunchInPlaceTheFirstSample)
{
    auto dir = writerScratch("skip");
    std::unique_ptr<te_record_bank, BankDeleter> bank(te_record_bank_create());
    te_bank_set_rec_slot(bank.get(), 0, 3);
    te_bank_set_rec_slot(bank.get(), 1, 3);
    VirtualDevice device(writerInputs());
    device.setInputSource([](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
        for (uint32_t k = 0; k < frames; ++k)
            out[k] = knownSample(channel, frame + k);
    });
    // The transport starts at 0 (pre-roll); the punch-in falls inside the fourth buffer.
    RecordingClient client{bank.get(), 0, 900};
    IOProcID id = 0;
    device.createIOProcID(&RecordingClient::proc, &client, id);
    std::vector<DiskWriter::Slot> s = slots(dir, 1, 512);
    s.push_back({1, std::make_unique<WAVWriter>(dir / "long-skip.wav", 48000, 1, 0, std::nullopt, ""), 1'000'000, 0, {}});
    DiskWriter disk(DiskWriter::RingAccess::of(bank.get()), std::move(s));
    disk.start();
    device.start(id);
    device.runCycles(40); // 10,240 frames, 9,340 of them after the punch-in
    device.stop(id);
    auto results = disk.finish();

    EXPECT_EQ(results[0].frames, 9340 - 512);
    auto take = WAVFile::read(results[0].url).channels[0];
    EXPECT_EQ(take.front(), knownSample(3, 900 + 512));
    EXPECT_EQ(take.back(), knownSample(3, 10239));
    // Skipping more than was recorded leaves a valid, empty file.
    EXPECT_EQ(results[1].frames, 0);
    EXPECT_EQ(WAVFile::info(results[1].url).frames, 0);
}

TEST(DiskWriter, StalledDiskCountsWhatTheRingDropped)
{
    auto dir = writerScratch("stall");
    std::unique_ptr<te_record_bank, BankDeleter> bank(te_record_bank_create());
    te_bank_set_rec_slot(bank.get(), 0, 0);
    VirtualDevice device(writerInputs());
    device.setInputSource([](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
        for (uint32_t k = 0; k < frames; ++k)
            out[k] = knownSample(channel, frame + k);
    });
    RecordingClient client{bank.get(), 0, 0};
    IOProcID id = 0;
    device.createIOProcID(&RecordingClient::proc, &client, id);
    // The thread is never started until the end: 6 s at 48 kHz arrive with nobody draining.
    DiskWriter disk(DiskWriter::RingAccess::of(bank.get()), slots(dir, 1));
    device.start(id);
    device.runCycles(6 * 48000 / 256);
    device.stop(id);
    auto results = disk.finish();
    EXPECT_EQ(results[0].overflows, uint64_t(6 * 48000 - int64_t(TE_RING_SAMPLES)));
    EXPECT_EQ(results[0].frames, int64_t(TE_RING_SAMPLES));
    auto take = WAVFile::read(results[0].url).channels[0];
    EXPECT_EQ(take.back(), knownSample(0, TE_RING_SAMPLES - 1));
}

// Runs only when started by the next test: records two inputs and dies without warning after
// `OXB_DISK_CHILD_FRAMES` frames have gone into the rings.
TEST(DiskWriterChild, RecordsUntilKilled)
{
    const char* dir = std::getenv("OXB_DISK_CHILD_DIR");
    if (!dir)
        GTEST_SKIP() << "helper of DiskWriter.KilledMidTakeLeavesReadableTakes";
    const int64_t frames = std::atoll(std::getenv("OXB_DISK_CHILD_FRAMES"));
    te_record_bank* bank = te_record_bank_create();
    te_bank_set_rec_slot(bank, 0, 0);
    te_bank_set_rec_slot(bank, 1, 1);
    auto* disk = new DiskWriter(DiskWriter::RingAccess::of(bank), slots(dir, 2));
    disk->start();
    std::vector<float> stereo(512);
    oxb_audio_buffer_list in{};
    in.count = 1;
    in.buffers[0] = {2, uint32_t(stereo.size() * 4), stereo.data()};
    const auto begin = std::chrono::steady_clock::now();
    for (int64_t at = 0; at < frames; at += 256) {
        for (uint32_t k = 0; k < 256; ++k) {
            stereo[k * 2] = knownSample(0, at + k);
            stereo[k * 2 + 1] = knownSample(1, at + k);
        }
        waitForRoom(bank, 2, 256);
        te_bank_record(bank, &in, 0, 256);
        // Ten times real time.
        std::this_thread::sleep_until(begin + std::chrono::microseconds((at + 256) * 100000 / 48000));
    }
    // What still waits in each ring now is all the disk thread can still miss, besides the block
    // it may hold in its scratch; the parent checks against it.
    std::ofstream(std::filesystem::path(dir) / "pending") << te_bank_ring_pending(bank, 0) << " "
                                                          << te_bank_ring_pending(bank, 1) << std::flush;
    kill(getpid(), SIGKILL);
}

TEST(DiskWriter, KilledMidTakeLeavesReadableTakes)
{
    auto dir = writerScratch("killed");
    const int64_t frames = 48000 * 8; // more than a ring holds
    pid_t child = fork();
    if (child == 0) {
        setenv("OXB_DISK_CHILD_DIR", dir.c_str(), 1);
        setenv("OXB_DISK_CHILD_FRAMES", std::to_string(frames).c_str(), 1);
        execl("/proc/self/exe", "disk-child", "--gtest_filter=DiskWriterChild.RecordsUntilKilled",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the helper should have died by SIGKILL";
    uint32_t pending[2] = {0, 0};
    std::ifstream(dir / "pending") >> pending[0] >> pending[1];

    for (uint32_t i = 0; i < 2; ++i) {
        auto contents = WAVFile::read(dir / ("take-" + std::to_string(i) + ".wav"));
        const auto& samples = contents.channels.at(0);
        // Lost at most: what was still in the ring, and the block the disk thread had taken out of
        // it but not yet written.
        EXPECT_LE(samples.size(), size_t(frames));
        EXPECT_LE(frames - int64_t(samples.size()), int64_t(pending[i] + DiskWriter::scratchSamples)) << "input " << i;
        EXPECT_LT(pending[i], TE_RING_SAMPLES);
        size_t wrong = 0;
        for (size_t k = 0; k < samples.size(); ++k)
            wrong += samples[k] != knownSample(i, int64_t(k));
        EXPECT_EQ(wrong, 0u);
    }
}
