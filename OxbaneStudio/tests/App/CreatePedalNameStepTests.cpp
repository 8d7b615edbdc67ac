// The name step: the form bound to the session, the knob rows with their chips and steppers, the
// grid choices with the estimate, the lock once audio is on disk, and picking a capture up.

#include "CreatePedalWindow.h"

#include "../support/ReaderEvents.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePedalDrawing.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalNameStep.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <filesystem>
#include <fstream>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using Step = CaptureSession::Step;
using StudioTest::settle;

namespace {

struct NameStep : StudioTest::CreatePedalWindow {
    // Types as a person replacing the field's content: the field takes the keyboard, its old text
    // is selected, and the first key overwrites it. Without the selection a second call on the
    // same field would add to what was there. It settles before returning, so callers can read the
    // session and the form at once.
    void type(const QString& field, const QString& text)
    {
        auto* edit = child<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        settle();
    }
};

} // namespace

TEST_F(NameStep, FreshFormAndLiveDrawing)
{
    open();
    EXPECT_EQ(child<QLineEdit>("nameField")->placeholderText(), "Green Muff");
    EXPECT_EQ(child<StudioPicker>("familyPicker")->value(), "Fuzz");
    EXPECT_EQ(child<StudioPicker>("paintPicker")->value(), "Black");
    EXPECT_EQ(child<QLineEdit>("knobName-1")->placeholderText(), "the word on the pedal: Fuzz");
    EXPECT_EQ(child<QLineEdit>("knobName-2")->placeholderText(), "Knob 2");
    // Widget names count the six knobs from 1, while the session's lists count from 0. A knob
    // without a name offers no grid chip.
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(child<ToggleChip>("gridChip-" + QString::number(i))->isVisible());
    EXPECT_TRUE(child<CaptureChoice>("size-standard")->isOn());
    // While the name is empty the estimate speaks of "My pedal"; once one is typed it starts with
    // that name.
    EXPECT_TRUE(child<StudioText>("estimate")->text().startsWith("My pedal: "));
    EXPECT_FALSE(child<QWidget>("pickUpPanel")->isVisible()) << "nothing to pick up in an empty library";
    grab("name-step-fresh", 1400);

    type("nameField", "Green Muff");
    type("knobName-1", " Drive ");
    type("knobName-2", "Tone");
    // The gap in the middle is deliberate. Knob 3 holds only spaces and must be left out, so the
    // drawing gets three knobs, Drive, Tone and Level, with Level moving up, and " Drive " loses
    // its outer spaces.
    type("knobName-3", "   ");
    type("knobName-4", "Level");
    EXPECT_EQ(session().name, "Green Muff");
    EXPECT_TRUE(child<ToggleChip>("gridChip-1")->isVisible()) << "a word with spaces around it is a name";
    EXPECT_TRUE(child<StudioStepper>("restStepper-1")->isVisible());
    EXPECT_FALSE(child<ToggleChip>("gridChip-3")->isVisible()) << "spaces only are no name";
    QTest::mouseClick(child<StudioStepper>("restStepper-2")->plusButton(), Qt::LeftButton);
    settle();
    // Stepper 2 belongs to index 1. Knobs rest at 5, so one click on plus gives 6, and the
    // drawing's description below reads "Tone at 6" between two knobs still at 5.
    EXPECT_EQ(session().rest[1], 6);
    auto* drawing = child<CapturePedalDrawing>("pedalDrawing");
    EXPECT_EQ(drawing->inputs().knobs, (QStringList{"Drive", "Tone", "Level"}));
    EXPECT_EQ(drawing->accessibleDescription(), "Drive at 5, Tone at 6, Level at 5");
    EXPECT_TRUE(child<StudioText>("estimate")->text().startsWith("Green Muff: "));
}

