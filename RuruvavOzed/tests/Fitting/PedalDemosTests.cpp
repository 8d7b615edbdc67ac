// Demo cuts: which dry take they come from, which bars they cover, how they are cut, and the
// fingerprint that keeps a stale cached demo from being played.
#include "RuruvavOzed/Fitting/PedalDemos.h"

#include "RuruvavOzed/Boards/EffectComponent.h"
#include "RuruvavOzed/tests/Capture/CaptureFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

// A dry take has to pass two tests, a known passage in its file name and a visible di folder above
// it, and the newest file that passes both is the one returned.
TEST(PedalDemos, DryTakesAreKnownByTheirPassageAndFolder)
{
    const auto library = CaptureFixture::library("demos-takes");
    // The temporary stream closes at the end of its own statement, before the age is set; closing
    // it later would write the byte then and make the file look new again. Ages count back from
    // now, so 0 seconds is the newest.
    const auto put = [&](const std::string& relative, std::chrono::seconds age) {
        const auto file = library / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
        fs::last_write_time(file, fs::file_time_type::clock::now() - age);
    };
    const struct {
        std::string file;
        bool counts;
    } cases[] = {
        {"p/di/g/b/standard-c-1.wav", true}, {"p/di/g/b/standard-c.wav", true}, {"p/di/g/b/short-c-3.wav", true},
        {"p/di/g/b/standard-cx-1.wav", false}, {"p/di/g/b/vsweep-1.wav", false}, {"p/di/g/b/short-c-1.WAV", false},
        {"p/reamp/standard-c-1.wav", false},  {"p/di/.hidden/short-c-1.wav", false},
    };
    for (const auto& c : cases) {
        const auto name = fs::path(c.file).filename().string();
        // Only the cases that count check passage(): a refused file can still have a good name, as
        // standard-c-1.wav has under reamp and short-c-1.wav under .hidden, where the folder alone
        // rules it out.
        if (c.counts) {
            EXPECT_TRUE(PedalDemos::passage(name)) << c.file;
        }
        // Each case alone in a fresh library, as the newest file.
        fs::remove_all(library);
        put(c.file, std::chrono::seconds(0));
        const auto take = PedalDemos::dryTake(library);
        EXPECT_EQ(take.has_value(), c.counts) << c.file;
        if (take) {
            EXPECT_EQ(take->bytes, 1);
        }
    }
    fs::remove_all(library);
    put("a/di/g/b/short-c-1.wav", std::chrono::seconds(100));
    put("b/di/g/b/standard-c-1.wav", std::chrono::seconds(10));
    // The newest file of the three, but not a dry one, so the 10 second old take in b must win
    // over the 100 second old take in a.
    put("c/reamp/short-c-1.wav", std::chrono::seconds(0));
    const auto newest = PedalDemos::dryTake(library);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->url.filename(), "standard-c-1.wav");
    EXPECT_EQ(newest->passage.id, CapturePassage::standard().id);
    // A library folder that does not exist gives no take rather than an exception.
    EXPECT_FALSE(PedalDemos::dryTake(library / "missing"));
}

TEST(PedalDemos, PlansTheDemoTableOnEachPassage)
{
    using R = CapturePassage::BarRange;
    const auto ids = [](const std::vector<PedalDemo>& demos) {
        std::vector<std::pair<std::string, R>> out;
        for (const auto& d : demos)
            out.emplace_back(d.id, d.bars);
        return out;
    };
    // The end bar is not part of the demo: {4, 9} covers bars 4 to 8. The standard demos are five
    // bars long, the short ones below four.
    EXPECT_EQ(ids(PedalDemos::plan(CapturePassage::standard())),
              (std::vector<std::pair<std::string, R>>{
                  {"riff", {4, 9}}, {"chords", {20, 25}}, {"notes", {28, 33}}, {"mutes", {36, 41}}, {"dynamics", {52, 57}}}));
    const auto shortPlan = PedalDemos::plan(CapturePassage::shortPassage());
    EXPECT_EQ(ids(shortPlan), (std::vector<std::pair<std::string, R>>{{"riff", {2, 6}},
                                                                       {"chords", {6, 10}},
                                                                       {"notes", {10, 14}},
                                                                       {"mutes+vsweep", {14, 18}},
                                                                       {"dynamics", {18, 22}}}));
    EXPECT_EQ(shortPlan[3].title, "Palm mutes");
    // Bars 2 up to 6 are four bars of about 2.61 seconds.
    EXPECT_NEAR(shortPlan[0].seconds(), 10.43, 0.01);

    // A bar longer than the longest demo still gives one-bar demos.
    CapturePassage slow = CapturePassage::standard();
    // At 10 beats a minute one beat alone takes 6 seconds.
    slow.bpm = 10;
    for (const auto& d : PedalDemos::plan(slow))
        EXPECT_EQ(d.bars.end - d.bars.start, 1) << d.id;
}

