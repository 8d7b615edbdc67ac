// The pedal page's demos from a fixture library: the notes without a take or a component, every
// cut equal to the demo cutter's in both channels, a broken take's failure in every row, a page
// closed mid-cut, and a demo looping through the pedal with its footswitch on Ctrl+B.

#include "FileReadWatch.h"
#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Model/Controller/Workers.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/PedalScreens/DemoBlock.h"
#include "OxbaneStudio/Views/PedalScreens/DemoCuts.h"
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "Platform/Audio/VirtualDevice.h"
#include "RuruvavOzed/Boards/BoardChain.h"
#include "RuruvavOzed/Boards/BoardSlot.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <QApplication>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <fstream>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

struct Demos : ::testing::Test {
    fs::path dir = StudioTest::scratch("pedal-demos");
    fs::path library = dir / "Pedals";
    fs::path take = library / "Blues Fuzz" / "di" / "short-c.wav";
    std::unique_ptr<EffectsRack> rack;
    QUuid dust;

    void SetUp() override {
        StudioTest::clearSettings();
        rack = std::make_unique<EffectsRack>(EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr);
        dust = *rack->own(SpacePedals::component(SpacePedal::tape), "Dust");
    }
    PedalDetailsSubject subject() const { return PedalDetails::of(*rack->registry().pedal(dust), *rack); }

    // The short passage played as a stereo take whose right channel differs from its left.
    void writeTake() {
        fs::create_directories(take.parent_path());
        const CapturePassage& passage = CapturePassage::shortPassage();
        const int rate = 48000;
        const auto frames = size_t(passage.frames(rate) + rate);
        std::vector<std::vector<float>> channels(2, std::vector<float>(frames));
        for (size_t i = 0; i < frames; ++i) {
            channels[0][i] = 0.5f * float(std::sin(2 * M_PI * 110 * double(i) / rate));
            channels[1][i] = 0.25f;
        }
        WAVFile::write(take, channels, rate);
    }
    static bool cut(const DemoCuts& cuts) { return !cuts.cuts().empty() || cuts.failure(); }
};

} // namespace

TEST_F(Demos, WithoutATakeOrAComponentTheNoteSaysWhyAndNoRowShows) {
    PedalDetailsSubject unbuilt = subject();
    unbuilt.component.reset();
    unbuilt.name = "Kessyl Drive";
    struct Case {
        bool take;
        PedalDetailsSubject subject;
        QString note;
    };
    const Case cases[] = {
        {false, subject(), "No demo yet: the library has no dry take. Create pedal records one."},
        {true, unbuilt, "No demo yet: Kessyl Drive is not built."},
    };
    for (const Case& c : cases) {
        if (c.take) writeTake();
        DemoCuts cuts(c.subject, library);
        ASSERT_TRUE(StudioTest::waitUntil([&] { return !cuts.isReading(); }));
        EXPECT_EQ(cuts.note(), c.note);
        EXPECT_TRUE(cuts.demos().empty());
        DemoBlock block(*rack, c.subject, cuts);
        StudioTest::shown(block, {480, 200});
        EXPECT_EQ(block.findChild<WrappedText*>("DemoNote")->text(), c.note);
        EXPECT_TRUE(block.findChild<WrappedText*>("DemoNote")->isVisible());
        EXPECT_TRUE(block.findChildren<QWidget*>(QRegularExpression("^DemoRow-")).isEmpty());
    }
}

TEST_F(Demos, EveryCutIsTheDemoCutOfTheLeftChannelInBothChannels) {
    writeTake();
    DemoCuts cuts(subject(), library);
    // The take is looked for on a worker; until then the note and the plan are empty.
    EXPECT_TRUE(cuts.note().isEmpty());
    EXPECT_TRUE(cuts.demos().empty());
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !cuts.isReading(); }));
    EXPECT_EQ(cuts.note(), "Demos: the short passage of the Blues Fuzz dry take, looping live through Dust \u2014 turn its knobs as it plays.");
    ASSERT_FALSE(cuts.demos().empty());
    DemoBlock block(*rack, subject(), cuts);
    // The cut starts when the event loop turns after the take was found, so until then the page is reading.
    const auto rows = [&] { return block.findChildren<WrappedText*>("DemoLine"); };
    ASSERT_EQ(rows().size(), qsizetype(cuts.demos().size()));
    EXPECT_EQ(rows().front()->text(), "Reading the dry take\u2026");
    EXPECT_FALSE(block.findChild<StudioButton*>("DemoPlay")->isEnabled());
    StudioTest::shown(block, {480, 400});

    ASSERT_TRUE(StudioTest::waitUntil([&] { return cut(cuts); }));
    ASSERT_FALSE(cuts.failure()) << cuts.failure()->toStdString();
    const WAVFile::Contents read = WAVFile::read(take);
    for (const PedalDemo& demo : cuts.demos()) {
        const std::vector<float> expected = PedalDemos::cut(read.channels[0], read.info.sampleRate, CapturePassage::shortPassage(), demo);
        const DemoCut& made = cuts.cuts().at(demo.id);
        EXPECT_EQ(made.rate, 48000);
        EXPECT_EQ(made.channels[0], expected) << demo.id;
        EXPECT_EQ(made.channels[1], expected) << demo.id;
        EXPECT_EQ(cuts.id(demo), (take / demo.id).string());
    }
    StudioTest::settle();
    EXPECT_EQ(rows().front()->text(), QString::fromStdString(cuts.demos().front().line));
    EXPECT_TRUE(block.findChild<StudioButton*>("DemoPlay")->isEnabled());
    // Each demo's length is written in digits of one width, so that the lengths line up row under row.
    qsizetype lengths = 0;
    for (const QWidget* child : block.findChildren<QWidget*>()) {
        const auto* text = dynamic_cast<const StudioText*>(child);
        if (!text || !text->text().endsWith(" s")) continue;
        ++lengths;
        const QFontMetrics metrics(text->font());
        for (char digit = '1'; digit <= '9'; ++digit)
            EXPECT_EQ(metrics.horizontalAdvance(QChar(digit)), metrics.horizontalAdvance(QChar('0'))) << text->text().toStdString() << digit;
    }
    EXPECT_EQ(lengths, qsizetype(cuts.demos().size()));
    StudioTest::grabBothAppearances(block, "pedal-page", "demos-ready");
}

