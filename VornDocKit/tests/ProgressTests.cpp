/*
 * Checks the progress block from its pure style resolution up to the drawn and spoken widget. The
 * plain tests hand strings, steps and durations to the resolver and compare the chosen arm, the
 * fraction, the caption and the spoken label. The fixture tests lay out real widgets, so they
 * depend on the setup that runs before them. The catalog's sample steps and durations feed both
 * kinds of test, so changing that sample data changes the labels expected here. The gallery test
 * ties the catalog's states and knobs to the same arms and to the calls they print.
 */
#include "CatalogChecks.h"
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "VornDocKit/Blocks/Board/VornDocMacEncodings.h"
#include "VornDocKit/Blocks/Progress/ProgressBlockView.h"
#include "VornDocKit/Blocks/Progress/VornProgressCatalog.h"
#include "VornDocKit/Blocks/Progress/VornProgressStageStepper.h"
#include "VornDocKit/Catalog/CatalogWords.h"

#include <QAccessible>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
using Status = VornProgressStatus;
using Platform::ViewKit::Scheme;

namespace {

// A row without a fraction expects no bar, and its caption and spoken label are then left empty
// and not compared.
TEST(ProgressStyle, BarReadingsCaptionsAndSpokenLabels)
{
    // Value and maximum fail differently. An unreadable value such as "42%" or "1,000" removes the
    // bar, while a missing or unusable maximum falls back to 100, so "42" with "-3" still gives 42
    // / 100 = 0.42. The fraction is clamped to 0 through 1 but the caption keeps the given
    // numbers: "150" of "100" fills to 1.0 and still reads "150 of 100".
    const struct {
        std::optional<QString> value, max;
        std::optional<double> fraction;
        const char* caption;
        const char* spoken;
    } cases[] = {
        {QStringLiteral("42"), QStringLiteral("100"), 0.42, "42 of 100", "Progress: 42 of 100, 42 percent"},
        {QStringLiteral("150"), QStringLiteral("100"), 1.0, "150 of 100", "Progress: 150 of 100, 100 percent"},
        {QStringLiteral("42"), std::nullopt, 0.42, "42 of 100", "Progress: 42 of 100, 42 percent"},
        {QStringLiteral("42"), QStringLiteral("zero"), 0.42, "42 of 100", "Progress: 42 of 100, 42 percent"},
        {QStringLiteral("42"), QStringLiteral("-3"), 0.42, "42 of 100", "Progress: 42 of 100, 42 percent"},
        {QStringLiteral("42"), QStringLiteral("inf"), 0.42, "42 of 100", "Progress: 42 of 100, 42 percent"},
        {QStringLiteral("3"), QStringLiteral("7"), 3.0 / 7, "3 of 7", "Progress: 3 of 7, 43 percent"},
        {QStringLiteral("42.5"), QStringLiteral("100"), 0.425, "42.5 of 100", "Progress: 42.5 of 100, 43 percent"},
        {QStringLiteral("-5"), std::nullopt, 0.0, "-5 of 100", "Progress: -5 of 100, 0 percent"},
        {QStringLiteral(" \t42 "), QStringLiteral(" 100\t"), 0.42, "42 of 100", "Progress: 42 of 100, 42 percent"},
        {QStringLiteral("42%"), std::nullopt, std::nullopt, "", ""},
        {QStringLiteral("1,000"), std::nullopt, std::nullopt, "", ""},
        {QStringLiteral("abc"), std::nullopt, std::nullopt, "", ""},
        {QStringLiteral("inf"), std::nullopt, std::nullopt, "", ""},
        {QStringLiteral("   "), std::nullopt, std::nullopt, "", ""},
        {std::nullopt, QStringLiteral("100"), std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("none").toStdString());
        const auto bar = VornProgressStyle::barArm(c.value, c.max);
        // Rows that expect no bar end here, because everything below reads through the optional.
        if (!c.fraction) {
            EXPECT_EQ(bar, std::nullopt);
            continue;
        }
        // An assertion rather than an expectation, since the next lines dereference the bar.
        ASSERT_TRUE(bar);
        // Compared with a small rounding tolerance, as 3.0 / 7 has no exact double value.
        EXPECT_DOUBLE_EQ(bar->fraction, *c.fraction);
        EXPECT_EQ(bar->caption, QString::fromUtf8(c.caption));
        // The spoken percent is a rounded whole number: 3 of 7 is 42.86 and is read as 43.
        EXPECT_EQ(VornProgressStyle::accessibility(*bar, {}, std::nullopt), QString::fromUtf8(c.spoken));
    }
    // A half rounds up: 0.425 is 42.5 percent and becomes 43, not the even 42.
    EXPECT_EQ(VornProgressStyle::percent(0.425), 43);
    // Numbers print in their shortest form, so -5 carries no decimals, and a value as large as
    // 1e15 has already switched to exponent notation.
    EXPECT_EQ(VornProgressStyle::number(1e15), "1e+15");
    EXPECT_EQ(VornProgressStyle::number(0.1), "0.1");
    EXPECT_EQ(VornProgressStyle::number(-5), "-5");
}

// Covers the step words, the symbols behind them, and then which arm the resolver picks for each
// mix of source, steps, value, durations and reading style.
TEST(ProgressStyle, ArmsStatusesAndDetails)
{
    // Words are matched without regard to case and after spaces and tabs are trimmed, but a line
    // break is not trimmed, so "done\n" is an unknown word. Unknown, empty and absent words all
    // fall back to pending instead of failing.
    const struct {
        const char* word;
        Status status;
    } words[] = {{" Done ", Status::done}, {"ACTIVE", Status::active}, {"finished", Status::pending}, {"", Status::pending},
                 {"\tdone\t", Status::done}, {"done\n", Status::pending}};
    for (const auto& c : words) EXPECT_EQ(VornProgressStatuses::from(QString::fromUtf8(c.word)), c.status) << c.word;
    EXPECT_EQ(VornProgressStatuses::from(std::nullopt), Status::pending);
    // Walks the full status list, so a status added there with an icon the symbol set lacks fails
    // here.
    for (Status status : allVornProgressStatuses) EXPECT_TRUE(Platform::ViewKit::Symbols::has(VornProgressStatuses::icon(status)));
    EXPECT_TRUE(Platform::ViewKit::Symbols::has(VornProgressStyle::glyph()));

    const auto& steps = Catalog::progressSteps();
    const QStringList durations = Catalog::progressDurations();
    using Arm = VornProgressArm::Case;
    const auto dorIdu = VornDocReadingStyle::dorIdu;
    const auto standard = VornDocReadingStyle::standard;
    // Steps outrank a value: the row that passes both "42" and steps still resolves to a stepper.
    // The dorIdu stepper needs steps, the dorIdu style and a duration list. An empty list still
    // counts as one, durations under the standard style change nothing, and dorIdu without steps
    // falls back to the placard.
    const struct {
        const char* name;
        VornProgressStyle style;
        Arm arm;
        std::optional<QString> detail;
        const char* spoken;
    } cases[] = {
        {"placard, bound", VornProgressStyle::resolve(QStringLiteral("deploy.progress"), {}, {}, {}, {}, standard), Arm::placard,
         QStringLiteral("source: deploy.progress"), "Progress. source: deploy.progress"},
        {"placard, blank source", VornProgressStyle::resolve(QStringLiteral("   "), {}, {}, {}, {}, standard), Arm::placard, std::nullopt, "Progress"},
        {"steps", VornProgressStyle::resolve({}, steps, {}, {}, {}, standard), Arm::stepper, std::nullopt,
         "Progress: Parsing app, done, Creating database, active, Registering routes, pending"},
        {"dorIdu stepper", VornProgressStyle::resolve(VornDocMacStepper::encode(durations), steps, QStringLiteral("42"), {}, durations, dorIdu),
         Arm::macStepper, std::nullopt, "Progress: Parsing app, done, Creating database, active, Registering routes, pending"},
        {"standard with durations", VornProgressStyle::resolve({}, steps, {}, {}, durations, standard), Arm::stepper, std::nullopt,
         "Progress: Parsing app, done, Creating database, active, Registering routes, pending"},
        {"dorIdu without steps", VornProgressStyle::resolve(VornDocMacStepper::encode(durations), {}, {}, {}, durations, dorIdu),
         Arm::placard, std::nullopt, "Progress"},
        {"an empty duration list still steps", VornProgressStyle::resolve({}, steps, {}, {}, QStringList(), dorIdu), Arm::macStepper,
         std::nullopt, "Progress: Parsing app, done, Creating database, active, Registering routes, pending"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.style.arm.kind, c.arm);
        // A source that holds encoded durations must not surface as a detail line, which is why
        // the dorIdu rows expect none although a source was passed.
        EXPECT_EQ(c.style.detail, c.detail);
        // Bound means that there is a detail to show, not merely that a source was given: a blank
        // source and one holding durations both leave it false.
        EXPECT_EQ(c.style.isBound, c.detail.has_value());
        EXPECT_EQ(c.style.accessibilityLabel, QString::fromUtf8(c.spoken));
        EXPECT_EQ(c.style.label, "Progress");
    }
}

// A duration list may be shorter than the step list. Index 2 of a one-entry list gives an empty
// string instead of reading past the end.
TEST(ProgressStageStepper, DurationsPairWithStepsByPosition)
{
    EXPECT_EQ(VornProgressStageStepper::duration({QStringLiteral("4m")}, 0), "4m");
    EXPECT_EQ(VornProgressStageStepper::duration({QStringLiteral("4m")}, 2), QString());
}

// Shared setup for tests that build real widgets. The colour scheme is held in one shared object,
// so it is forced before each test and released after it.
class ProgressView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt requires an application object before the first widget is constructed, so this comes
        // ahead of everything else.
        kitTestApp();
        // A fixed scheme keeps the compared pixel colour and the saved pictures independent of the
        // machine's own setting.
        Platform::ViewKit::ColorScheme::shared().force(Scheme::light);
    }
    // Passing no value lifts the override. Without this the light scheme would carry over into
    // whatever test runs next in the process.
    void TearDown() override { Platform::ViewKit::ColorScheme::shared().force(std::nullopt); }
    // Lays a view out in two passes, because its height can depend on its width: the first pass
    // settles the width at a throwaway height of 10, the second applies the height that this width
    // asks for.
    static void lay(QWidget& view, int width)
    {
        view.resize(width, 10);
        view.show();
        Platform::ViewKit::Testing::settleEvents();
        // A widget whose height does not depend on its width answers -1 from heightForWidth, and
        // the maximum then falls back to the size hint.
        view.resize(width, std::max(view.heightForWidth(width), view.sizeHint().height()));
        Platform::ViewKit::Testing::settleEvents();
    }
};

