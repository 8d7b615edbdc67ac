// The Create-pedal window's frame: the step strip, the footer's status and buttons, the panel kit's
// progress bar and checks, the capture errors' sentences, and the ties to the studio controller;
// every step grabbed to PNG in both appearances.

#include "CreatePedalWindow.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "Platform/ViewKit/tests/PaintedTexts.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <limits>

using namespace OxbaneStudio;
using Step = CaptureSession::Step;
using StudioTest::settle;

namespace {

QColor framePixel(QWidget& widget, QPointF at) { return StudioTest::pixelAt(widget, at); }

// This `child` takes plain literals and hides the base class's `child`, which takes a `QString`.
// The base one is therefore named in full: an unqualified call would find only the overload here,
// and a `QString` does not turn into a `const char*`.
struct CreatePedalFrame : StudioTest::CreatePedalWindow {
    template <typename T>
    T* child(const char* name) const
    {
        return CreatePedalWindow::child<T>(QString(name));
    }
};

} // namespace

TEST(CaptureErrorTexts, EachCaseReadsItsSentence)
{
    // `rate` takes the capture's own rate first and the open song's second. With 96000 and 44100
    // the sentence must name 96000 as the start and again as the rate to go back to, so swapped
    // arguments would show up in the text.
    const struct {
        CaptureError error;
        const char* text;
    } cases[] = {
        {CaptureError::rate(96000, 44100),
         "This capture was started at 96000 Hz and the open song runs the interface at 44100 Hz. Close the song, or set "
         "it to 96000 Hz."},
        {CaptureError::noDevice(), "The interface this capture uses is not plugged in."},
        {CaptureError::songIsPlaying(), "The song is playing — stop it first: the capture needs the interface to itself."},
        {CaptureError::stalled(), "The interface stopped delivering audio. Check that it is still plugged in."},
        {CaptureError::noKeeper(), "There is no dry take marked as the keeper."},
    };
    // `what()` gives a C string, so the characters are compared; a plain equality check would
    // compare two addresses.
    for (const auto& c : cases)
        EXPECT_STREQ(c.error.what(), c.text);
}

