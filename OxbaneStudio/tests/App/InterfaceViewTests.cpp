// The Interface section on a scripted virtual interface: its header, outputs and their tags, the
// clock and latency figures, the inputs column with live levels and quiet inputs, the noise-floor
// measurement, and the pickers that reopen the device; grabbed to PNG in both appearances.

#include "FileReadWatch.h"
#include "StudioTestSupport.h"
#include "VirtualRig.h"
#include "../support/UserInput.h"
#include "../support/WindowSyncs.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/VMeter.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/Interface/InputsColumn.h"
#include "OxbaneStudio/Views/Interface/InterfacePieces.h"
#include "OxbaneStudio/Views/Interface/InterfaceView.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/SettingValue.h"
#include "RuruvavOzed/Engine/InputMemory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using Platform::Audio::VirtualDeviceConfig;
namespace fs = std::filesystem;

namespace {

using StudioTest::settle;
using StudioTest::shown;

// The Interface section is shown on a virtual four-channel device, and its texts, tags, pickers
// and level bars are read back from the widgets. Desk generates the input signal on the device's
// side, the rig drives the engine's cycles, and a model tick carries the measured levels to the
// views. Tests move time by hand with ticks() and call settle() before reading widgets that have
// to follow a change. Fields written straight into the model need an emitted changed(), while
// edits through songBinding() do not. Input and output numbers start at 0 here, although the names
// shown start at 1.
void grabInterface(QWidget& view, const std::string& state) { StudioTest::grabBothAppearances(view, "studio-interface", state); }

// The dynamic_cast selects by C++ type, so T needs no meta-object of its own. Only descendants are
// searched: the root is never in the result, even when it is a T.
template <class T>
std::vector<T*> all(QWidget& root)
{
    std::vector<T*> found;
    for (QWidget* w : root.findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w))
            found.push_back(t);
    return found;
}

// Returns the first match. A label that is absent and one that is blank both give an empty string,
// so an isEmpty() check accepts either.
QString text(QWidget& root, const char* name)
{
    for (StudioText* t : all<StudioText>(root))
        if (t->objectName() == QLatin1String(name))
            return t->text();
    return {};
}

// A desk of four inputs: inputs 2 and 3 carry tones of levels the test sets, 1 and 4 a faint hiss.
struct Desk {
    // Atomic because a test changes the level while the device's callback may be reading it.
    std::atomic<float> tone{0.3f};
    std::atomic<float> hiss{0.0004f};
    void attach(Platform::Audio::VirtualDevice& device)
    {
        // The callback keeps a pointer to this Desk, so the Desk has to outlive the device's use
        // of it.
        device.setInputSource([this](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
            const bool loud = channel == 1 || channel == 2;
            // Channels count from 0: with tone at 0.3, channel 1 peaks at 0.3 and channel 2 at
            // 0.15, while channels 0 and 3 get the hiss.
            const float a = loud ? tone.load() * (channel == 2 ? 0.5f : 1.0f) : hiss.load();
            // The phase comes from the absolute frame number, so one block continues the wave
            // where the last one ended and no step at the seam adds a false peak.
            for (uint32_t k = 0; k < frames; ++k)
                out[k] = a * float(std::sin(double(frame + k) * (loud ? 0.05 : 1.3)));
        });
    }
};

VirtualDeviceConfig desk()
{
    VirtualDeviceConfig c;
    c.name = "Desk";
    c.uid = "test.interface.desk";
    c.inputBuffers = {4};
    c.outputBuffers = {4};
    // These keys start at 1, while the model counts inputs from 0: "Guitar" has key 2 here and is
    // input 1 in the tests.
    c.inputNames = {{1, "Mic 1"}, {2, "Guitar"}, {3, "Line 3"}, {4, "Loop"}};
    c.outputNames = {{1, "Main L"}, {2, "Main R"}, {3, "Phones L"}, {4, "Phones R"}};
    // Together with the buffer sizes below, this reappears word for word in the info rows that
    // DescribesTheOpenInterface expects, so a change here must be made there too.
    c.inputLatency = 32;
    c.outputLatency = 40;
    c.bufferFrames = 256;
    c.minBufferFrames = 64;
    c.maxBufferFrames = 512;
    return c;
}

struct InterfaceTest : ::testing::Test {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    // Declared before the rig so that it is destroyed after it: the device's callback points into
    // this object.
    Desk sources;
    std::unique_ptr<StudioTest::VirtualRig> rig;

