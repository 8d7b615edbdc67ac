// The wire step (interface, rate, channels, send check, wiring mode and patch) and the calibrate step
// (instructions, the live level, the readings), each shown from session states set by hand.

#include "CreatePedalWindow.h"

#include "OxbaneStudio/Model/CreatePedal/CaptureFormat.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CaptureLevelScale.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePatchPicture.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalCalibrateStep.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalWireStep.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using Step = CaptureSession::Step;
using StudioTest::settle;

namespace {

AudioDeviceInfo fourByTwo()
{
    AudioDeviceInfo device;
    device.uid = "quad";
    device.name = "Quad Interface";
    device.outputNames = {"Out 1", "Out 2", "Out 3", "Out 4"};
    device.inputNames = {"In 1", "In 2"};
    device.sampleRate = 48000;
    device.sampleRates = {44100, 48000, 88200, 96000};
    return device;
}

struct WireStep : StudioTest::CreatePedalWindow {
    void openOn(std::vector<AudioDeviceInfo> devices)
    {
        open();
        session().devices = std::move(devices);
        if (!session().devices.empty())
            session().pick(session().devices.front());
        session().name = "Blue Fuzz";
        session().paint = "blue";
        session().mode = CaptureMode::reampBox;
        show(Step::wire);
    }
    QString patchLabel() { return child<CapturePatchPicture>("patchPicture")->accessibleName(); }
};

} // namespace

TEST_F(WireStep, NoInterfaceLeavesTheWarningAndFallbackLabels)
{
    openOn({});
    EXPECT_TRUE(child<StudioText>("noDevice")->isVisible());
    EXPECT_FALSE(child<StudioPicker>("devicePicker")->isVisible());
    EXPECT_EQ(patchLabel(), "Patch: Output 1 through a reamp box into Blue Fuzz, Blue Fuzz into Input 1");
    grab("wire-no-interface", 1100);
}