TEST_F(ProgressView, TheBarFillsThreeSeventhsAndReadsItsLabel)
{
    VornProgress progress({std::nullopt, {}, QStringLiteral("3"), QStringLiteral("7")});
    lay(progress, 420);
    // Confirms that the bar arm was built before its track and fill are measured.
    ASSERT_EQ(progress.armView()->objectName(), "progress.bar");
    EXPECT_DOUBLE_EQ(progress.barFillWidth(), 3.0 / 7 * progress.barTrackWidth());
    // The track loses 28 of the 420 points, leaving 392, so three sevenths fills 168 of them.
    EXPECT_EQ(progress.barTrackWidth(), 420 - 28);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(progress.armView());
    EXPECT_EQ(read->text(QAccessible::Name), "Progress: 3 of 7, 43 percent");
    // With no accessible children the bar is read once as a whole, and the caption is not
    // announced a second time.
    EXPECT_EQ(read->childCount(), 0);
    EXPECT_EQ(progress.barCaption(), "3 of 7");
}

// The gallery's knob: "overMax" draws a full bar captioned 140 of 100.
TEST_F(ProgressView, TheOverMaxKnobDrawsAFullBar)
{
    // The view is created without a parent, so the unique pointer is its only owner.
    std::unique_ptr<QWidget> view(Catalog::progressKnobs().view(knobs({{"overMax", true}}, {{"arm", "bar"}}), nullptr));
    auto* progress = qobject_cast<VornProgress*>(view.get());
    ASSERT_NE(progress, nullptr);
    lay(*progress, 420);
    // 140 of 100 clamps to a fraction of 1, so the fill equals the track exactly while the caption
    // keeps the unclamped 140.
    EXPECT_EQ(progress->barFillWidth(), progress->barTrackWidth());
    EXPECT_EQ(progress->barCaption(), "140 of 100");
    const QImage picture = progress->grab().toImage();
    const QRect track = progress->barTrackRect();
    // Samples 4 pixels in from the right end of the track, where a bar that stopped noticeably
    // short would show something other than the accent colour.
    const QPoint end = track.topLeft() + QPoint(track.width() - 4, 3);
    EXPECT_EQ(picture.pixelColor(end), VornDocEnvironment::of(progress).vornTheme.accent);
}

