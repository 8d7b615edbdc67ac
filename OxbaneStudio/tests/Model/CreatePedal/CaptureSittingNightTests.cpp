// A whole sitting of two simulated pedals of different drive through the session, played as a
// player would: the guitar for the pass, each pedal plugged in and switched on, pulled out when
// its card is written. Then the night's files, the board, naming, and a replay of the same audio.
#include "SessionTestSupport.h"

#include "RuruvavOzed/Capture/CaptureChecker.h"
#include "RuruvavOzed/Capture/CapturePassage.h"
#include "RuruvavOzed/Fitting/PedalProfile.h"
#include "RuruvavOzed/Sitting/SittingReplay.h"
#include "SittingLoop.h"
#include "SyntheticGuitar.h"

#include <QDateTime>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace OxbaneStudio;
using namespace OxbaneStudioTests;
using Platform::Audio::VirtualDevice;
using Phase = RuruvavOzed::Sitting::Phase::Kind;
using Sound = CaptureSession::SittingCardSound;
namespace fs = std::filesystem;

namespace {

std::string tidyErrors(const fs::path& page)
{
    const fs::path out = page.parent_path() / "tidy.txt";
    std::system(("tidy -e -q '" + page.string() + "' > /dev/null 2> '" + out.string() + "'").c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

using CaptureSittingNight = CaptureOnInterface;

TEST_F(CaptureSittingNight, TwoPedalsEachHeardRunFittedCardedAndOnTheBoard)
{
    auto loop = std::make_shared<SittingLoop>();
    auto config = interfaceConfig("sitting.two-pedals");
    config.loopProcessor = [loop](float* samples, uint32_t frames) { loop->process(samples, frames); };
    VirtualInterface rig(*session, config);
    const auto armed =
        playGuitarInto(rig.device(), OxbaneTestSupport::syntheticGuitar(RuruvavOzed::CapturePassage::shortPassage(), 48000));
    rig.device().setReturn(VirtualDevice::Return::loopProcessed);
    SteppedClock clock;
    clock.step = 0.005;
    session->clock = clock.clock();
    session->sittingEvaluations = 4;
    auto rack = std::make_shared<BoardRack>();
    session->rack = rack;
    pickInterface("sitting.two-pedals");

    // The player: the guitar into the return for the pass, then each pedal in turn, pulled out
    // once its card is written.
    std::vector<Phase> phases;
    session->changed = [&] {
        if (!session->sitting)
            return;
        const auto& phase = session->sitting->phase;
        if (phases.empty() || phases.back() != phase.kind)
            phases.push_back(phase.kind);
        if (phase.kind == Phase::pass && session->activity == CaptureSession::Activity::playing("the pass")) {
            rig.device().setReturn(VirtualDevice::Return::source);
            armed->store(true);
        } else if (phase.kind == Phase::listening) {
            rig.device().setReturn(VirtualDevice::Return::loopProcessed);
            loop->plugged = SittingLoop::next(session->sitting->pedals.size());
        } else if (phase.kind == Phase::done) {
            loop->plugged = SittingLoop::nothing;
        }
    };

    session->startSitting();
    const auto stillFor = [&](auto done) {
        while (!done() && session->activity.isBusy())
            handleNextEvents();
    };
    // Both pedals carded; then, listening for a third, the player ends the night during a probe.
    stillFor([&] {
        return session->sitting && session->sitting->phase.kind == Phase::listening && session->sitting->pedals.size() == 2
            && session->activity == CaptureSession::Activity::playing("listening");
    });
    ASSERT_TRUE(session->activity.isBusy()) << session->message << " / " << session->sitting->line();
    session->endSitting();
    waitForIdle();
    session->changed = nullptr;

    EXPECT_EQ(session->sitting->phase.kind, Phase::ended);
    EXPECT_EQ(session->sitting->line(), "2 pedals tonight \u2014 name them");
    const std::vector<Phase> firstPedal = {Phase::running, Phase::loopCheck, Phase::fitting, Phase::writing, Phase::done};
    EXPECT_TRUE(std::search(phases.begin(), phases.end(), firstPedal.begin(), firstPedal.end()) != phases.end());

    const auto& night = *session->night;
    const auto record = RuruvavOzed::SittingRecord::load(night.folder);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->cards.size(), 2u);
    for (const auto& card : record->cards) {
        SCOPED_TRACE(card.name);
        EXPECT_EQ(card.name.rfind("Pedal " + std::to_string(card.number) + " \u00b7 ", 0), 0u);
        EXPECT_TRUE(card.fitted);
        EXPECT_FALSE(card.flag) << *card.flag;
        const auto folder = night.cardFolder(card);
        ASSERT_TRUE(folder);
        const auto problems = RuruvavOzed::CaptureChecker::check(*folder);
        EXPECT_TRUE(problems.empty()) << problems.front().description();
        EXPECT_TRUE(RuruvavOzed::PedalProfile::load(folder->root));
        readNow(*session);
        for (const Sound sound : CaptureSession::allCardSounds)
            EXPECT_TRUE(session->cardSoundURL(card, sound)) << CaptureSession::phrase(sound);
    }
    // The two pedals sound apart: the ear heard them at levels of their own.
    ASSERT_EQ(session->sitting->pedals.size(), 2u);
    EXPECT_GT(std::abs(session->sitting->pedals[0].heardDBFS - session->sitting->pedals[1].heardDBFS), 1.0);
    EXPECT_EQ(tidyErrors(night.listenURL()), "");
    EXPECT_EQ(rack->held.board().size(), 2u);
    EXPECT_EQ(rack->profiled.size(), 2u);

    // Naming the second card renames its pedal on the board too.
    session->nameCard(2, "  Green fuzz ", "fuzz at 2 o'clock, tone noon");
    onDisk();
    EXPECT_EQ(RuruvavOzed::SittingRecord::load(night.folder)->cards[1].name, "Green fuzz");
    const auto named = std::count_if(rack->held.pedals.begin(), rack->held.pedals.end(),
                                     [](const RuruvavOzed::Pedal& p) { return p.name == "Green fuzz"; });
    EXPECT_EQ(named, 1);

    // The same audio replayed from files gives the same cards.
    const fs::path replayed = library / "replay";
    fs::create_directories(replayed);
    fs::copy_file(night.passURL(), replayed / "pass.wav");
    for (const auto& card : record->cards) {
        fs::create_directories(replayed / ("pedal-" + std::to_string(card.number)));
        fs::copy_file(*session->cardSoundURL(card, Sound::hardware),
                      replayed / ("pedal-" + std::to_string(card.number)) / "return.wav");
    }
    session->engine().close();
    const RuruvavOzed::SittingReplay replay(replayed, std::nullopt, session->sittingEvaluations);
    const auto [again, steps] = replay.run(QDateTime::currentDateTime());
    ASSERT_EQ(again.record.cards.size(), record->cards.size());
    for (size_t i = 0; i < record->cards.size(); ++i) {
        EXPECT_EQ(again.record.cards[i].number, record->cards[i].number);
        EXPECT_EQ(again.record.cards[i].fitted, record->cards[i].fitted);
        ASSERT_TRUE(again.record.cards[i].fitError && record->cards[i].fitError);
        EXPECT_NEAR(*again.record.cards[i].fitError, *record->cards[i].fitError, 1e-6);
    }
}