TEST(PedalDemos, CutsFadeInAndOut)
{
    const auto& passage = CapturePassage::standard();
    const auto riff = PedalDemos::plan(passage)[0];
    // With a take of all ones the cut shows its own gain. The fade is a straight line over 480
    // samples, 10 ms at this rate: sample 240 is 240/480 = 0.5 and sample 480 is the first at full
    // level.
    const std::vector<float> take(size_t(passage.frames(48000)), 1.0f);
    const auto cut = PedalDemos::cut(take, 48000, passage, riff);
    EXPECT_EQ(int64_t(cut.size()), passage.barStart(9, 48000) - passage.barStart(4, 48000));
    EXPECT_EQ(cut[0], 0.0f);
    EXPECT_FLOAT_EQ(cut[240], 0.5f);
    EXPECT_EQ(cut[480], 1.0f);
    EXPECT_EQ(cut.back(), 0.0f);

    // 100 samples fade over half their length; a take that ends before the demo gives nothing.
    PedalDemo tiny = riff;
    // The take stops 100 samples into the riff, so the cut is 100 long and each fade gets 50:
    // sample 25 is 25/50 = 0.5, sample 49 is 49/50 = 0.98, and sample 50 is (99 - 50)/50 = 0.98 on
    // the way down.
    const std::vector<float> short100(size_t(passage.barStart(4, 48000) + 100), 1.0f);
    const auto hundred = PedalDemos::cut(short100, 48000, passage, tiny);
    ASSERT_EQ(hundred.size(), 100u);
    EXPECT_FLOAT_EQ(hundred[25], 0.5f);
    EXPECT_FLOAT_EQ(hundred[49], 0.98f); // the fade in's last sample and the fade out's first meet
    EXPECT_FLOAT_EQ(hundred[50], 0.98f);
    EXPECT_TRUE(PedalDemos::cut(std::vector<float>(10, 1.0f), 48000, passage, riff).empty());
}

TEST(PedalDemos, TheFingerprintFollowsTakePedalAndKnobs)
{
    const DryTake take{"/lib/p/di/g/b/short-c-1.wav", CapturePassage::shortPassage(),
                       std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)), 1234};
    const EffectComponent drive{EffectComponent::code("aufx"), EffectComponent::code("drve"), EffectComponent::code("Oxbn")};
    const ParameterValues knobs{{"1", 0.5f}, {"0", 1.0f}};
    const auto base = PedalDemos::fingerprint(take, drive, knobs);
    // The fingerprint becomes part of a file name below, so it may hold lowercase hex digits only.
    EXPECT_EQ(base.find_first_not_of("0123456789abcdef"), std::string::npos);
    ParameterValues turned = knobs;
    turned["1"] = 0.6f;
    DryTake newer = take;
    newer.modified += std::chrono::seconds(1);
    const EffectComponent other{drive.type, EffectComponent::code("fuzz"), drive.manufacturer};
    // Each of these differs from the base in one input alone, so an input the fingerprint ignored
    // would show up as an equal string.
    for (const auto& changed : {PedalDemos::fingerprint(take, drive, turned), PedalDemos::fingerprint(newer, drive, knobs),
                                PedalDemos::fingerprint(take, other, knobs)})
        EXPECT_NE(changed, base);
    // The same knobs listed in another order are the same sound and must find the same cached
    // demo.
    EXPECT_EQ(PedalDemos::fingerprint(take, drive, ParameterValues{{"0", 1.0f}, {"1", 0.5f}}), base);

    // The folder is the pedal's name in lowercase with a hyphen for the space; the file joins the
    // demo's id and the fingerprint, so a changed take or knob leads to another file.
    const auto url = PedalDemos::url("Big Muff", PedalDemos::plan(take.passage)[3], base, "/cache");
    EXPECT_EQ(url, fs::path("/cache/big-muff") / ("mutes+vsweep-" + base + ".wav"));
    EXPECT_EQ(PedalDemos::cacheFolder("org.oxbane.studio").filename(), "pedal-demos");
}
