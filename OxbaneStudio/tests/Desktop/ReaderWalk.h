// The studio walked by the keyboard with a screen reader listening (hear_keys.py on the accessibility
// bus), on a desktop of its own: the built executable under a window manager, a song of three tracks
// (the second named Guitar) on a JACK server of the test's own, the assistant on a model server on
// 127.0.0.1. The walks' fixture and what they print.
#pragma once

#include "ChatDesktop.h"
#include "DesktopTest.h"
#include "ReaderEar.h"

#include "Platform/Audio/tests/JackTestServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace OxbaneStudioDesktop {

namespace fs = std::filesystem;

inline constexpr const char* readerJackServer = "oxb-test-reader"; // one name in every run (see JackTestServer)

// Every stop of a walk says what it is: a name a reader can say, and no filler.
inline void expectEveryStopNamed(const Hearing& walk, const std::string& where)
{
    EXPECT_FALSE(walk.stops.empty()) << where << ": Tab stopped nowhere";
    for (size_t i = 0; i < walk.stops.size(); ++i) {
        const Heard& stop = walk.stops[i];
        EXPECT_FALSE(stop.name.empty()) << where << ": stop " << i + 1 << " (" << stop.role << ") has no name";
        EXPECT_NE(stop.role, "filler") << where << ": stop " << i + 1 << " \"" << stop.name << "\" is a filler";
    }
}

inline void print(const std::string& title, const std::string& text)
{
    std::printf("%s\n%s", title.c_str(), text.c_str());
    std::fflush(stdout);
}

class ReaderWalk : public DesktopTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
        ASSERT_TRUE(server.listening());
        jackd = std::make_unique<Platform::Audio::Test::JackTestServer>(
            readerJackServer, std::vector<std::string>{}, std::vector<std::string>{"-r", "48000", "-p", "256"},
            fs::path(OXB_TEST_TMP) / "reader-jackd.log");
        ASSERT_TRUE(jackd->waitUntilUp()) << "the test's JACK server did not start: " << jackd->account();
    }

    // Three tracks, the second named Guitar, on the test's JACK server.
    void start(const std::string& test)
    {
        song = makeThreeTrackSong(test, std::string("jack:") + readerJackServer, "Guitar");
        std::vector<std::string> environment = sessionEnvironment();
        environment.push_back(std::string("JACK_DEFAULT_SERVER=") + readerJackServer);
        environment.push_back("OXB_AUDIO_BACKENDS=jack");
        studio = std::make_unique<StudioProcess>(fs::path(OXB_TEST_TMP) / test, std::vector<std::string>{song.string()},
                                                 environment, modelServerSettings(server));
        const auto window = watch.waitForMappedWindow("Oxbane Studio", windowLimit, studio->pidfd());
        ASSERT_TRUE(window.has_value()) << "no window titled \"Oxbane Studio\" was mapped; the studio said:\n"
                                        << studio->standardError();
    }

    // Zorlo shown, its models read.
    void openZorlo()
    {
        ASSERT_NO_FATAL_FAILURE(clickControl(*studio, "Zorlo"));
        ASSERT_TRUE(server.waitForModelList(windowLimit)) << "the studio never asked for the models";
        ASSERT_NO_FATAL_FAILURE(expectGone(*studio, readingModels));
    }
    // Zorlo shown and a chat begun with "hello".
    void sendAChat()
    {
        ASSERT_NO_FATAL_FAILURE(openZorlo());
        ASSERT_NO_FATAL_FAILURE(typeInto(*studio, composerField, "hello"));
        ASSERT_TRUE(pressKey("Return"));
        ASSERT_TRUE(server.waitForChat(controlLimit)) << "Return sent nothing; the studio said:\n" << studio->standardError();
    }

    void quit()
    {
        ASSERT_TRUE(pressKey("ctrl+q"));
        ASSERT_NO_FATAL_FAILURE(expectCleanExit(*studio, studio->waitForEnd(windowLimit)));
    }

    LoopbackModelServer server;
    std::unique_ptr<Platform::Audio::Test::JackTestServer> jackd;
    fs::path song;
    std::unique_ptr<StudioProcess> studio;
};

} // namespace OxbaneStudioDesktop