// The page is made on the window's thread, which looks through none of the library for the take: on
// a disk whose every look takes 200 ms it is found on a worker, and the plan follows.
TEST_F(Demos, ThePageLooksForTheTakeOffTheWindowsThread) {
    writeTake();
    FileReadWatch::arm(library.string(), true);
    DemoCuts cuts(subject(), library);
    const int onTheWindow = FileReadWatch::onGUIThread;
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !cuts.isReading(); }));
    FileReadWatch::disarm();
    EXPECT_EQ(onTheWindow, 0) << "the window's thread looked at " << FileReadWatch::lastRead();
    ASSERT_TRUE(cuts.take());
    EXPECT_EQ(cuts.take()->url, take);
    EXPECT_FALSE(cuts.demos().empty());
}

TEST_F(Demos, ABrokenTakePutsTheFailureInEveryRow) {
    fs::create_directories(take.parent_path());
    std::ofstream(take) << "RIFF but not a wave at all";
    DemoCuts cuts(subject(), library);
    DemoBlock block(*rack, subject(), cuts);
    StudioTest::shown(block, {480, 400});
    StudioTest::grabBothAppearances(block, "pedal-page", "demos-reading");
    ASSERT_TRUE(StudioTest::waitUntil([&] { return cut(cuts); }));
    ASSERT_TRUE(cuts.failure());
    EXPECT_TRUE(cuts.failure()->startsWith("The dry take could not be read: ")) << cuts.failure()->toStdString();
    EXPECT_TRUE(cuts.cuts().empty());
    StudioTest::settle();
    const auto lines = block.findChildren<WrappedText*>("DemoLine");
    ASSERT_FALSE(lines.isEmpty());
    for (WrappedText* line : lines) EXPECT_EQ(line->text(), *cuts.failure());
    for (StudioButton* play : block.findChildren<StudioButton*>("DemoPlay")) EXPECT_FALSE(play->isEnabled());
    StudioTest::grabBothAppearances(block, "pedal-page", "demos-failed");
}

TEST_F(Demos, APageClosedMidCutGetsNothingPublished) {
    writeTake();
    int published = 0;
    {
        DemoCuts cuts(subject(), library);
        QObject::connect(&cuts, &DemoCuts::changed, [&] { ++published; });
    }
    OxbaneStudio::workPool().waitForDone();
    StudioTest::settle();
    EXPECT_EQ(published, 0);
}

// What the interface plays, from the first sound on: the demo's loop as the listener hears it.
struct Heard {
    std::mutex lock;
    std::vector<float> left;
    std::vector<float> sound() {
        std::lock_guard<std::mutex> hold(lock);
        const auto first = std::find_if(left.begin(), left.end(), [](float s) { return s != 0; });
        return {first, left.end()};
    }
    void clear() {
        std::lock_guard<std::mutex> hold(lock);
        left.clear();
    }
};

// The samples' first sound on, as the interface's recording is compared with them.
std::vector<float> fromTheFirstSound(const std::vector<float>& samples) {
    const auto first = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0; });
    return {first, samples.end()};
}

