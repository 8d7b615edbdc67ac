/*
 * Checks an EQ session first as pure state, then as sound. The table test opens sessions on a
 * track with or without an EQ, edits them and asks whether anything differs from the start. The
 * audition test plays a looped tone through a virtual device, whose cycles it runs by hand, and
 * compares the measured output peak with the response the shape itself predicts. Both build their
 * shapes with one helper, so equal gains give equal shapes.
 */
#include "OxbaneStudio/Model/EffectsHost/TrackEQSession.h"
#include "OxbaneStudio/tests/Model/EffectsHost/EffectsTestApp.h"

#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/VirtualDevice.h"
#include "Platform/Units/EffectUnit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <unistd.h>

using namespace OxbaneStudio;
using RuruvavOzed::EQShape;

namespace {

EQShape boosted(double gain) {
    return EQShape::shaped([&](auto& bands) {
        bands[3].frequency = 1000;
        bands[3].gain = gain;
    });
}

} // namespace

TEST(TrackEQSession, ChangedComparesWithWhatTheTrackHad) {
    using Current = std::optional<std::pair<EQShape, bool>>;
    // An empty current stands for a track that has no EQ; otherwise it holds the shape and whether
    // it is on.
    struct Case {
        const char* what;
        Current current;
        std::function<void(TrackEQSession&)> edit;
        bool changed;
    };
    const Case cases[] = {
        {"no EQ, left flat", std::nullopt, [](TrackEQSession&) {}, false},
        {"no EQ, switched off and on", std::nullopt, [](TrackEQSession& s) { s.setOn(false); s.setOn(true); }, false},
        {"no EQ, a point moved", std::nullopt, [](TrackEQSession& s) { s.setShape(boosted(3)); }, true},
        {"moved and back", Current{{boosted(3), true}},
         [](TrackEQSession& s) { s.setShape(boosted(5)); s.setShape(boosted(3)); }, false},
        {"switched off", Current{{boosted(3), true}}, [](TrackEQSession& s) { s.setOn(false); }, true},
        {"removed", Current{{boosted(3), true}}, [](TrackEQSession& s) { s.setRemoved(true); }, true},
        {"removed without an EQ", std::nullopt, [](TrackEQSession& s) { s.setRemoved(true); }, false},
    };
    for (const Case& c : cases) {
        TrackEQSession session(c.current);
        EXPECT_EQ(session.hadEQ(), c.current.has_value()) << c.what;
        EXPECT_EQ(session.shape(), c.current ? c.current->first : EQShape::flat()) << c.what;
        // Holds for every row: the rows with an EQ all pass true, and a session without one also
        // starts on. That is why switching off and on again counts as no change.
        EXPECT_TRUE(session.on()) << c.what;
        c.edit(session);
        EXPECT_EQ(session.changed(), c.changed) << c.what;
    }
}

TEST(TrackEQSession, AuditionPlaysTheTrackThroughTheEQOnItsOwnGraph) {
    TrackEQSession session(std::pair{boosted(6), true});
    // With no samples the session reports why through its message and stays stopped.
    session.start(std::vector<float>{}, 48000, std::nullopt, 1);
    EXPECT_EQ(session.message(), "Nothing is recorded on this track yet.");
    EXPECT_FALSE(session.isPlaying());

    auto device = plugDevice("Audition Box");
    std::atomic<float> peak{0};
    measureOutputPeak(*device, peak);

    // A second of 1 kHz at half scale, looped (whole cycles, so the loop has no seam).
    std::vector<float> tone(48000);
    // One cycle is 48 samples, so the buffer holds exactly 1000 cycles, and sample 12 of each
    // lands on the crest: the dry peak is 0.5.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * float(std::sin(2 * M_PI * 1000.0 * double(i) / 48000.0));
    // The device's clock runs only when the test runs cycles, as fast as it can: each run waits for
    // the audition's reader to be that far ahead, as it is of a device in real time.
    const auto run = [&](int cycles) {
        // Ends early if there is no graph, and gives up after 30 seconds, so a stalled reader
        // shows as a failed level and not as a hang. For 100 cycles it waits for 25600 samples.
        for (const auto give = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             session.graph() && session.graph()->samplesAhead() < int64_t(cycles) * 256 &&
             std::chrono::steady_clock::now() < give;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        device->runCycles(cycles);
    };
    const auto heard = [&](const EQShape& shape, bool on) {
        session.setShape(shape);
        session.setOn(on);
        run(100); // the filters settle
        // Cleared only after settling, so the peak of the previous setting or of the transition
        // can't leak into this reading.
        peak.store(0);
        run(100);
        // Decibels relative to the dry peak: 0.5 gives 0 dB, 0.25 about -6 dB.
        return 20 * std::log10(peak.load() / 0.5);
    };

    session.start(tone, 48000, device->id(), 1);
    ASSERT_TRUE(session.isPlaying()) << session.message();
    EXPECT_EQ(session.message(), "");
    EXPECT_NEAR(heard(boosted(6), true), boosted(6).response(1000, 48000), 0.2);
    // Each move reaches the running unit at once; bypassed, the track is heard as it is.
    EXPECT_NEAR(heard(boosted(-9), true), boosted(-9).response(1000, 48000), 0.2);
    EXPECT_NEAR(heard(boosted(-9), false), 0.0, 0.2);
    EXPECT_NEAR(heard(boosted(-9), true), boosted(-9).response(1000, 48000), 0.2);

    // Starting again replaces the audition; stopping leaves nothing running.
    session.start(tone, 48000, device->id(), 1);
    EXPECT_TRUE(session.isPlaying());
    // Two auditions summed in phase would read about 6 dB higher, far outside the 0.2 dB
    // tolerance.
    EXPECT_NEAR(heard(boosted(-9), true), boosted(-9).response(1000, 48000), 0.2) << "one audition, not two summed";
    session.stop();
    EXPECT_FALSE(session.isPlaying());
    EXPECT_FALSE(session.graph());

    device->unplug();
    session.start(tone, 48000, device->id(), 1);
    EXPECT_FALSE(session.isPlaying());
    // Finding the prefix at position 0 means the message starts with it; the reason that follows
    // is left open.
    EXPECT_EQ(session.message().rfind("The audition did not start: ", 0), 0u) << session.message();
}