TEST_F(WireStep, ChannelsRatesAndThePatchSentence)
{
    openOn({fourByTwo()});
    auto* rate = child<StudioPicker>("ratePicker");
    EXPECT_TRUE(rate->isEnabled());
    QStringList titles;
    for (int r : wireRateOptions(session()))
        titles << QString::fromStdString(CaptureFormat::hz(r));
    EXPECT_EQ(titles, (QStringList{"44.1 kHz", "48 kHz", "88.2 kHz", "96 kHz"}));

    emit child<StudioPicker>("sendPicker")->selectionEdited(2);
    emit child<StudioPicker>("returnPicker")->selectionEdited(1);
    settle();
    EXPECT_EQ(patchLabel(), "Patch: 3 · Out 3 through a reamp box into Blue Fuzz, Blue Fuzz into 2 · In 2");
    EXPECT_EQ(child<StudioPicker>("sendPicker")->value(), "3 · Out 3");

    const struct {
        int monitor;
        bool note;
    } cases[] = {{2, true}, {3, true}, {1, true}, {0, false}};
    for (const auto& c : cases) {
        emit child<StudioPicker>("monitorPicker")->selectionEdited(c.monitor);
        settle();
        EXPECT_EQ(child<CaptureNote>("clickNote")->isVisible(), c.note) << c.monitor;
        EXPECT_EQ(child<WrappedText>("clickWarning")->isVisible(), c.note) << c.monitor;
    }

    session().output = 7;
    publish();
    EXPECT_EQ(patchLabel(), "Patch: Output 8 through a reamp box into Blue Fuzz, Blue Fuzz into 2 · In 2")
        << "a channel beyond the interface's";
    grab("wire-reamp-box", 1250);

    QTest::mouseClick(child<CaptureChoice>("mode-direct"), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(session().mode, CaptureMode::direct);
    EXPECT_EQ(child<CapturePanel>("patchPanel")->title(), QString::fromUtf8("THE PATCH — DIRECT"));
    EXPECT_FALSE(child<CaptureChoice>("mode-reamp-box")->isOn());
    EXPECT_EQ(patchLabel(), "Patch: Output 8 into Blue Fuzz, Blue Fuzz into 2 · In 2");
}

TEST_F(WireStep, SendCheckMarksAndIsForgottenWithItsChannels)
{
    openOn({fourByTwo()});
    const struct {
        double level;
        const char* symbol;
        const char* text;
    } cases[] = {{-70.0, "checkmark.circle.fill", "came back at -70.0 dBFS"}, {-70.1, "exclamationmark.triangle.fill", "nothing came back"}};
    for (const auto& c : cases) {
        session().sendCheck = c.level;
        publish();
        EXPECT_EQ(child<CaptureSymbol>("sendMark")->symbol(), c.symbol);
        EXPECT_EQ(child<StudioText>("sendResult")->text(), c.text);
        EXPECT_FALSE(child<WrappedText>("sendHint")->isVisible());
    }
    grab("wire-send-check-silent", 1250);
    session().sendCheck = -18.2;
    publish();
    grab("wire-send-check", 1250);
    // A check made on the old channels says nothing of the new ones.
    emit child<StudioPicker>("sendPicker")->selectionEdited((session().output + 1) % 4);
    settle();
    EXPECT_FALSE(session().sendCheck.has_value());
    EXPECT_TRUE(child<WrappedText>("sendHint")->isVisible());
    EXPECT_FALSE(child<StudioText>("sendResult")->isVisible());
}

TEST_F(WireStep, RateFreezesForTheSongAndOnceAudioIsRecorded)
{
    openOn({fourByTwo()});
    auto* hint = child<WrappedText>("rateHint");
    auto* lock = child<StudioText>("rateLock");
    EXPECT_FALSE(hint->isVisible());
    CaptureState state(session().draft(), CaptureGridSize::quick, CaptureState::now());
    state.takes.push_back({1, "dry/take-1.wav", true, -12});
    session().state = state;
    publish();
    EXPECT_FALSE(child<StudioPicker>("ratePicker")->isEnabled());
    EXPECT_EQ(hint->text(), "fixed once audio is recorded");
    EXPECT_TRUE(lock->isVisible());
    EXPECT_EQ(lock->symbol(), "lock.fill");
    session().host = CaptureSession::Host{"quad", 48000, 256};
    publish();
    EXPECT_EQ(hint->text(), "the open song holds this interface at its rate") << "even when the capture is locked too";
    EXPECT_FALSE(lock->isVisible());
}

// --- calibrate

struct CalibrateStep : StudioTest::CreatePedalWindow {};

TEST(CalibrateReadings, FormatsAndJudgements)
{
    CaptureSession session;
    EXPECT_EQ(toneReading(session), CaptureReading{});
    const struct {
        double tone;
        bool clipped;
        const char* text;
        bool ok;
    } tones[] = {
        {-18.5, false, "-18.50 dBFS (-0.50 dB from −18)", true},
        {-17.5, false, "-17.50 dBFS (+0.50 dB from −18)", true},
        {-18.51, false, "-18.51 dBFS (-0.51 dB from −18)", false},
        {-17.4, false, "-17.40 dBFS (+0.60 dB from −18)", false},
        {-18.0, true, "-18.00 dBFS (+0.00 dB from −18)", false},
        {-200, false, "-200.00 dBFS (-182.00 dB from −18)", false},
    };
    for (const auto& t : tones) {
        session.toneLevel = CaptureLevel{t.tone, t.tone, t.clipped};
        EXPECT_EQ(toneReading(session), (CaptureReading{QString::fromUtf8(t.text), t.ok}));
    }
    session.latency = 480;
    session.sampleRate = 48000;
    EXPECT_EQ(roundTripReading(session).value, QString::fromUtf8("480 samples · 10.0 ms"));
    session.sampleRate = 0;
    EXPECT_EQ(roundTripReading(session).value, QString::fromUtf8("480 samples · 480000.0 ms"));
    session.headroomClipped = false;
    EXPECT_EQ(headroomReading(session), (CaptureReading{QString::fromUtf8("a −6 dBFS signal came back clean"), true}));
    session.headroomClipped = true;
    session.headroomPeak = -0.04;
    EXPECT_EQ(headroomReading(session), (CaptureReading{QString::fromUtf8("a −6 dBFS signal clipped on the way back (peak -0.0 dBFS)"), false}));

    session.activity = CaptureSession::Activity::playing("the calibration tone");
    const struct {
        float live;
        const char* readout;
    } live[] = {{0, "—"}, {0.5f, "-6.0 dBFS"}, {0.5e-6f, "silence"}};
    for (const auto& l : live) {
        session.liveLevel = l.live;
        EXPECT_EQ(captureLevelText(calibrateShownLevel(session)), QString::fromUtf8(l.readout));
    }
}

TEST_F(CalibrateStep, ButtonReadoutAndStoredNote)
{
    open();
    session().mode = CaptureMode::reampBox;
    show(Step::calibrate);
    auto* calibrate = child<StudioButton>("calibrate");
    EXPECT_EQ(calibrate->text(), "Calibrate");
    EXPECT_EQ(calibrate->weight(), StudioButtonStyle::Weight::filled);
    EXPECT_EQ(child<StudioText>("levelReadout")->text(), QString::fromUtf8("—"));
    EXPECT_FALSE(child<CaptureLevelScale>("levelScale")->geometry().marker.has_value());
    EXPECT_TRUE(child<WrappedText>("thirdInstruction")->text().contains("reamp box's trim"));
    grab("calibrate-fresh", 1000);

    session().activity = CaptureSession::Activity::playing("the calibration tone");
    session().liveLevel = float(std::pow(10.0, -18.2 / 20));
    publish();
    EXPECT_EQ(calibrate->text(), QString::fromUtf8("Calibrating…"));
    EXPECT_FALSE(calibrate->isEnabled());
    EXPECT_TRUE(child<WrappedText>("stopHint")->isVisible());
    EXPECT_EQ(child<StudioText>("levelReadout")->text(), "-18.2 dBFS");
    EXPECT_EQ(child<CaptureLevelScale>("levelScale")->accessibleDescription(), "-18.2 dBFS, on target");
    grab("calibrate-playing", 1000);

    session().activity = CaptureSession::Activity::idle();
    session().toneLevel = CaptureLevel{-18.1, -18.1, false};
    session().latency = 312;
    session().headroomClipped = false;
    session().headroomPeak = -6.3;
    session().calibratedNow = true;
    session().mode = CaptureMode::direct;
    publish();
    EXPECT_EQ(calibrate->text(), "Calibrate again");
    EXPECT_EQ(calibrate->weight(), StudioButtonStyle::Weight::bordered);
    EXPECT_TRUE(child<WrappedText>("thirdInstruction")->text().contains("interface's output level"));
    EXPECT_FALSE(child<CaptureNote>("storedNote")->isVisible());
    EXPECT_TRUE(child<StudioButton>("next")->isEnabled());
    grab("calibrate-done", 1000);

    CaptureState state(session().draft(), CaptureGridSize::quick, CaptureState::now());
    state.calibration = CaptureCalibrationRecord{};
    session().state = state;
    session().calibratedNow = false;
    publish();
    EXPECT_TRUE(child<CaptureNote>("storedNote")->isVisible()) << "readings picked up from the capture";
}

TEST_F(CalibrateStep, OpensAtItsTopWhereverTheNameStepWasScrolledAndTheSittingRowReadsWhole)
{
    open();
    session().devices = {fourByTwo()};
    session().pick(session().devices.front());
    show(Step::name);
    auto* scroll = child<QScrollArea>("stepScroll");
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the name step fits the window: nothing to scroll";

    // The sitting row's words stand whole beside their pickers, however the row is squeezed.
    auto* sitting = child<QWidget>("sittingPanel");
    for (const char* word : {"send", "return"}) {
        StudioText* label = nullptr;
        for (QWidget* widget : sitting->findChildren<QWidget*>())
            if (auto* text = dynamic_cast<StudioText*>(widget); text && text->text() == QLatin1String(word))
                label = text;
        ASSERT_TRUE(label) << word;
        EXPECT_GE(label->width(), label->sizeHint().width()) << word;
    }

    StudioTest::grabBothAppearances(*view, "create-pedal", "name-with-an-interface");

    // The player wheels the name step down to its end.
    QWidget* viewport = scroll->viewport();
    const QPointF middle(viewport->width() / 2.0, viewport->height() / 2.0);
    for (int turn = 0; turn < 200 && bar->value() < bar->maximum(); ++turn) {
        QWheelEvent wheel(middle, viewport->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        settle();
    }
    ASSERT_EQ(bar->value(), bar->maximum());

    show(Step::calibrate);
    EXPECT_EQ(bar->value(), 0) << "the calibrate step opened where the name step was scrolled to";
    EXPECT_TRUE(child<QWidget>("beforePanel")->isVisible());
    // The step is as tall as its panels, or the window: no blank to scroll into below the readings.
    auto* readings = child<QWidget>("readingsPanel");
    const int end = readings->mapTo(scroll->widget(), QPoint(0, readings->height())).y();
    EXPECT_LE(scroll->widget()->height(), std::max(scroll->viewport()->height(), end + 40));
    EXPECT_EQ(bar->maximum(), 0) << "the calibrate step fits the window";
    StudioTest::grabBothAppearances(*view, "create-pedal", "calibrate-opened");
}