// Follows a parsed block through its props into the dorIdu stepper, then checks geometry, spoken
// names and a live change of reading style.
TEST_F(ProgressView, TheStageStepperRunsItsConnectorFromFirstNodeToLast)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    // The style is set on the host, not on the block, so this also checks that a block picks it up
    // from the widget above it.
    setVornDocReadingStyle(&host, VornDocReadingStyle::dorIdu);
    auto* progress = new ProgressBlockView(ProgressBlockView::props([] {
        VorndocRender::block::Progress parsed;
        // The durations travel inside the source string. The "4m" and "3h 12m" expected further
        // down are therefore proof that they were decoded again.
        parsed.source = VornDocMacStepper::encode(Catalog::progressDurations());
        // The step words are deliberately untidy: " ACTIVE" must be read as active and an empty
        // word as pending.
        parsed.steps = {{QStringLiteral("Parsing app"), QStringLiteral("done")},
                        {QStringLiteral("Creating database"), QStringLiteral(" ACTIVE")},
                        {QStringLiteral("Registering routes"), QStringLiteral("")}};
        return parsed;
    }()));
    column->addWidget(progress);
    host.resize(420, 200);
    host.show();
    Platform::ViewKit::Testing::settleEvents();
    // The cast doubles as the check that the dorIdu arm was chosen, since another arm's view would
    // give null.
    auto* stepper = qobject_cast<VornProgressStageStepper*>(progress->armView());
    ASSERT_NE(stepper, nullptr);
    EXPECT_EQ(progress->style().detail, std::nullopt);
    const QList<QWidget*> steps = stepper->stepViews();
    // Must hold before going on, because steps 0 to 2 are indexed from here.
    ASSERT_EQ(steps.size(), 3);
    // Half a connector in the first step, a whole one in the middle, half in the last: one line from
    // the first node's centre to the last node's centre.
    const QRectF first = stepper->connectorIn(0), middle = stepper->connectorIn(1), last = stepper->connectorIn(2);
    // The three rectangles have to share one coordinate space, or their touching edges could not
    // be compared.
    EXPECT_DOUBLE_EQ(first.left(), stepper->nodeIn(0).center().x());
    EXPECT_DOUBLE_EQ(first.right(), middle.left());
    EXPECT_DOUBLE_EQ(middle.right(), last.left());
    EXPECT_DOUBLE_EQ(last.right(), stepper->nodeIn(2).center().x());
    EXPECT_DOUBLE_EQ(first.height(), 2);
    // Each step keeps a minimum width of 74, so three of them need at least 222 and fit within the
    // 420 of the host.
    for (QWidget* step : steps) EXPECT_GE(step->width(), 74);

    // There are durations for only two of the three steps, so the last one is spoken without a
    // time. The name of the whole stepper leaves the durations out altogether.
    const char* spoken[] = {"Parsing app, done, 4m", "Creating database, active, 3h 12m", "Registering routes, pending"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(QAccessible::queryAccessibleInterface(steps[i])->text(QAccessible::Name), spoken[i]);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(stepper)->text(QAccessible::Name),
              "Progress: Parsing app, done, Creating database, active, Registering routes, pending");
    // A step without a duration gets no duration widget at all, rather than an empty one.
    EXPECT_EQ(steps[2]->findChild<QWidget*>(QStringLiteral("progress.stepper.duration")), nullptr);
    EXPECT_EQ(stepper->scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The standard look draws the step list from the same block.
    setVornDocReadingStyle(&host, VornDocReadingStyle::standard);
    // The arm is chosen again after the style change, so armView() is asked afresh and the stepper
    // and step pointers taken above are not used past this point.
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_EQ(progress->armView()->objectName(), "progress.steps");
}

