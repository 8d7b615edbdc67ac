#include "Platform/Audio/VirtualDevice.h"
#include "Platform/Units/LiveGraph.h"

#include <gtest/gtest.h>
#include <soxr.h>

#include <chrono>
#include <cmath>
#include <unistd.h>
#include <sys/resource.h>
#include <vector>

using namespace Platform;

namespace {

// A mono track that never crosses zero, so a silent frame in what the graph plays can only be
// the graph waiting for its converter.
std::vector<float> lifted(size_t frames, double rate) {
    std::vector<float> track(frames);
    for (size_t i = 0; i < frames; ++i)
        track[i] = float(0.5 + 0.3 * std::sin(2 * M_PI * 440 * double(i) / rate) + 0.1 * std::sin(double(i) * 0.37));
    return track;
}

// The track converted whole in one call of libsoxr with the very-high-quality recipe.
std::vector<float> convertedWhole(const std::vector<float>& track, double from, double to) {
    if (from == to) return track;
    std::vector<float> out(size_t(std::ceil(to * double(track.size()) / from)));
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    size_t made = 0;
    EXPECT_EQ(soxr_oneshot(from, to, 1, track.data(), track.size(), nullptr, out.data(), out.size(), &made, &io,
                           &quality, nullptr),
              nullptr);
    EXPECT_EQ(made, out.size());
    return out;
}

long voluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

} // namespace

// A track at another rate than the device's plays converted, from its first sample, looping
// round to it again: the graph starts at once and, where its worker has not converted that far
// yet, plays silence and waits there instead of skipping ahead. No cycle waits on the worker.
TEST(LiveGraph, PlaysATrackAtTheDeviceRateWhileItsWorkerConvertsIt) {
    struct Case {
        const char* what;
        double trackRate;
        size_t frames; // whole seconds, so the converted length is whole too
    };
    const Case cases[] = {{"up from 44.1 kHz", 44100, 4 * 44100},
                          {"down from 96 kHz", 96000, 2 * 96000},
                          {"at the device's own rate", 48000, 48000}};
    for (const Case& c : cases) for (const bool read : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (read ? ", read as it plays" : ", given whole"));
        Audio::VirtualDeviceConfig config;
        config.name = "Loop Box";
        config.uid = std::string("loop-box-") + std::to_string(::getpid());
        config.bufferFrames = 512;
        auto device = Audio::VirtualDevice::plug(config);
        const std::vector<float> track = lifted(c.frames, c.trackRate);
        const std::vector<float> want = convertedWhole(track, c.trackRate, 48000);
        ASSERT_EQ(want.size(), c.frames * 48000 / size_t(c.trackRate));

        // Every frame that sounded, left channel; room for the whole run, so the sink never allocates.
        // The silence while the worker converts is left out: on a busy machine the cycles run on ahead
        // of a starved worker, and their silence filled the room before the sound came.
        std::vector<float> played;
        played.reserve(3 * want.size() + 100000);
        // Its pages are touched now: a first touch inside a cycle faults, and on a busy machine the
        // fault can sleep, which the count below would take for the cycle waiting.
        played.resize(played.capacity());
        played.clear();
        device->setOutputSink([&](const oxb_audio_buffer_list& output, int64_t) {
            const oxb_audio_buffer& b = output.buffers[0];
            const size_t frames = b.bytes / (sizeof(float) * b.channels);
            for (size_t f = 0; f < frames && played.size() < played.capacity(); ++f)
                if (b.data[f * b.channels] != 0.0f)
                    played.push_back(b.data[f * b.channels]);
        });
        Units::LiveGraph graph;
        if (read)
            graph.play(Units::LiveGraph::TrackReader{int64_t(track.size()),
                                                     [&track](int64_t at, size_t n, float* out) {
                                                         std::copy_n(track.begin() + at, n, out);
                                                     }},
                       c.trackRate);
        else
            graph.play(track, c.trackRate);
        graph.start(device);

        long waited = 0;
        size_t sounding = 0;
        for (const auto give = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             sounding < want.size() + want.size() / 2 && std::chrono::steady_clock::now() < give;) {
            // The device's clock runs no faster than the reader: it keeps seconds ahead of a real one.
            while (read && graph.samplesAhead() < int64_t(config.bufferFrames) && std::chrono::steady_clock::now() < give)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            const size_t from = played.size();
            const long before = voluntarySwitches();
            device->runCycles(1);
            waited += voluntarySwitches() - before;
            for (size_t i = from; i < played.size(); ++i) sounding += played[i] != 0.0f;
        }
        EXPECT_EQ(waited, 0) << "a cycle waited";
        for (const auto give = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             !graph.isTrackConverted() && std::chrono::steady_clock::now() < give;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(graph.isTrackConverted());
        graph.stop();

        // What sounded, the waits taken out, is the conversion and then its start again.
        std::vector<float> heard;
        for (float x : played)
            if (x != 0.0f) heard.push_back(x);
        ASSERT_GE(heard.size(), want.size() + want.size() / 2);
        size_t differ = 0;
        for (size_t i = 0; i < heard.size(); ++i) differ += heard[i] != want[i % want.size()];
        EXPECT_EQ(differ, 0u);
        device->unplug();
    }
}