TEST_F(Demos, ADemoLoopsThroughThePedalAndCtrlBBypassesIt) {
    writeTake();
    Platform::Audio::VirtualDeviceConfig config;
    config.name = "Demo Box";
    config.uid = "Demo Box-" + std::to_string(::getpid());
    const auto device = Platform::Audio::VirtualDevice::plug(config);
    Heard heard;
    device->setOutputSink([&heard](const oxb_audio_buffer_list& output, int64_t) {
        const auto& b = output.buffers[0];
        std::lock_guard<std::mutex> hold(heard.lock);
        for (uint32_t i = 0; i < b.bytes / sizeof(float); i += b.channels) heard.left.push_back(b.data[i]);
    });
    AudioDeviceInfo info;
    info.id = device->id();
    info.name = "Demo Box";
    rack->setDevice(info);
    rack->setVolume(0.9);
    // The studio's EQ turned down: a pedal that sounds alike however the graph cuts its blocks, so the
    // interface's stream can be held against an offline render sample for sample.
    PedalDetailsSubject eq = subject();
    eq.name = "EQ";
    eq.component = EffectComponent::eq;
    eq.values = {{"0", -6.0f}};
    DemoCuts cuts(eq, library);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return cut(cuts); }));
    ASSERT_GE(cuts.demos().size(), 2u);
    DemoBlock block(*rack, eq, cuts);
    StudioTest::shown(block, {520, 400});
    EXPECT_EQ(block.findChild<StudioButton*>("DemoFootswitch"), nullptr) << "only the looping row has one";
    const auto play = [&](size_t row) { QTest::mouseClick(block.findChildren<StudioButton*>("DemoPlay").at(qsizetype(row)), Qt::LeftButton); };
    const auto listen = [&](size_t frames) {
        heard.clear();
        device->runCycles(int(frames / config.bufferFrames) + 8);
    };

    // Engaged, the first time round the loop is the cut rendered through the pedal offline, at the
    // host's volume.
    play(0);
    ASSERT_EQ(rack->playingDemo(), cuts.id(cuts.demos().front())) << rack->message();
    const std::vector<float>& first = cuts.cuts().at(cuts.demos().front().id).channels[0];
    BoardSlot slot;
    slot.component = *eq.component;
    slot.values = eq.values;
    const std::vector<float> rendered = PedalDemos::chain(slot, 48000)->render(first);
    listen(first.size());
    const std::vector<float> engaged = heard.sound();
    const std::vector<float> offline = fromTheFirstSound(rendered);
    ASSERT_GE(engaged.size(), offline.size());
    double worst = 0;
    for (size_t i = 0; i < offline.size(); ++i) worst = std::max(worst, double(std::abs(engaged[i] - 0.9f * offline[i])));
    EXPECT_LT(worst, 1e-4);
    const std::vector<float> dry = fromTheFirstSound(first);
    double change = 0;
    for (size_t i = 0; i < dry.size() && i < offline.size(); ++i) change = std::max(change, double(std::abs(offline[i] - dry[i])));
    EXPECT_GT(change, 0.05) << "the pedal changes the sound";

    StudioTest::settle();
    ASSERT_EQ(block.findChildren<StudioButton*>("DemoFootswitch").size(), 1);
    EXPECT_EQ(block.findChild<StudioText*>("DemoLooping")->text(), "looping \u00B7 pedal on");
    StudioTest::grabBothAppearances(block, "pedal-page", "demos-looping");

    // Ctrl+B toggles the footswitch while it is on screen; the block follows.
    QApplication::setActiveWindow(block.window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(block.window()));
    // A button's shortcut clicks it as a press seen on screen: the click lands a moment later.
    QTest::keyClick(&block, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(StudioTest::waitUntil([&] { return !rack->demoOn(); }));
    StudioTest::settle();
    EXPECT_EQ(block.findChild<StudioButton*>("DemoFootswitch")->accessibleDescription(), "Bypassed");
    EXPECT_EQ(block.findChild<StudioText*>("DemoLooping")->text(), "looping \u00B7 bypassed");
    QTest::keyClick(&block, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(StudioTest::waitUntil([&] { return rack->demoOn(); }));

    // Another row's button switches the loop to its demo, switched in; bypassed before a cycle has
    // run, the loop is the cut itself at the host's volume, round after round.
    StudioTest::settle();
    play(1);
    ASSERT_EQ(rack->playingDemo(), cuts.id(cuts.demos()[1]));
    EXPECT_TRUE(rack->demoOn());
    rack->setDemoOn(false);
    const std::vector<float>& whole = cuts.cuts().at(cuts.demos()[1].id).channels[0];
    const size_t lead = whole.size() - fromTheFirstSound(whole).size();
    listen(2 * whole.size());
    const std::vector<float> bypassed = heard.sound();
    ASSERT_GE(bypassed.size(), 2 * whole.size() - lead);
    size_t off = 0;
    for (size_t i = 0; i < 2 * whole.size() - lead; ++i)
        if (std::abs(bypassed[i] - 0.9f * whole[(lead + i) % whole.size()]) > 1e-6f && !off++) ADD_FAILURE() << "frame " << i;
    EXPECT_EQ(off, 0u);

    // The same button stops it; with no loop there is no footswitch, and Ctrl+B does nothing.
    StudioTest::settle();
    play(1);
    EXPECT_FALSE(rack->playingDemo());
    StudioTest::settle();
    EXPECT_EQ(block.findChild<StudioButton*>("DemoFootswitch"), nullptr);
    const bool on = rack->demoOn();
    QTest::keyClick(&block, Qt::Key_B, Qt::ControlModifier);
    StudioTest::settle();
    EXPECT_EQ(rack->demoOn(), on);
    rack->setDevice(std::nullopt);
}