// The grid sizes as a screen reader meets them: radio buttons, the chosen one checked ("Standard" in a
// fresh session), and each change told as it comes to the choice picked and the one it replaced, by a
// click and by the keys of a reader's user (Tab to a choice, then Space; Return is the window's Next).
TEST_F(NameStep, TheGridSizeChosenReadsCheckedAndEachChangeIsTold)
{
    open();
    // Keyboard focus belongs to the active window, so without this wait the Tab and Space cases
    // could send their keys before any choice is able to take them.
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    reader::Events heard;
    const QString names[] = {"size-quick", "size-standard", "size-catalog"};
    // Asks the accessibility tree, not the widgets, which choices are checked, and returns their
    // names in the order of `names`. Comparing the whole list also catches two choices checked at
    // once, or none.
    const auto checkedOnes = [&] {
        QStringList checked;
        for (const QString& name : names) {
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(child<CaptureChoice>(name));
            EXPECT_EQ(node->role(), QAccessible::RadioButton) << name.toStdString();
            EXPECT_TRUE(node->state().checkable) << name.toStdString();
            if (node->state().checked)
                checked << node->text(QAccessible::Name);
        }
        return checked;
    };
    EXPECT_EQ(checkedOnes(), QStringList{"Standard"}) << "a fresh session's choice";

    enum class Input { click, tab, backtab, space };
    // The cases form a chain and cannot be reordered: each starts from the choice and the focus
    // the one before left behind, so `replaced` is the previous target. The click on Quick gives
    // it the keyboard, which is why one Tab then reaches Standard.
    const struct {
        const char* what;
        std::vector<Input> inputs;
        const char* target;
        CaptureGridSize size;
        const char* replaced;
    } cases[] = {
        {"a click on Quick", {Input::click}, "size-quick", CaptureGridSize::quick, "size-standard"},
        {"Tab to Standard, Space", {Input::tab, Input::space}, "size-standard", CaptureGridSize::standard, "size-quick"},
        {"Tab to Catalog, Space", {Input::tab, Input::space}, "size-catalog", CaptureGridSize::catalog, "size-standard"},
        {"Shift+Tab twice to Quick, Space", {Input::backtab, Input::backtab, Input::space}, "size-quick", CaptureGridSize::quick,
         "size-catalog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The events of earlier cases are dropped, so the counts below belong to this case alone.
        heard.clear();
        auto* target = child<CaptureChoice>(c.target);
        for (const Input input : c.inputs) {
            switch (input) {
            case Input::click:
                // Scrolled to first, as a person scrolls the step to the choice they see.
                child<QScrollArea>("stepScroll")->ensureWidgetVisible(target);
                settle();
                user::click(target, QPoint(5, 5));
                break;
            case Input::tab: user::key(Qt::Key_Tab); break;
            case Input::backtab: user::key(Qt::Key_Tab, Qt::ShiftModifier); break;
            case Input::space: user::key(Qt::Key_Space); break;
            }
        }
        settle();
        // The focus has to end on the target after a click as well as after the keys, since the
        // next case tabs on from there.
        EXPECT_EQ(QApplication::focusWidget(), target) << StudioTest::focusName();
        EXPECT_EQ(session().size, c.size);
        EXPECT_EQ(checkedOnes(), QStringList{target->text()});
        for (const QString& name : names) {
            const auto told = heard.of(child<CaptureChoice>(name), QAccessible::StateChanged);
            const bool changed = name == c.target || name == c.replaced;
            // The picked choice and the replaced one each send exactly one state change and the
            // third sends none. In the first case that is one for Quick, one for Standard and
            // nothing for Catalog. The size is asserted because the code below reads the first
            // event.
            ASSERT_EQ(told.size(), changed ? 1u : 0u) << name.toStdString();
            if (!changed)
                continue;
            // `changed` says which state the event is about and `state` what it was at the moment
            // of telling. Both events must mark the checked state as changed, but only the
            // target's may carry it as on, so the state has to be updated before the event goes
            // out.
            EXPECT_TRUE(told[0].changed.checked) << "the checked state goes out";
            EXPECT_EQ(bool(told[0].state.checked), name == c.target) << name.toStdString() << " as it was told";
        }
    }
}

TEST_F(NameStep, NumberWarningOnlyForBareNumbers)
{
    open();
    // A name warns only when it is a number and nothing else: "7", "3.5" and "10" do, "Tone2" does
    // not, and empty names are passed over. One such name among proper ones is enough.
    const struct {
        std::array<std::string, 6> names;
        bool warns;
    } cases[] = {
        {{"Drive", "Tone2", "", "", "", ""}, false},
        {{"7", "", "", "", "", ""}, true},
        {{"Drive", "3.5", "10", "", "", ""}, true},
        {{"", "", "", "", "", ""}, false},
    };
    for (const auto& c : cases) {
        // The names go straight into the session, so the form has to be told through `publish()`
        // before the warning is read.
        session().knobNames = c.names;
        publish();
        EXPECT_EQ(child<WrappedText>("numberWarning")->isVisible(), c.warns) << c.names[0] << " " << c.names[1];
    }
}

TEST_F(NameStep, AFourthGriddedKnobIsRefusedInTheFooter)
{
    open();
    // Four names give four visible chips, one more than the grid takes.
    session().knobNames = {"Drive", "Tone", "Level", "Bias", "", ""};
    publish();
    for (int i = 1; i <= 4; ++i)
        QTest::mouseClick(child<ToggleChip>("gridChip-" + QString::number(i)), Qt::LeftButton);
    settle();
    // Chips 1 to 3 are indices 0 to 2. The fourth click must leave the set as it was, keep its own
    // chip off and put the reason in the footer.
    EXPECT_EQ(session().gridded, (std::set<int>{0, 1, 2}));
    EXPECT_FALSE(child<ToggleChip>("gridChip-4")->isOn());
    EXPECT_EQ(child<WrappedText>("message")->text(), "The grid steps through 3 knobs at most; the others stay where you set them.");
    EXPECT_TRUE(child<ToggleChip>("gridChip-1")->isOn());
    grab("name-step-refused-knob", 1400);

    // With three knobs already gridded, a new size must change the size and nothing else.
    QTest::mouseClick(child<CaptureChoice>("size-quick"), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(session().size, CaptureGridSize::quick);
    EXPECT_EQ(session().gridded, (std::set<int>{0, 1, 2})) << "the grid size leaves the gridded knobs";
}

TEST_F(NameStep, AudioOnDiskLocksKnobsFamilyAndGrid)
{
    open();
    session().name = "Blue Fuzz";
    session().knobNames = {"Fuzz", "", "", "", "", ""};
    // The state is built from the session's draft, so the name and the knob are filled in first.
    CaptureState state(session().draft(), CaptureGridSize::standard, CaptureState::now());
    // The take is only an entry in the state. The test writes no such audio file, so the lock is
    // decided from the state and not by looking on the disk.
    state.takes.push_back({1, "dry/take-1.wav", true, -12});
    session().state = state;
    publish();
    EXPECT_FALSE(child<StudioPicker>("familyPicker")->isEnabled());
    EXPECT_FALSE(child<QWidget>("knobsPanel")->isEnabled());
    EXPECT_FALSE(child<QWidget>("gridPanel")->isEnabled());
    EXPECT_TRUE(child<QWidget>("lockNote")->isVisible());
    // The name and the paint stay open to change while the family, the knobs and the grid are
    // locked.
    EXPECT_TRUE(child<QLineEdit>("nameField")->isEnabled());
    EXPECT_TRUE(child<StudioPicker>("paintPicker")->isEnabled());
    grab("name-step-locked", 1400);
}

TEST_F(NameStep, PicksUpAnUnfinishedCapture)
{
    open();
    CapturePedal pedal = CapturePedal::make(std::nullopt, "Rat", CaptureFamily::drive, {"Distortion", "Filter", "Volume"}, {0}, {5, 5, 5},
                                            "black", CaptureMode::direct);
    CaptureState state(pedal, CaptureGridSize::quick, CaptureState::now());
    // The plan is made from the same pedal and size as the state, so the run marked next is one of
    // those the capture counts, and the line reads 1 of however many the plan has.
    const CapturePlan plan = CaptureGrid::plan(pedal, CaptureGridSize::quick);
    state.mark(plan.runs.front().name);
    session().unfinished = {state};
    publish();
    EXPECT_TRUE(child<QWidget>("pickUpPanel")->isVisible());
    EXPECT_EQ(captureProgressLine(state), QString("Quick · 1 of %1 runs recorded").arg(plan.runs.size()));
    grab("name-step-pick-up", 1500);
    // Each resume button carries its pedal's id, which ties the click to this capture.
    QTest::mouseClick(child<StudioButton>("resume-" + QString::fromStdString(pedal.id)), Qt::LeftButton);
    settle();
    // Picking up skips the Name step: the session goes straight to Wire and takes its name from
    // the capture.
    EXPECT_EQ(session().step, Step::wire);
    EXPECT_EQ(session().name, "Rat");
}

// Next on a library the capture cannot be saved into (here a path through a file, which fails for
// anyone) keeps the Name step and says why; the same form's Next once the library can be written goes
// on to the Wire step with capture.json on the disk.
TEST_F(NameStep, NextStaysOnTheStepUntilTheCaptureIsSaved)
{
    open();
    const std::filesystem::path scratchFolder = StudioTest::scratch("create-pedal-unwritable");
    // An ordinary file stands where the library's path needs a folder, so no folder can be made
    // beneath it.
    std::ofstream(scratchFolder / "a-file") << "not a folder";
    session().library = scratchFolder / "a-file" / "library";
    type("nameField", "Green Muff");
    press("next");
    // Saving is a job that ends after the click returns. The step and the message are read only
    // once it has finished; before that the step would still be Name in either case.
    finishJob();
    EXPECT_EQ(session().step, Step::name) << "the step went on before its capture was saved";
    // `rfind` with position 0 can match only at the very start, so this asks whether the message
    // begins with these words.
    EXPECT_EQ(session().message.rfind("The capture could not be saved: ", 0), 0u) << session().message;
    // In words, not the library's ("filesystem error: …").
    EXPECT_EQ(session().message, "The capture could not be saved: green-muff could not be made (not a directory).");

    // Only the library changes. The name is not typed again, so this also shows that the refused
    // Next kept the form as it was.
    session().library = scratchFolder / "library";
    std::filesystem::create_directories(session().library);
    press("next");
    finishJob();
    EXPECT_EQ(session().step, Step::wire) << session().message;
    // Asserted, because the next line reads through the folder and must not do so when it is
    // empty.
    ASSERT_TRUE(session().folder().has_value());
    EXPECT_TRUE(std::filesystem::is_regular_file(session().folder()->stateURL()));
}