    void SetUp() override
    {
        // The disclosure test switches this setting on, so it is put back here for each test to
        // begin with the quiet inputs closed.
        Platform::ViewKit::SettingValue::write(InputsColumn::showsQuietKey, false);
        rig = std::make_unique<StudioTest::VirtualRig>(desk(), 8);
        sources.attach(*rig->device);
        SongDocument document = model.createSong(StudioTest::scratch("interface") / "Song.talvek", "Desk");
        // Set before the load, which opens the interface the song names.
        document.song.deviceUID = rig->config.uid;
        // Counted from 0, so the tracks play on outputs 3–4, apart from the click on 1–2.
        document.song.musicOutput = 2;
        // Answers every alert with yes, so no question waits for a user.
        model.window.alert = [](const AppModel::Alert&) { return true; };
        model.load(std::move(document), true);
        model.setSection(StudioSection::interface); // the tick writes input levels only for this section
        // A failure here skips the test's body but still runs TearDown, so the rig is halted
        // either way.
        ASSERT_TRUE(model.device) << model.deviceError.value_or("");
        rig->drive(model.engine);
    }
    void TearDown() override
    {
        // One test has closed its song already, so this call must also work with none open.
        model.closeSong();
        rig->halt();
    }
    // Each step advances the studio's clock by one tick interval, lets the device run, then ticks
    // the model, so the tick finds fresh input levels however slow the machine is. A failed wait
    // ends this helper only, not the test that called it.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            studio.clock->advance(AppModel::tickInterval);
            const uint64_t before = rig->device->cyclesRun();
            // Two cycles, because one may have been under way when the count was read; the second
            // began after it.
            ASSERT_TRUE(StudioTest::waitUntil([&] { return rig->device->cyclesRun() >= before + 2; }));
            model.onTick();
        }
    }
};

} // namespace

TEST(InterfaceTexts, RatesMillisecondsAndRateLists)
{
    EXPECT_EQ(InterfaceView::hz(48000), "48 kHz");
    EXPECT_EQ(InterfaceView::hz(44100), "44.1 kHz");
    // 11.025 is cut to one decimal, while a whole number of kilohertz such as 48 has none.
    EXPECT_EQ(InterfaceView::hz(11025), "11.0 kHz");
    EXPECT_EQ(InterfaceView::ms(256, 48000), "5.3 ms");
    // A rate of 0 must not divide: the result is that of 48000, where 480 frames last 10 ms.
    EXPECT_EQ(InterfaceView::ms(480, 0), "10.0 ms");
    AudioDeviceInfo device;
    device.sampleRates = {96000, 44100, 48000};
    // The current rate joins the device's own in rising order, with its fraction dropped: 22050.5
    // is listed as 22050. A rate the device already lists, as below, is not listed twice.
    EXPECT_EQ(InterfaceView::rates(device, 22050.5), (std::vector<std::int64_t>{22050, 44100, 48000, 96000}));
    EXPECT_EQ(InterfaceView::rates(device, 48000), (std::vector<std::int64_t>{44100, 48000, 96000}));
}

TEST(InterfacePieces, PanelsTagsAndRows)
{
    InterfacePanel titled("Clock and latency");
    EXPECT_EQ(titled.heading(), "CLOCK AND LATENCY");
    InterfacePanel bare("");
    EXPECT_EQ(bare.heading(), "");
    // Without a colour the tag is plain; a pointer to a palette entry colours it.
    EXPECT_FALSE(Tag("No signal", std::nullopt).coloured());
    EXPECT_TRUE(Tag("Signal", &StudioPalette::accent).coloured());
    InfoRow row("Unit id", "a long value");
    EXPECT_EQ(row.value(), "a long value");
}