TEST(ProgressGallery, StatesKnobsAndPrintedCalls)
{
    // The rows follow the order of the catalog's own list and are compared by index, so reordering
    // the states means reordering this table. A long dash stands for a value that the arm does not
    // have.
    const struct {
        const char* state;
        QStringList values;
    } states[] = {
        {"bar, 42 of 100", {"arm=bar", "fraction=0.42", "caption=42 of 100", "steps=0", "isBound=false", "detail=—"}},
        {"bar, clamped above max", {"arm=bar", "fraction=1", "caption=150 of 100", "steps=0", "isBound=false", "detail=—"}},
        {"bar, no max — the default hundred", {"arm=bar", "fraction=0.42", "caption=42 of 100", "steps=0", "isBound=false", "detail=—"}},
        {"bar, max unusable — the default hundred", {"arm=bar", "fraction=0.42", "caption=42 of 100", "steps=0", "isBound=false", "detail=—"}},
        {"stepper, three steps", {"arm=stepper", "fraction=—", "caption=—", "steps=3", "isBound=false", "detail=—"}},
        {"stepper, every step done", {"arm=stepper", "fraction=—", "caption=—", "steps=3", "isBound=false", "detail=—"}},
        {"placard, bound", {"arm=placard", "fraction=—", "caption=—", "steps=0", "isBound=true", "detail=source: deploy.progress"}},
        {"placard, unbound", {"arm=placard", "fraction=—", "caption=—", "steps=0", "isBound=false", "detail=—"}},
        {"dorIdu — the stage stepper", {"arm=macStepper", "fraction=—", "caption=—", "steps=3", "isBound=false", "detail=—"}},
    };
    // Guards the indexing below, as a shorter table would otherwise be read past its end.
    ASSERT_EQ(Catalog::progressStates().size(), std::size(states));
    for (qsizetype i = 0; i < Catalog::progressStates().size(); ++i) {
        EXPECT_EQ(Catalog::progressStates()[i].name, QString::fromUtf8(states[i].state));
        EXPECT_EQ(galleryValueLines(Catalog::progressStates()[i].values), states[i].values) << states[i].state;
    }
    // An arm name that is unknown or empty prints the bar call, and "overMax" has no effect on the
    // placard, which prints an empty call.
    const struct {
        QMap<QString, bool> toggles;
        const char* arm;
        QString code;
    } calls[] = {
        {{}, "bar", HOST_CODE(VornProgress({.value = "42", .max = "100"}))},
        {{{"overMax", true}}, "bar", HOST_CODE(VornProgress({.value = "140", .max = "100"}))},
        {{{"source", true}}, "stepper",
         HOST_CODE(VornProgress({.source = "deploy.progress", .steps = VornBlockCatalog::progressSteps()}))},
        {{{"overMax", true}}, "placard", HOST_CODE(VornProgress())},
        {{}, "sideways", HOST_CODE(VornProgress({.value = "42", .max = "100"}))},
        {{}, "", HOST_CODE(VornProgress({.value = "42", .max = "100"}))},
    };
    for (const auto& c : calls) EXPECT_EQ(Catalog::progressKnobCode(knobs(c.toggles, {{"arm", c.arm}})), c.code) << c.arm;
    // The entry's usage line is the same call that the stepper knob prints with its source
    // switched on.
    EXPECT_EQ(Catalog::progress().codeUsage,
              HOST_CODE(VornProgress({.source = "deploy.progress", .steps = VornBlockCatalog::progressSteps()})));
    EXPECT_EQ(Catalog::progressExamples()[2].code, HOST_CODE(VornProgress({.value = "3", .max = "7"})));
    // A fixed count, so adding or removing a metric has to be reflected here.
    EXPECT_EQ(Catalog::progressMetrics().size(), 20);
    EXPECT_EQ(Catalog::progress().tier, VornBlockTier::chrome);
}

TEST_F(ProgressView, GalleryPictures)
{
    grabGalleryPictures(Catalog::progress(), Catalog::progressExampleWidth, false);
    // Taking the last state relies on the dorIdu stepper being the final entry, an order that the
    // state table above pins down.
    grabFramedView(Catalog::progressStates().last().view, Catalog::progressExampleWidth, "vorndockit-progress", "stage-stepper-dorIdu",
                   VornDocReadingStyle::dorIdu);
}

} // namespace
