// The tuner screen: the cents wording, the needle scale's geometry, the subtitle and the notices, a
// reading as the dial shows it, the strings row by mode; and end to end, a virtual interface playing
// A2 twelve cents sharp into the controller, then another input chosen from the screen's menu. Each
// state is grabbed to PNG in both appearances.

#include "StudioTestSupport.h"
#include "../support/ReaderEvents.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Tuner/TunerView.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/tests/PaintedTexts.h"
#include "RuruvavOzed/Engine/Tuning.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <set>

using namespace OxbaneStudio;
using RuruvavOzed::TunerMode;

namespace {

void grabTuner(QWidget& view, const std::string& state)
{
    // Dark comes last and stays on the view. AReadingInTuneOnTheString compares a colour with the
    // dark palette after a grab, so the order matters.
    for (const auto& [name, palette] :
         {std::pair{"light", &StudioPalette::light()}, std::pair{"dark", &StudioPalette::dark()}}) {
        setStudioPalette(&view, *palette);
        const auto file = StudioTest::pictures("tuner-screen") / (state + "-" + name + ".png");
        ASSERT_TRUE(view.grab().save(QString::fromStdString(file.string())));
    }
}

// Plays a steady tone into the tuner through a headless engine until it reads a note.
bool play(TunerModel& tuner, double hertz)
{
    // The engine is the helper's own and the tuner is ticked by hand, so neither a device nor the
    // model's tick is needed. Callers hand in the tuner that the view under test is watching.
    RuruvavOzed::AudioEngine engine;
    engine.prepareHeadless(48000);
    engine.setTap(0);
    std::vector<float> block(512);
    std::int64_t t = 0;
    for (int cycle = 0; cycle < 80; ++cycle) {
        for (float& x : block)
            x = float(0.3 * std::sin(2 * M_PI * hertz * double(t++) / 48000));
        engine.testCycle(block.data(), 1, uint32_t(block.size()));
        tuner.tick(engine);
        // A reading is accepted from the 42nd block on, about 0.45 s of tone, so that the first
        // pitches found do not decide the result. After 80 blocks, whatever the tuner holds
        // counts.
        if (tuner.reading() && cycle > 40)
            return true;
    }
    return tuner.reading().has_value();
}

// Turns a MIDI note and an offset in cents into hertz, with note 69 at 440 Hz: sharpOf(45, 12) is
// 110 × 2^(12/1200), about 110.77. The A is fixed, so the cents a test expects hold only while the
// tuner's reference is 440.
double sharpOf(double midi, double cents)
{
    return 440 * std::pow(2.0, (midi + cents / 100 - 69) / 12);
}

TEST(TunerTexts, CentsWording)
{
    // A string whose note differs from the one heard decides the text alone: note 38 against
    // string 40 says to tune up, whatever the cents. Otherwise the unrounded cents are held
    // against a limit of 3, inclusive: -3.0 is in tune, while -3.4 is flat even though it is
    // written as -3. Halves round away from zero, so 12.5 becomes +13.
    struct Case {
        std::optional<int> string;
        std::int64_t midi;
        double cents;
        const char* text;
    };
    const Case cases[] = {
        {40, 40, 2.4, "In tune"},
        {std::nullopt, 40, -3.0, "In tune"},
        {std::nullopt, 40, -3.4, "-3 cents — flat, tune up"},
        {40, 40, 33.2, "+33 cents — sharp, tune down"},
        {std::nullopt, 45, 12.4, "+12 cents — sharp, tune down"},
        {std::nullopt, 45, 12.5, "+13 cents — sharp, tune down"},
        {std::nullopt, 45, -8.2, "-8 cents — flat, tune up"},
        {40, 38, 10, "Tune up to E2"},
        {40, 41, -10, "Tune down to E2"},
        {28, 30, 0, "Tune down to E1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TunerView::centsText(c.string, c.midi, c.cents), QString::fromUtf8(c.text)) << c.text;
}

TEST(TunerTexts, SubtitleNamesDeviceInputAndReference)
{
    RuruvavOzed::AudioDeviceInfo box;
    box.name = "Scarlett 2i2";
    box.inputNames = {"Mic 1", "Inst 2"};
    EXPECT_EQ(TunerView::subtitle(std::nullopt, 0, 440), "Plug an interface in, or open a song that has one.");
    // Inputs count from 0, so input 1 is the second name. Both an index past the last name and -1
    // read as no input.
    EXPECT_EQ(TunerView::subtitle(box, 1, 442), "Scarlett 2i2  ·  Inst 2  ·  A = 442 Hz");
    EXPECT_EQ(TunerView::subtitle(box, 2, 440), "Scarlett 2i2  ·  no input  ·  A = 440 Hz");
    EXPECT_EQ(TunerView::subtitle(box, -1, 440), "Scarlett 2i2  ·  no input  ·  A = 440 Hz");
    // The signal limit itself does not count as a signal; the level has to be above it.
    EXPECT_FALSE(TunerView::hasSignal(0.0018f));
    EXPECT_TRUE(TunerView::hasSignal(0.00181f));
}

TEST(NeedleScale, GeometryOnA316PointScale)
{
    // With 8 points of margin on either side, 300 points carry the 100 cents from -50 to 50, 3
    // points to a cent. The zone reaches 9 points either side of the centre at 158, which is the
    // same 3 cents that the wording calls in tune.
    const auto g = NeedleScale::geometry(316, 64, std::nullopt);
    EXPECT_DOUBLE_EQ(g.zone.left(), 149);
    EXPECT_DOUBLE_EQ(g.zone.right(), 167);
    EXPECT_DOUBLE_EQ(g.zone.top(), 6);
    EXPECT_DOUBLE_EQ(g.zone.bottom(), 50);
    ASSERT_EQ(g.ticks.size(), 11u);
    for (size_t i = 0; i < g.ticks.size(); ++i) {
        // One tick for every 10 cents. The middle one is the tallest and the two ends come next.
        EXPECT_DOUBLE_EQ(g.ticks[i].center().x(), 8 + 30.0 * double(i)) << i;
        EXPECT_DOUBLE_EQ(g.ticks[i].bottom(), 50) << "standing on the base line";
        EXPECT_DOUBLE_EQ(g.ticks[i].height(), i == 5 ? 22 : (i == 0 || i == 10) ? 16 : 10) << i;
    }
    EXPECT_EQ(g.base, QRectF(8, 50, 300, 1));
    EXPECT_FALSE(g.needle);

    struct Case {
        double cents, left;
    };
    // The needle is 3 points wide and centred on its value: 25 cents lies at 8 + 75 × 3 = 233, so
    // its left edge is at 231.5. Values beyond 50 cents stop at the ends, which is why -70 and -50
    // give the same place.
    for (const Case& c : {Case{-70, 6.5}, Case{70, 306.5}, Case{0, 156.5}, Case{-50, 6.5}, Case{25, 231.5}}) {
        const auto needle = NeedleScale::geometry(316, 64, c.cents).needle;
        ASSERT_TRUE(needle);
        EXPECT_DOUBLE_EQ(needle->left(), c.left) << c.cents;
        EXPECT_EQ(needle->size(), QSizeF(3, 48));
        EXPECT_DOUBLE_EQ(needle->top(), 2);
    }
}

// The order of the members matters. The settings are fresh before the studio builds its model, and
// the view, declared last, is destroyed first, while the model and tuner it was given still exist.
struct TunerScreenTest : ::testing::Test {
    StudioTest::FreshSettings fresh; // no reference pitch or mode left by an earlier test
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    TunerModel& tuner = *model.tuner;
    std::unique_ptr<TunerView> view = std::make_unique<TunerView>(model, tuner);

    void SetUp() override { view->resize(900, 760); }
};

TEST_F(TunerScreenTest, WithoutADevice)
{
    EXPECT_EQ(view->subtitleText(), "Plug an interface in, or open a song that has one.");
    EXPECT_EQ(view->noticeText(), "No audio device with inputs was found.");
    // The view is not shown in this test, so isVisible() would be false for any child.
    // isVisibleTo() tells whether the button would appear along with the view.
    EXPECT_FALSE(view->retryButton()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->inputMenu()->isEnabled());
    EXPECT_EQ(view->inputMenu()->value(), "Input");
    EXPECT_EQ(view->noteRow()->accessibleName(), "No note");
    EXPECT_EQ(view->centsLine()->text(), "Play a string");
    EXPECT_EQ(view->frequencyLine()->text(), " ");
    EXPECT_FALSE(view->needle()->cents());
    EXPECT_EQ(view->signalText()->text(), "No signal");
    EXPECT_EQ(view->signalText()->color(), StudioPalette::dark().muted);
    grabTuner(*view, "no-device");
}

TEST_F(TunerScreenTest, NoticesInOrder)
{
    model.device = RuruvavOzed::AudioDeviceInfo{};
    model.device->name = "Box";
    model.device->inputNames = {"In A"};
    model.micDenied = true;
    // The fields are written directly, so the signal that makes the view read them again is
    // emitted by hand.
    emit model.changed();
    EXPECT_EQ(view->noticeText(), "Microphone access is off — the tuner hears nothing.");
    EXPECT_TRUE(view->inputMenu()->isEnabled());

    // Microphone access is still denied here, which shows that a device error comes before the
    // microphone notice. The retry button appears with the error.
    model.deviceError = "The audio system refused the device (error 5).";
    emit model.changed();
    EXPECT_EQ(view->noticeText(), "The audio system refused the device (error 5).");
    EXPECT_TRUE(view->retryButton()->isVisibleTo(view.get()));

    // A device without inputs: no input is named and the menu is inert.
    model.deviceError.reset();
    model.micDenied = false;
    model.device->inputNames.clear();
    tuner.setInput(-1);
    emit model.changed();
    EXPECT_EQ(view->noticeText(), "");
    EXPECT_EQ(view->subtitleText(), "Box  ·  no input  ·  A = 440 Hz");
    EXPECT_EQ(view->inputMenu()->value(), "Input");
    EXPECT_FALSE(view->inputMenu()->isEnabled());
}

TEST_F(TunerScreenTest, AReadingInTuneOnTheString)
{
    tuner.setMode(TunerMode::guitar);
    // Only the tuner is ticked, without model.changed(), so the texts checked below have to follow
    // the tuner itself.
    ASSERT_TRUE(play(tuner, sharpOf(40, 2.4)));
    const auto reading = *tuner.reading();
    ASSERT_EQ(reading.title(), "E2");
    ASSERT_NEAR(reading.cents, 2.4, 0.5);
    EXPECT_EQ(view->centsLine()->text(), "In tune");
    EXPECT_EQ(view->centsLine()->color(), StudioPalette::dark().accent);
    EXPECT_EQ(view->noteRow()->accessibleName(), "E2, In tune");
    ASSERT_TRUE(view->needle()->cents());
    EXPECT_TRUE(view->needle()->inTune());
    EXPECT_GT(*view->needle()->cents(), 0) << "just right of the centre";
    EXPECT_EQ(view->frequencyLine()->text(), QString::asprintf("%.1f Hz", reading.frequency));
    const auto chips = view->stringChips();
    ASSERT_EQ(chips.size(), 6u);
    // Comparing the two conditions checks both ways: the lowest string is marked as playing and
    // the other five are not.
    for (QWidget* chip : chips)
        EXPECT_EQ(chip->accessibleName().endsWith(", playing"), chip == chips[0]) << chip->accessibleName().toStdString();
    EXPECT_EQ(chips[0]->accessibleName(), "E2 string, playing");
    // The cents and the strings' notes are written in the system font's digits of one width.
    using Platform::ViewKit::Testing::paintedFont;
    const auto centsFont = paintedFont(*view->centsLine(), QStringLiteral("In tune"));
    ASSERT_TRUE(centsFont);
    EXPECT_TRUE(Platform::ViewKit::Testing::figuresOfOneWidth(*centsFont, QString::fromLatin1(Fonts::systemFamily)));
    for (QWidget* chip : chips) {
        // The chip's accessible name starts with its note, as in "E2 string, playing". The part
        // before the first space is the text to look for among what the chip paints.
        const auto chipFont = paintedFont(*chip, chip->accessibleName().section(QLatin1Char(' '), 0, 0));
        ASSERT_TRUE(chipFont) << chip->accessibleName().toStdString();
        EXPECT_TRUE(Platform::ViewKit::Testing::figuresOfOneWidth(*chipFont, QString::fromLatin1(Fonts::systemFamily))) << chip->accessibleName().toStdString();
    }
    grabTuner(*view, "reading-in-tune");

    // 84 Hz: the same string, a third of a semitone sharp.
    tuner.clear();
    ASSERT_TRUE(play(tuner, 84));
    // 84 Hz lies about 33 cents above E2 at 82.41 Hz. Only the first digit is checked, which
    // leaves room for a small error in the measured pitch.
    EXPECT_TRUE(view->centsLine()->text().startsWith("+3")) << view->centsLine()->text().toStdString();
    EXPECT_TRUE(view->centsLine()->text().endsWith(" cents — sharp, tune down"));
    EXPECT_EQ(view->centsLine()->color(), StudioPalette::dark().muted);
    EXPECT_FALSE(view->needle()->inTune());
    grabTuner(*view, "reading-sharp");
}

// A string sounding while it is tuned changes the note's cents and frequency at every reading: a reader
// listening is told each readout once it holds still, not at each reading.
TEST_F(TunerScreenTest, AReaderIsToldTheReadingsOnceTheyHoldStill)
{
    tuner.setMode(TunerMode::guitar);
    view->show();
    reader::Events heard;
    RuruvavOzed::AudioEngine engine;
    engine.prepareHeadless(48000);
    engine.setTap(0);
    std::vector<float> block(512);
    double phase = 0;
    std::set<QString> frequencies;
    // Tuned up from a little flat through the string: the frequency line changes at each reading.
    for (int cycle = 0; cycle < 120; ++cycle) {
        // The tone climbs from 80 Hz to 85.95 Hz, from about 51 cents below E2 to 73 above it.
        const double hertz = 80 + 0.05 * cycle;
        for (float& x : block) {
            x = float(0.3 * std::sin(phase));
            // The phase is added up sample by sample because the frequency changes with each
            // block. Working it out from the time, as play() does for a steady tone, would make
            // the wave jump at every change.
            phase += 2 * M_PI * hertz / 48000;
        }
        engine.testCycle(block.data(), 1, uint32_t(block.size()));
        tuner.tick(engine);
        emit model.changed();
        frequencies.insert(view->frequencyLine()->text());
    }
    // Without this the next check would prove nothing: readouts that never changed would have no
    // change to tell either.
    ASSERT_GT(frequencies.size(), 5u) << "the tone's readings never moved";
    const std::vector<std::pair<const char*, QWidget*>> readouts = {
        {"note", view->noteRow()}, {"cents", view->centsLine()}, {"frequency", view->frequencyLine()}};
    for (const auto& [what, readout] : readouts)
        EXPECT_EQ(heard.of(readout, QAccessible::NameChanged).size(), 0u) << "the " << what << " was told at each reading";
    // qWait() keeps the event loop running for the settle time and 300 ms more. All the changes of
    // the 120 cycles must then come out as a single event for the frequency line.
    QTest::qWait(Platform::ViewKit::AccessibleControl::settleTime + 300);
    EXPECT_EQ(heard.of(view->frequencyLine(), QAccessible::NameChanged).size(), 1u) << "the frequency that held still was not told once";
}

TEST_F(TunerScreenTest, ChromaticModeHasNoStrings)
{
    tuner.setMode(TunerMode::chromatic);
    EXPECT_TRUE(view->stringsRow()->isHidden());
    // D2 lies two semitones below the guitar's lowest string. With a string as the target the line
    // would say to tune up to E2; here it may speak only of cents.
    ASSERT_TRUE(play(tuner, sharpOf(38, -20)));
    EXPECT_EQ(tuner.reading()->title(), "D2");
    EXPECT_FALSE(view->centsLine()->text().startsWith("Tune ")) << "never names a string";
    EXPECT_TRUE(view->centsLine()->text().endsWith("flat, tune up"));
    grabTuner(*view, "chromatic");

    // Going to bass brings back the hidden row with four chips, and drops the D2 reading from both
    // the tuner and the view.
    tuner.setMode(TunerMode::bass);
    EXPECT_FALSE(view->stringsRow()->isHidden());
    EXPECT_EQ(view->stringChips().size(), 4u);
    EXPECT_FALSE(tuner.reading()) << "a mode change clears";
    EXPECT_EQ(view->noteRow()->accessibleName(), "No note");
}

TEST_F(TunerScreenTest, ControlsWriteTheTuner)
{
    view->modePicker()->setSelection(int(TunerMode::bass));
    // The edit signal is emitted by hand in place of a user's choice. The picker's index is the
    // number of the TunerMode, so the enum and the segments have to keep the same order.
    emit view->modePicker()->selectionEdited(int(TunerMode::bass));
    EXPECT_EQ(tuner.mode(), TunerMode::bass);
    view->referenceStepper()->plusButton()->click();
    // One step is 1 Hz, up from the 440 that fresh settings give. The subtitle does not show it,
    // because without a device the reference is left out.
    EXPECT_EQ(tuner.reference(), 441);
    EXPECT_EQ(view->subtitleText(), "Plug an interface in, or open a song that has one.");
}

// ----- end to end on a virtual interface

struct Tones {
    // One tone for each input, indexed by channel from 0: A2 twelve cents sharp, about 110.77 Hz,
    // and a plain E2. They are atomic so that the input callback can read them from whichever
    // thread runs the device.
    std::atomic<double> hertz[2] = {sharpOf(45, 12), sharpOf(40, 0)};
};

TEST(TunerEndToEnd, VirtualInputPlaysA2TwelveCentsSharp)
{
    StudioTest::clearSettings();
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    Platform::Audio::VirtualDeviceConfig config;
    config.name = "Tuner Box";
    config.uid = "test.tuner.box";
    config.inputBuffers = {2};
    // The names are keyed from 1, while the callback's channels and the tuner's input count from
    // 0: tuner input 0 is "Guitar" and shows as "In 1".
    config.inputNames = {{1, "Guitar"}, {2, "Bass"}};
    StudioTest::VirtualRig rig(config, 8);
    Tones tones;
    // The callback keeps a reference to tones, which is declared after the rig and so destroyed
    // before it. The rig has to be halted before the test ends.
    rig.device->setInputSource([&tones](uint32_t channel, int64_t frame, float* out, uint32_t frames) {
        const double f = tones.hertz[channel < 2 ? channel : 0].load();
        // The phase comes from the device's running frame number, so the sine goes on unbroken
        // from one buffer to the next.
        for (uint32_t k = 0; k < frames; ++k)
            out[k] = float(0.3 * std::sin(2 * M_PI * f * double(frame + k) / 48000));
    });
    auto document = model.createSong(StudioTest::scratch("tuner-e2e") / "Tuner.talvek", "Tuner");
    // The song names the virtual device by its UID before it is loaded, which is how the load
    // comes to open that device.
    document.song.deviceUID = config.uid;
    model.load(std::move(document), true);
    ASSERT_TRUE(model.device) << model.message;
    rig.drive(model.engine);

    model.setSection(StudioSection::tuner);
    auto view = std::make_unique<TunerView>(model, *model.tuner);
    view->resize(900, 760);
    view->show();
    ASSERT_EQ(model.tuner->input(), 0);

    // Each poll moves the manual clock by one tick and runs the model's tick itself, while the rig
    // supplies the audio. Five recent pitches are asked for as well as the title, so that the
    // cents checked afterwards come from a full median window.
    const auto listenFor = [&](const std::string& title) {
        return StudioTest::waitUntil([&] {
            studio.clock->advance(AppModel::tickInterval);
            model.onTick();
            const auto& r = model.tuner->reading();
            return r && r->title() == title && model.tuner->recent().size() >= 5;
        });
    };
    ASSERT_TRUE(listenFor("A2"));
    const auto reading = *model.tuner->reading();
    EXPECT_NEAR(reading.cents, 12, 1);
    EXPECT_NEAR(reading.frequency, sharpOf(45, 12), 0.1);
    auto* row = view->noteRow();
    // The pitch may be off by one cent, so +11, +12 and +13 are all possible and only the part
    // they share is checked.
    EXPECT_TRUE(row->accessibleName().startsWith("A2, +1")) << row->accessibleName().toStdString();
    // The text is built again from the same reading, so the line is checked exactly without fixing
    // the measured cents.
    EXPECT_EQ(view->centsLine()->text(), TunerView::centsText(45, reading.midi, reading.cents));
    EXPECT_TRUE(view->centsLine()->text().endsWith(" cents — sharp, tune down"));
    EXPECT_EQ(view->frequencyLine()->text(), QString::asprintf("%.1f Hz", reading.frequency));
    EXPECT_EQ(view->subtitleText(), "Tuner Box  ·  Guitar  ·  A = 440 Hz");
    EXPECT_EQ(view->inputMenu()->value(), "In 1");
    const auto chips = view->stringChips();
    ASSERT_EQ(chips.size(), 6u);
    EXPECT_EQ(chips[1]->accessibleName(), "A2 string, playing");
    grabTuner(*view, "virtual-input-a2");

    // The second input, chosen from the menu: the tap follows it.
    QMenu menu;
    // The entries are built into a menu of the test's own and triggered directly, so no popup has
    // to open and wait for a click.
    view->inputMenu()->buildMenu(menu);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_TRUE(menu.actions()[1]->text().startsWith("Bass"));
    menu.actions()[1]->trigger();
    EXPECT_EQ(model.tuner->input(), 1);
    EXPECT_FALSE(model.tuner->reading()) << "pointing the tap clears";
    ASSERT_TRUE(listenFor("E2"));
    EXPECT_EQ(view->inputMenu()->value(), "In 2");
    // These chips were fetched before the input changed: the row updates the widgets it has and
    // does not replace them.
    EXPECT_EQ(chips[0]->accessibleName(), "E2 string, playing");

    view->hide();
    // The device stops before the song is closed, so no cycle is still running through the engine
    // while the model lets go of it.
    rig.halt();
    model.closeSong();
}

} // namespace