TEST_F(InterfaceTest, DescribesTheOpenInterface)
{
    // Set before the view is built, which therefore reads it without a changed() signal. It is the
    // 1 in "1 since open" below.
    model.xruns = 1;
    InterfaceView view(model);
    shown(view, {1100, 900});
    EXPECT_TRUE(view.wide());
    EXPECT_EQ(text(view, "DeviceName"), "Desk");
    EXPECT_TRUE(text(view, "DeviceFacts").endsWith("4 in / 4 out  \u00B7  48 kHz")) << text(view, "DeviceFacts").toStdString();
    ASSERT_TRUE(view.devicePicker());
    EXPECT_EQ(view.devicePicker()->selection().toString(), "test.interface.desk");

    // Outputs 1–2 carry the click, 3–4 the tracks.
    auto tags = [&](int row) {
        // Rows are numbered from 0, so OutputRow2 is output 3. The row is dereferenced unchecked:
        // a number without a row would crash the test.
        QStringList names;
        for (Tag* t : all<Tag>(*view.findChild<QWidget*>(QStringLiteral("OutputRow%1").arg(row))))
            names << t->text();
        return names;
    };
    EXPECT_EQ(tags(0), QStringList{"Click"});
    EXPECT_EQ(tags(2), QStringList{"Tracks"});
    // Output 0 moves the tracks onto the click's pair. Row 1 then carries both tags, which shows
    // that a routing covers two outputs, not just the one named.
    model.songBinding().edit([](Song& s) { s.musicOutput = 0; });
    settle();
    EXPECT_EQ(tags(1), (QStringList{"Click", "Tracks"}));

    QStringList values;
    for (InfoRow* row : all<InfoRow>(view))
        values << row->value();
    EXPECT_TRUE(values.contains("256 frames  (64\u2013512)")) << values.join("|").toStdString();
    EXPECT_TRUE(values.contains("1 since open"));
    EXPECT_TRUE(values.contains("32 samples (device 32 \u00B7 safety 0 \u00B7 stream 0)"));
    EXPECT_TRUE(text(view, "RoundTrip").endsWith("(reported, not measured)"));

    // The rate picker: offered while stopped without takes; the lock note once audio is recorded.
    ASSERT_TRUE(view.ratePicker());
    EXPECT_TRUE(view.ratePicker()->isEnabled());
    EXPECT_EQ(text(view, "RateNote"), "sets the interface for every app");
    // One take is enough to lock the rate. It is written past the binding, so changed() has to be
    // emitted by hand.
    model.doc->song.takes.push_back(Take(1, "T1.wav", 0, 100));
    emit model.changed();
    settle();
    EXPECT_FALSE(view.ratePicker()->isEnabled());
    EXPECT_EQ(text(view, "RateNote"), "fixed once audio is recorded");
    model.doc->song.takes.clear();
    emit model.changed();
    view.resize(700, 900);
    settle();
    EXPECT_FALSE(view.wide()) << "below 854 points inside the margins: one column";
}

// While the song's interface opens on the engine's device thread (a JACK server slow to answer), the
// screen shows the song's interface as the list has it and says what it waits for.
TEST_F(InterfaceTest, AnInterfaceStillOpeningSaysWhatItWaitsFor)
{
    InterfaceView view(model);
    shown(view, {1100, 900});
    // Only the model forgets the device; the engine keeps it open, which lets the test hand it
    // back further down.
    model.device.reset();
    model.deviceWaiting = "Waiting for JACK\u2026";
    emit model.changed();
    settle();
    QStringList texts;
    for (StudioText* t : all<StudioText>(view))
        texts << t->objectName() + "=" + t->text();
    EXPECT_EQ(text(view, "DeviceWaiting"), QString::fromUtf8("Waiting for JACK\u2026")) << texts.join("|").toStdString();
    EXPECT_FALSE(text(view, "DeviceName").isEmpty());
    EXPECT_TRUE(text(view, "DeviceError").isEmpty());
    grabInterface(view, "waiting");
    // A server that stopped answering is said under it.
    model.deviceSilent = "JACK is not answering.";
    // The sentence and the name of the interface it concerns are separate fields. The view
    // compares the name with the open interface, so "JACK" is no longer said once Desk is open.
    model.silentDevice = "JACK";
    emit model.changed();
    settle();
    EXPECT_EQ(text(view, "DeviceSilent"), QStringLiteral("JACK is not answering."));
    EXPECT_EQ(text(view, "DeviceWaiting"), QString::fromUtf8("Waiting for JACK\u2026"));
    grabInterface(view, "not-answering");
    // Once an interface is open, the screen shows its state only: the server's silence is not it.
    model.deviceWaiting.reset();
    model.device = model.engine.device();
    emit model.changed();
    settle();
    const std::string name = text(view, "DeviceName").toStdString();
    EXPECT_TRUE(text(view, "DeviceSilent").isEmpty()) << "said under " << name;
    model.deviceSilent = name + " is not answering.";
    // Now the silent interface is the open one, and the sentence appears.
    model.silentDevice = name;
    emit model.changed();
    settle();
    EXPECT_EQ(text(view, "DeviceSilent"), QString::fromStdString(name + " is not answering."));
    model.deviceSilent.reset();
    model.silentDevice.reset();
}

