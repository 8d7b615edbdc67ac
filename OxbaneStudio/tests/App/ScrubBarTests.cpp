// The scrub bar: its span text or the tracks' tools, the lane's bar numbering and geometry, and a
// scrub that keeps the song playing and seeks once at the release, to the bar unless Alt is held.

#include "StudioTestSupport.h"

#include "../support/Mouse.h"
#include "VirtualRig.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/TimelineGeometry.h"
#include "OxbaneStudio/Views/Shell/ScrubBarView.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;

namespace {

// A song on a virtual interface whose cycles run a few times faster than real time.
struct ScrubTest : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    std::unique_ptr<StudioTest::VirtualRig> rig;

    void SetUp() override
    {
        Platform::Audio::VirtualDeviceConfig config;
        config.name = "Scrub Box";
        config.uid = "test.scrub";
        rig = std::make_unique<StudioTest::VirtualRig>(config, 4);
        SongDocument document = model.createSong(StudioTest::scratch("scrub") / "Song.talvek", "Scrub");
        document.song.deviceUID = config.uid;
        model.load(std::move(document), true);
        rig->drive(model.engine);
    }
    void TearDown() override
    {
        model.stop();
        model.closeSong();
        rig->halt();
    }
};

} // namespace

TEST(ScrubLane, BarStepsAndSpans)
{
    struct Case {
        double perBar;
        qint64 step;
    };
    // 3,608 bars (a two-hour take) across 700 points leave 0.194 points a bar: 256 bars span 49.7.
    for (const Case c : {Case{10.625, 4}, Case{34, 1}, Case{33.9, 2}, Case{1, 64}, Case{1.07, 32}, Case{0.5, 128},
                         Case{0.54, 64}, Case{700.0 / 3608, 256}, Case{0.01, 4096}})
        EXPECT_EQ(ScrubLaneView::barStep(c.perBar), c.step) << c.perBar;
    EXPECT_EQ(ScrubBar::span(8, 5), QStringLiteral("8 bars \u00B7 0:05"));
    EXPECT_EQ(ScrubBar::span(40, 600), QStringLiteral("40 bars \u00B7 10:00"));
    EXPECT_EQ(TimelineGeometry::sample(50, 100, 999), 499);
}

TEST_F(ScrubTest, TheLeftCellShowsTheSpanOrTheTracksTools)
{
    ScrubBarView mix(model, StudioSection::mix, nullptr);
    ASSERT_TRUE(mix.spanText());
    EXPECT_EQ(mix.spanText()->text(), QStringLiteral("32 bars \u00B7 1:04"));
    auto* tools = new QWidget;
    tools->setObjectName("Tools");
    ScrubBarView tracks(model, StudioSection::tracks, tools);
    EXPECT_FALSE(tracks.spanText());
    EXPECT_EQ(tracks.findChild<QWidget*>("Tools"), tools);
}

TEST_F(ScrubTest, AScrubKeepsPlayingAndTheReleaseSnapsUnlessAltIsHeld)
{
    ScrubBarView bar(model, StudioSection::mix, nullptr);
    bar.resize(300 + 320, ScrubBarView::height);
    bar.show();
    ScrubLaneView* lane = bar.lane();
    ASSERT_EQ(lane->width(), 320);
    model.play();
    ASSERT_TRUE(model.isPlaying);
    const TempoGrid grid = model.grid();
    const double perSample = 320.0 / double(model.timelineEnd());

    // Drag to the middle of bar 3: the shown playhead follows, the engine is left alone (its cycles
    // held while the mouse drags, so its position says what the scrub did to it).
    rig->halt();
    const std::int64_t playing = model.engine.position();
    const double x = (double(grid.barStart(2)) + 0.4 * double(grid.barStart(1))) * perSample;
    mouse::press(lane, {5, 5});
    EXPECT_TRUE(model.scrubbing);
    mouse::move(lane, {x, 5});
    EXPECT_EQ(model.live->playhead, lane->sampleAt(x));
    EXPECT_EQ(model.engine.position(), playing);
    EXPECT_EQ(lane->accessibleValueText(), QStringLiteral("bar 3, beat 2"));
    mouse::release(lane, {x, 5});
    EXPECT_FALSE(model.scrubbing);
    EXPECT_EQ(model.live->playhead, grid.barStart(2));
    EXPECT_TRUE(model.isPlaying);
    rig->drive(model.engine);
    EXPECT_TRUE(StudioTest::waitUntil([&] { return model.engine.position() >= grid.barStart(2); }));

    // With Alt the release lands on the exact sample.
    mouse::press(lane, {x, 5});
    mouse::release(lane, {x, 5}, Qt::AltModifier);
    EXPECT_EQ(model.live->playhead, lane->sampleAt(x));
    model.stop();

    // While recording the lane ignores the mouse.
    model.isRecording = true;
    emit model.changed();
    const std::int64_t before = model.live->playhead;
    mouse::press(lane, {200, 5});
    mouse::release(lane, {200, 5});
    EXPECT_EQ(model.live->playhead, before);
    EXPECT_FALSE(model.scrubbing);
    EXPECT_EQ(lane->toolTip(), QStringLiteral("Stop recording to scrub."));
    model.isRecording = false;
}

TEST_F(ScrubTest, CountInIsShadedAndThePlayheadStartsHalfShown)
{
    model.doc->song.countInBars = 2;
    emit model.changed();
    ScrubBarView bar(model, StudioSection::mix, nullptr);
    bar.resize(300 + 320, ScrubBarView::height);
    bar.show();
    setStudioPalette(&bar, StudioPalette::light());
    const QImage image = bar.lane()->grab().toImage();
    const StudioPalette& p = StudioPalette::light();
    EXPECT_NE(image.pixelColor(15, 12), p.background) << "inside the first two bars";
    EXPECT_EQ(image.pixelColor(25, 12), p.background) << "after them";
    EXPECT_EQ(image.pixelColor(100, 18), p.border);
    EXPECT_DOUBLE_EQ(bar.lane()->playheadX(), 0);
    bar.lane()->grab().save(QString::fromStdString((StudioTest::pictures("studio-scrub") / "scrub-count-in-light.png").string()));
}