TEST(CaptureProgress, ClampsAndSpeaksWholePercents)
{
    // The words round down: 0.999 is 99.9 percent and reads "99 percent", so an unfinished job
    // does not claim to be done. Values outside 0 to 1 go to the nearer end. NaN has a row of its
    // own because every ordering comparison with it is false, which lets it slip through a
    // careless clamp; here it must count as 0.
    const struct {
        double value;
        double fraction;
        const char* words;
    } cases[] = {
        {0.5, 0.5, "50 percent"},
        {0.999, 0.999, "99 percent"},
        {-0.2, 0, "0 percent"},
        {1.7, 1, "100 percent"},
        {std::numeric_limits<double>::quiet_NaN(), 0, "0 percent"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(clampedProgress(c.value), c.fraction) << c.value;
        EXPECT_EQ(progressWords(c.value), c.words) << c.value;
    }
}

TEST(CaptureProgress, FillsItsShareOfTheTrack)
{
    CaptureProgressBar bar;
    setStudioPalette(&bar, StudioPalette::light());
    // At 200 pixels wide and a value of 0.5 the fill ends at x = 100. The samples at x = 50 and x
    // = 150 lie well inside each half, clear of the edge, and y = 2 is mid-height.
    bar.resize(200, 4);
    bar.setValue(0.5);
    EXPECT_EQ(bar.height(), 4);
    EXPECT_EQ(bar.accessibleName(), "Progress");
    EXPECT_EQ(bar.accessibleDescription(), "50 percent");
    EXPECT_EQ(framePixel(bar, {50, 2}), StudioPalette::light().accent);
    EXPECT_EQ(framePixel(bar, {150, 2}), StudioPalette::light().border);
    // The bar was half full just before, so the pixel at x = 50 has to turn from accent back to
    // the track's colour. That shows NaN empties the bar instead of leaving the old fill standing.
    bar.setValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(framePixel(bar, {50, 2}), StudioPalette::light().border);
}

TEST(CaptureKit, ChecksChoicesAndPanels)
{
    CaptureCheck check("Latency");
    setStudioPalette(&check, StudioPalette::light());
    EXPECT_EQ(check.mark().symbol(), "circle");
    // The role is compared as a pointer to a palette member, so this checks which entry the mark
    // uses and holds whatever colour that entry has.
    EXPECT_EQ(check.mark().role(), &StudioPalette::faint);
    EXPECT_EQ(check.value().text(), "not measured yet");
    // A measured value that fails changes the mark to the warning sign and colour, while the
    // value's own text keeps the ordinary text colour, as checked below.
    check.set(QString("12.0 ms"), false);
    EXPECT_EQ(check.mark().symbol(), "exclamationmark.triangle.fill");
    EXPECT_EQ(check.mark().role(), &StudioPalette::warn);
    EXPECT_EQ(check.value().text(), "12.0 ms");
    EXPECT_EQ(check.value().palette().color(QPalette::WindowText), StudioPalette::light().text);
    check.set(QString("1.2 ms"), true);
    EXPECT_EQ(check.mark().symbol(), "checkmark.circle.fill");
    EXPECT_EQ(check.accessibleName(), "Latency, 1.2 ms");

    // The choice only reports clicks. It is already on, both clicks still reach the callback, and
    // it stays on, so whoever owns the choices has to call `setOn` on them.
    int picked = 0;
    CaptureChoice choice("Quick", "A small grid: about twenty minutes of playing. " + QString("More words. ").repeated(20),
                         [&] { ++picked; });
    choice.setOn(true);
    // No layout sizes this widget, so its height is worked out from the width by hand. The
    // repeated words make the detail long enough to need more lines at 300 pixels than at 900.
    choice.resize(300, choice.heightForWidth(300));
    QTest::mouseClick(&choice, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(&choice, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(picked, 2);
    EXPECT_TRUE(choice.isOn()) << "the caller decides";
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(&choice)->state().checked);
    EXPECT_GT(choice.heightForWidth(300), choice.heightForWidth(900)) << "a long detail wraps";

    CapturePanel panel("the interface");
    EXPECT_EQ(panel.title(), "THE INTERFACE");
}

TEST_F(CreatePedalFrame, StripNamesTheStepAndColoursItsDiscs)
{
    open();
    auto* strip = child<StepStrip>("StepStrip");
    const StudioPalette& palette = StudioPalette::light();
    // The cast relies on the steps being numbered from 0 without gaps up to `captureStepCount`.
    // Picture names count from 1, so raw 0 gives "step-1", in line with the strip's "Step 1 of 7".
    for (int raw = 0; raw < captureStepCount; ++raw) {
        show(Step(raw));
        grab("step-" + std::to_string(raw + 1));
    }
    show(Step::calibrate);
    // The grabs above picture both appearances, so the light palette is set again here; the pixel
    // checks below compare with light colours.
    setStudioPalette(view.get(), palette);
    settle();
    EXPECT_EQ(strip->accessibleName(), "Step 3 of 7: Calibrate");
    // The discs' numbers are the system font's bold digits of one width.
    int numbers = 0;
    for (const Platform::ViewKit::Testing::PaintedText& painted : Platform::ViewKit::Testing::paintedTexts(*strip)) {
        // Only single digits count as disc numbers, which skips the step titles. The total is
        // checked after the loop, since a strip that painted no digits would otherwise pass
        // without a single font being looked at.
        if (painted.text.size() != 1 || !painted.text[0].isDigit()) continue;
        ++numbers;
        EXPECT_EQ(painted.font.weight(), QFont::Bold);
        EXPECT_TRUE(Platform::ViewKit::Testing::figuresOfOneWidth(painted.font, QString::fromLatin1(Fonts::systemFamily))) << painted.text.toStdString();
    }
    EXPECT_EQ(numbers, captureStepCount);
    // The rows stand for a step already passed, the current one and one still to come, seen from
    // Calibrate. A passed step keeps an accent ring and connector around a plain disc, the current
    // one is filled and has no ring, and a later one is drawn in the border colour.
    const struct {
        Step step;
        QColor fill;
        QColor ring;
        QColor connector;
    } cases[] = {
        {Step::wire, palette.surface, palette.accent, palette.accent},
        {Step::calibrate, palette.accent, StudioPalette::clear(), palette.border},
        {Step::dry, palette.surface, palette.border, palette.border},
    };
    for (const auto& c : cases) {
        const StepMarkLook look = stepMarkLook(palette, c.step, Step::calibrate);
        EXPECT_EQ(look.fill, c.fill);
        EXPECT_EQ(look.ring, c.ring);
        EXPECT_EQ(look.connector, c.connector);
        // Just inside the ring, beside the number.
        const QRectF disc = strip->discRect(c.step);
        // The same colour is checked twice, in the computed look and on the painted strip, so a
        // strip that ignored `stepMarkLook` would fail here.
        EXPECT_EQ(framePixel(*strip, {disc.left() + 3.5, disc.center().y()}), c.fill) << captureStepTitle(c.step).toStdString();
    }
    EXPECT_TRUE(stepMarkLook(palette, Step::calibrate, Step::calibrate).bold);
    EXPECT_EQ(stepMarkLook(palette, Step::wire, Step::calibrate).number, palette.accent);
    EXPECT_EQ(stepMarkLook(palette, Step::dry, Step::calibrate).number, palette.muted);
}

TEST_F(CreatePedalFrame, FooterButtonsFollowTheStep)
{
    open();
    auto* back = child<StudioButton>("back");
    // The fresh session has no name yet, so at the first step both buttons are off, each for its
    // own reason.
    auto* next = child<StudioButton>("next");
    EXPECT_FALSE(back->isEnabled()) << "nothing before the first step";
    EXPECT_FALSE(next->isEnabled()) << "a pedal needs a name";

    show(Step::truth);
    EXPECT_EQ(next->text(), "Finish");
    EXPECT_TRUE(back->isEnabled());

    show(Step::result);
    EXPECT_FALSE(next->isVisible());

    // The message is set before Back is clicked, so that the empty message afterwards proves the
    // click cleared it.
    session().message = "Something was refused.";
    show(Step::wire);
    QTest::mouseClick(back, Qt::LeftButton);
    settle();
    EXPECT_EQ(session().step, Step::name);
    EXPECT_EQ(session().message, "") << "going back clears the message";
    EXPECT_EQ(child<StepStrip>("StepStrip")->accessibleName(), "Step 1 of 7: Name it");
}

TEST_F(CreatePedalFrame, StatusShowsMessageWorkAndPlayingWithItsPart)
{
    open();
    auto* footer = child<CaptureFooter>("Footer");
    auto* message = child<WrappedText>("message");
    auto* working = child<StudioText>("working");
    auto* stop = child<StudioButton>("stop");
    auto* label = child<StudioText>("playingLabel");
    auto* back = child<StudioButton>("back");
    show(Step::grid);

    EXPECT_FALSE(message->isVisible()) << "an empty message shows nothing";
    // The footer keeps a height of at least 30 even with nothing to say.
    EXPECT_GE(footer->height(), 30);

    // Writing a session field tells nobody. The window follows only after `changed()` is called
    // and the events have settled, so each change of state in this test takes those three steps.
    session().message = CaptureError::stalled().what();
    session().changed();
    settle();
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(message->text(), "The interface stopped delivering audio. Check that it is still plugged in.");
    grab("footer-message");

    // The message is left in the session on purpose: it must disappear because work in progress
    // takes its place, not because it was emptied.
    session().activity = CaptureSession::Activity::working("Fitting");
    session().changed();
    settle();
    EXPECT_FALSE(message->isVisible());
    EXPECT_TRUE(working->isVisible());
    // The footer adds the ellipsis itself; the activity carries the bare word "Fitting".
    EXPECT_EQ(working->text(), "Fitting…");
    EXPECT_FALSE(back->isEnabled());

    session().activity = CaptureSession::Activity::playing("Recording the grid");
    // A job of one part shows its label alone. With part 2 of 3 the same label gains " — part 2 of
    // 3".
    session().part = {1, 1};
    session().progress = 0.5;
    session().changed();
    settle();
    EXPECT_TRUE(stop->isVisible());
    EXPECT_EQ(label->text(), "Recording the grid");
    EXPECT_EQ(child<CaptureProgressBar>("progress")->width(), 160);
    EXPECT_EQ(child<CaptureProgressBar>("progress")->accessibleDescription(), "50 percent");
    session().part = {2, 3};
    session().changed();
    settle();
    EXPECT_EQ(label->text(), "Recording the grid — part 2 of 3");
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(child<StudioButton>("next")->isEnabled());
    grab("footer-playing");
    session().activity = CaptureSession::Activity::idle();
    session().changed();
}

TEST_F(CreatePedalFrame, ReturnGoesOnFromTheNameStep)
{
    open();
    session().name = "Blue Fuzz";
    session().changed();
    settle();
    // Return stands for Next here, so the button is first shown to be enabled by the name.
    EXPECT_TRUE(child<StudioButton>("next")->isEnabled());
    // The key goes to the window itself, with no button or field picked out for it.
    QTest::keyClick(view.get(), Qt::Key_Return);
    // The step goes on once the capture is saved.
    finishJob();
    EXPECT_EQ(session().step, Step::wire) << session().message;
}

TEST_F(CreatePedalFrame, FollowsTheStudiosDeviceAndMicrophone)
{
    open();
    EXPECT_FALSE(session().host.has_value());
    EXPECT_FALSE(child<WrappedText>("micWarning")->isVisible());

    // The test changes the studio's model and emits its signal, never touching the session. The
    // host that appears must have come across through the window, with the device's uid and the
    // engine's sample rate as a whole number.
    RuruvavOzed::AudioDeviceInfo device;
    device.uid = "virtual-interface";
    model.device = device;
    model.micDenied = true;
    emit model.changed();
    settle();
    ASSERT_TRUE(session().host.has_value());
    EXPECT_EQ(session().host->uid, "virtual-interface");
    EXPECT_EQ(session().host->rate, int(model.engine.sampleRate()));
    auto* warning = child<WrappedText>("micWarning");
    EXPECT_TRUE(warning->isVisible());
    // The first 36 characters end with the space after the application's name; the rest of the
    // sentence is not pinned here.
    EXPECT_EQ(warning->text().left(36), "Microphone access is off for Oxbane ");
    grab("microphone-off");

    // Unplugging must empty the session's host again, so that it does not keep the uid of a device
    // that has gone.
    model.device.reset();
    emit model.changed();
    settle();
    EXPECT_FALSE(session().host.has_value());
}

TEST(CaptureSendCheck, ForgottenWhenTheSendOrReturnChanges)
{
    // This session has no window, and its `changed` callback only counts, so the test sees exactly
    // which calls publish.
    CaptureSession session;
    int published = 0;
    session.changed = [&] { ++published; };
    session.sendCheck = -17.5;
    // Setting a channel to the value it already has must do nothing: the measured check stays and
    // nothing is published.
    session.setOutput(session.output);
    session.setInput(session.input);
    EXPECT_EQ(session.sendCheck, -17.5) << "the same channels keep their check";
    EXPECT_EQ(published, 0);

    session.setOutput(2);
    EXPECT_FALSE(session.sendCheck.has_value());
    EXPECT_EQ(session.output, 2);
    // The first change dropped the check, so a new one is put in before the input is tried;
    // otherwise the input's part would pass on a check that was already empty.
    session.sendCheck = -18.0;
    session.setInput(1);
    EXPECT_FALSE(session.sendCheck.has_value());
    EXPECT_EQ(session.input, 1);
    // One publication for each real change, the output to 2 and the input to 1. The direct writes
    // to `sendCheck` and the two repeated channels add none.
    EXPECT_EQ(published, 2);
}