TEST_F(InterfaceTest, InputsFillWithSignalAndQuietOnesWaitUnderTheDisclosure)
{
    InterfaceView view(model);
    shown(view, {1100, 1000});
    ASSERT_TRUE(view.inputs());
    // Nothing is heard before the first tick, though the device is already playing its tones.
    EXPECT_TRUE(view.inputs()->heard().empty());
    ticks(6);
    settle();
    InputsColumn* inputs = view.inputs();
    EXPECT_EQ(inputs->heard(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(inputs->quiet(), (std::vector<std::int64_t>{0, 3}));
    EXPECT_EQ(inputs->status(1), "signal");
    ASSERT_TRUE(inputs->levelBar(1));
    // The loud tone peaks at 0.3. The tolerance leaves room for samples that do not fall exactly
    // on the crest.
    EXPECT_NEAR(inputs->levelBar(1)->level(), 0.3f, 0.02f);
    EXPECT_FALSE(inputs->levelBar(0)) << "the quiet rows are closed";

    // The disclosure opens the quiet inputs with their bars moving.
    auto* disclosure = inputs->findChild<StudioButton*>("QuietDisclosure");
    ASSERT_TRUE(disclosure);
    EXPECT_EQ(disclosure->accessibleName(), "No signal, 2 inputs");
    disclosure->click();
    settle();
    EXPECT_TRUE(Platform::ViewKit::SettingValue::read(InputsColumn::showsQuietKey).toBool());
    ASSERT_TRUE(inputs->levelBar(0));
    ticks(2);
    // The hiss peaks at 0.0004: enough to move the bar, too little to count as signal.
    EXPECT_GT(inputs->levelBar(0)->level(), 0.0f);
    EXPECT_LT(inputs->levelBar(0)->level(), 0.001f);
    grabInterface(view, "interface-live-quiet-open");

    // A track on input 2 names itself on the row.
    model.songBinding().edit([](Song& s) {
        s.tracks.front().input = 1;
        s.tracks.front().name = "Lead";
    });
    settle();
    EXPECT_TRUE(inputs->secondLine(1).endsWith("  \u00B7  Lead")) << inputs->secondLine(1).toStdString();

    // A tone that stops leaves its input in the panel as quiet.
    sources.tone = 0;
    ticks(100);
    settle();
    EXPECT_EQ(view.inputs()->status(1), "quiet");
    // Having been heard is remembered: the status falls back to quiet, but the inputs keep their
    // place in the panel.
    EXPECT_EQ(view.inputs()->heard(), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(InterfaceTest, MeasuringTheEmptyInputsStoresTheirFloor)
{
    InterfaceView view(model);
    shown(view, {1100, 900});
    auto* measure = view.findChild<StudioButton*>("MeasureEmptyInputs");
    ASSERT_TRUE(measure);
    // The button to clear a floor exists only while one is stored, so its presence later stands
    // for a stored measurement.
    EXPECT_FALSE(view.findChild<StudioButton*>("ClearFloor"));
    sources.tone = 0.01f;
    ticks(3); // the louder peaks of before are read
    // The floor measured and cleared is stored in inputs.json, written off the window's thread.
    const WindowSyncs syncs;
    ASSERT_NO_FATAL_FAILURE(user::click(measure));
    // The measurement runs over ticks, and this many carry it past its end; with too few, no
    // thresholds would be stored yet.
    ticks(62);
    settle();
    const auto thresholds = model.memory.thresholds(rig->config.uid);
    ASSERT_TRUE(thresholds);
    ASSERT_EQ(thresholds->size(), 4u);
    // Each input gets its own threshold, 3.1623 times its peak: about 0.0316 for the tone at 0.01
    // and 0.00126 for the hiss at 0.0004.
    EXPECT_NEAR((*thresholds)[1], 0.01f * 3.1623f, 0.002f);
    EXPECT_NEAR((*thresholds)[0], 0.0004f * 3.1623f, 0.0002f);
    // The file is written on another thread, so loading it without this wait could find the state
    // from before the measurement.
    model.waitForWrites();
    EXPECT_EQ(InputMemory::load(InputMemory::storeURL()).thresholds(rig->config.uid), thresholds);
    auto* clear = view.findChild<StudioButton*>("ClearFloor");
    ASSERT_TRUE(clear);
    ASSERT_NO_FATAL_FAILURE(user::click(clear));
    settle();
    EXPECT_FALSE(model.memory.thresholds(rig->config.uid));
    EXPECT_FALSE(view.findChild<StudioButton*>("ClearFloor"));
    model.waitForWrites();
    EXPECT_FALSE(InputMemory::load(InputMemory::storeURL()).thresholds(rig->config.uid));
    EXPECT_EQ(WindowSyncs::made, 0) << "the window's thread waited for the disk";
}

TEST_F(InterfaceTest, TheRatePickerReopensTheDevice)
{
    InterfaceView view(model);
    shown(view, {1100, 900});
    ASSERT_TRUE(view.ratePicker());
    // The device's cycles stop before the rate changes, because the choice reopens the device, and
    // are driven again only once it is open at the new rate.
    rig->halt();
    // Emitted directly in place of a menu choice. The song and the engine must have the new rate
    // when the emit returns, since no settle() comes before the checks; only the picker needs one.
    emit view.ratePicker()->selectionEdited(QVariant::fromValue(std::int64_t(44100)));
    EXPECT_EQ(model.doc->song.sampleRate, 44100);
    EXPECT_DOUBLE_EQ(model.engine.sampleRate(), 44100);
    rig->drive(model.engine);
    settle();
    EXPECT_EQ(view.ratePicker()->selection().toLongLong(), 44100);
}

// An interface without inputs: not listening, the heading and the note only; listening, the empty
// panel with its sentence and the measurement row, and no quiet section.
// With no song open the screen describes the interface used last, as the studio remembers it:
// its file is not read again on the window's thread, which a slow disk would hold.
TEST_F(InterfaceTest, WithoutASongItDescribesTheInterfaceUsedLastWithoutReadingItsFile)
{
    // SetUp opened Desk, which makes it the interface used last; closing the song leaves the model
    // without a device.
    model.closeSong();
    ASSERT_FALSE(model.device);
    // Armed only around building and showing the view, so reads by the fixture or the checks are
    // not counted.
    FileReadWatch::arm(StudioTest::supportFolder().string(), true);
    InterfaceView view(model);
    shown(view, {1100, 900});
    FileReadWatch::disarm();
    EXPECT_EQ(FileReadWatch::onGUIThread, 0) << "the window's thread read " << FileReadWatch::lastRead();
    EXPECT_EQ(text(view, "DeviceName"), "Desk");
}

TEST_F(InterfaceTest, AnInterfaceWithoutInputsShowsAnEmptyPanel)
{
    // A copy without inputs, while the model's own device keeps its four: the column has to go by
    // the description it is given.
    AudioDeviceInfo none = *model.device;
    none.inputNames.clear();
    struct Case {
        bool listening;
        QString heading;
        bool sentence, measurement;
    };
    for (const Case& c : {Case{false, QString::fromUtf8("INPUTS \u2014 0"), false, false},
                          Case{true, QString::fromUtf8("LIVE INPUTS \u2014 0"), true, true}}) {
        SCOPED_TRACE(c.listening ? "listening" : "not listening");
        InputsColumn column(model, none, "", c.listening);
        shown(column, {720, 400});
        QStringList headings;
        for (InterfacePanel* panel : all<InterfacePanel>(column))
            headings << panel->heading();
        // The whole list is compared, so a second panel, such as one for quiet inputs, would fail
        // here.
        EXPECT_EQ(headings, QStringList{c.heading});
        QStringList texts;
        for (StudioText* t : all<StudioText>(column))
            texts << t->text();
        // A sentence may be drawn by either text class, so both are gathered before looking for
        // one.
        for (WrappedText* t : all<WrappedText>(column))
            texts << t->text();
        EXPECT_EQ(texts.contains("Open a song to listen to the inputs."), !c.listening) << texts.join("|").toStdString();
        EXPECT_EQ(texts.contains(QString::fromUtf8("No signal on any input yet \u2014 plug in or raise the gain.")), c.sentence);
        EXPECT_EQ(column.findChild<StudioButton*>("MeasureEmptyInputs") != nullptr, c.measurement);
        EXPECT_FALSE(column.findChild<StudioButton*>("QuietDisclosure"));
        EXPECT_TRUE(column.heard().empty());
        EXPECT_TRUE(column.quiet().empty());
        if (c.listening) grabInterface(column, "inputs-none");
    }
}
