/*
 * Drives the source preview and the block page through real Qt input, then renders catalog entries
 * to pictures. The preview tests hand in a counting parser and a manual clock, so the debounce
 * moves with advance() and a finished parse is awaited with settledAfter(). The page tests reach
 * widgets by object names built from the page's identifier prefix, which makes those names part of
 * the contract. The picture tests build on the page fixture and reuse its shown() and sections().
 * Clock and color scheme are process-wide, so each fixture sets its own in SetUp and releases it
 * in TearDown.
 */
#include "KitTestApp.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/Badge/VornBadgeCatalog.h"
#include "VornDocKit/Blocks/Booking/VornBookingCatalog.h"
#include "VornDocKit/Blocks/Countdown/VornCountdownCatalog.h"
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelectCatalog.h"
#include "VornDocKit/Blocks/FilterBar/VornFilterBarCatalog.h"
#include "VornDocKit/Blocks/Form/VornForm.h"
#include "VornDocKit/Blocks/Form/VornFormCatalog.h"
#include "VornDocKit/Blocks/Gallery/VornGalleryCatalog.h"
#include "VornDocKit/Blocks/Gate/VornGateCatalog.h"
#include "VornDocKit/Blocks/Hours/VornHoursCatalog.h"
#include "VornDocKit/Blocks/NavTree/VornNavTreeCatalog.h"
#include "VornDocKit/Blocks/Search/VornSearchCatalog.h"
#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControlCatalog.h"
#include "VornDocKit/Blocks/TabBar/VornTabBarCatalog.h"
#include "VornDocKit/Blocks/Tabs/VornTabsCatalog.h"
#include "VornDocKit/Blocks/Toc/VornTocCatalog.h"
#include "VornDocKit/Blocks/Toolbar/VornToolbarCatalog.h"
#include "VornDocKit/Catalog/VornBlockPage.h"
#include "VornDocKit/Catalog/VornBlockSourcePreview.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QComboBox>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <atomic>

using namespace VornDocKit;
using Platform::ViewKit::ColorScheme;
using Platform::ViewKit::Scheme;
namespace Grab = Platform::ViewKit::Testing;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// The bindings' parser, counting its parses; texts beginning "bad" fail as a syntax error would.
class CountingParser final : public VornDocParsing {
public:
    std::vector<VorndocRender::NativeBlock> parseVornDoc(const QString& source) override
    {
        // Counted before the throw, so a failed parse counts as well: the bad text in the failure
        // test takes the count from 1 to 2.
        ++parses;
        last = source;
        if (source.startsWith(QStringLiteral("bad"))) throw std::runtime_error("Parse error: unclosed block");
        return DefaultVornDocParser().parseVornDoc(source);
    }
    // Atomic because settledAfter() polls the count while a parse may still be running elsewhere.
    std::atomic<int> parses{0};
    // Not synchronized, so read it after settledAfter() has returned true and no parse is under
    // way.
    QString last;
};

// Runs the event loop until exactly this many parses have started and the model is idle again.
// Both halves are needed: the count rises when a parse begins, before its result is in the model,
// and an idle model alone would also match the quiet time before the debounce fires. The count is
// compared for equality, so one parse too many makes this time out and return false after 10
// seconds.
bool settledAfter(const VornBlockSourcePreview& preview, const CountingParser& parser, int parses)
{
    return QTest::qWaitFor([&] { return parser.parses == parses && !preview.model().isParsing(); }, 10000);
}

// A missing message and an empty one both mean there is no sentence to show; any other text is
// appended unchanged to the fixed lead-in.
TEST(SourcePreview, ErrorSentence)
{
    EXPECT_EQ(VornBlockSourcePreview::errorSentence(std::nullopt), std::nullopt);
    EXPECT_EQ(VornBlockSourcePreview::errorSentence(QString()), std::nullopt);
    EXPECT_EQ(VornBlockSourcePreview::errorSentence(QStringLiteral("Parse error: x")),
              QStringLiteral("The last good render stays while this does not parse: Parse error: x"));
}

// Previews built in these tests run on a clock that stands still between advance() calls, so the
// debounce limits can be checked to a hundredth of a second without depending on machine speed.
class SourcePreviewTyping : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        clock = std::make_shared<Platform::ViewKit::ManualClock>();
        // Installed before a test body creates its preview, so the preview meets the manual clock
        // from the start.
        Platform::ViewKit::AnimationClock::install(clock);
    }
    // The installed clock is shared by the whole process; leaving it in place would hand later
    // tests a time that no longer moves.
    void TearDown() override { Platform::ViewKit::AnimationClock::install(nullptr); }

    // Moves the injected clock and lets the debounce see it.
    void advance(double seconds)
    {
        clock->advance(seconds);
        // Five real milliseconds, unrelated to the injected seconds: they give the event loop a
        // chance to run whatever became due when the clock jumped.
        QTest::qWait(5);
        Grab::settleEvents();
    }

    // Shared with AnimationClock, so moving it here moves the time the code under test reads.
    std::shared_ptr<Platform::ViewKit::ManualClock> clock;
};

// The two naming schemes differ in shape. With base "x" the editor is "x.source" and the other
// parts are its siblings, as in "x.render"; without a base the editor is plain "block.source" and
// the others hang below it, as in "block.source.render".
TEST_F(SourcePreviewTyping, IdentifiersWithAndWithoutABase)
{
    VornBlockSourcePreview bare(QStringLiteral("::divider\n::"), std::nullopt);
    VornBlockSourcePreview named(QStringLiteral("::divider\n::"), QStringLiteral("x"));
    for (const char* part : {"source", "render", "error", "reset"}) {
        const QString id = QString::fromLatin1(part);
        EXPECT_EQ(named.partIdentifier(id), QStringLiteral("x.") + id);
        EXPECT_NE(named.findChild<QWidget*>(QStringLiteral("x.") + id), nullptr) << part;
    }
    EXPECT_NE(bare.findChild<QWidget*>(QStringLiteral("block.source")), nullptr);
    EXPECT_NE(bare.findChild<QWidget*>(QStringLiteral("block.source.render")), nullptr);
    EXPECT_NE(bare.findChild<QWidget*>(QStringLiteral("block.source.error")), nullptr);
    EXPECT_NE(bare.findChild<QWidget*>(QStringLiteral("block.source.reset")), nullptr);
}

TEST_F(SourcePreviewTyping, ParsesTheSeedAtOnceThenOnceAfterTheQuiet)
{
    auto parser = std::make_shared<CountingParser>();
    const QString seed = Catalog::form().vornUsage;
    VornBlockSourcePreview preview(seed, QStringLiteral("p"), nullptr, parser);
    preview.resize(480, 500);
    // Construction and resizing must not parse. The first parse comes with show(), and since the
    // clock is not moved before the wait below, the seed does not go through the debounce.
    EXPECT_EQ(parser->parses, 0);
    preview.show();
    ASSERT_TRUE(settledAfter(preview, *parser, 1));
    Grab::settleEvents();
    EXPECT_EQ(preview.model().blocks().size(), 1u);
    EXPECT_NE(preview.findChild<VornForm*>(), nullptr);  // drawn through the form's adapter
    // Present from the start but hidden, so the same pointer can be checked through the whole
    // test.
    QWidget* reset = preview.findChild<QWidget*>(QStringLiteral("p.reset"));
    EXPECT_FALSE(reset->isVisible());

    auto* editor = preview.findChild<QPlainTextEdit*>(QStringLiteral("p.source"));
    // Typing has to append to the seed, because the parsed text is later compared with the seed
    // plus a newline and "::divider".
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Return);
    advance(0.05);
    // Each chunk follows the one before by 0.05 s, well inside the 0.2 s quiet time, so each must
    // restart the wait instead of letting a half-typed block be parsed.
    for (const QString& keys : {QStringLiteral("::"), QStringLiteral("di"), QStringLiteral("vider")}) {
        QTest::keyClicks(editor, keys);
        advance(0.05);
    }
    // Reset shows as soon as the text differs from the seed, while the count below proves that the
    // edit has not been parsed yet.
    EXPECT_TRUE(reset->isVisible());
    // The loop has already moved 0.05 s past the last chunk, so this step makes 0.19 s of quiet
    // and the next one 0.20 s. Counted from the Return key it is 0.34 s, so a wait that later keys
    // failed to restart would have run out by now and raised the count.
    advance(0.14);  // 199 ms after the last key
    EXPECT_EQ(parser->parses, 1);
    advance(0.01);
    ASSERT_TRUE(settledAfter(preview, *parser, 2));
    // One parse covers all the chunks: the parser was given the finished text, not the first state
    // that was edited.
    EXPECT_EQ(parser->last, seed + QStringLiteral("\n::divider"));
    // Leaves real time for a stray second parse to appear before the count is checked again.
    QTest::qWait(20);
    EXPECT_EQ(parser->parses, 2);

    // Back to the seed by hand: no Reset, without pressing it.
    editor->setPlainText(seed);
    // Checked without moving the clock, so Reset's visibility follows a comparison of the text
    // with the seed, not the next parse or a flag that remembers an edit.
    EXPECT_FALSE(reset->isVisible());
}

TEST_F(SourcePreviewTyping, AFailedParseKeepsTheLastGoodRenderUnderTheError)
{
    auto parser = std::make_shared<CountingParser>();
    VornBlockSourcePreview preview(Catalog::gate().vornUsage, std::nullopt, nullptr, parser);
    preview.resize(480, 500);
    preview.show();
    ASSERT_TRUE(settledAfter(preview, *parser, 1));
    Grab::settleEvents();
    // Kept so that the check after the failed parse can compare pointers: the gate must be the
    // same widget, not an equal one that was rebuilt.
    QWidget* gate = preview.findChild<QWidget*>(QStringLiteral("vorndoc.gate"));
    ASSERT_NE(gate, nullptr);
    auto* editor = preview.findChild<QPlainTextEdit*>(QStringLiteral("block.source"));
    // Only the prefix makes this fail; the rest is still the seed, so the counting parser's throw
    // is the single difference from the first parse.
    editor->setPlainText(QStringLiteral("bad") + Catalog::gate().vornUsage);
    advance(0.2);
    ASSERT_TRUE(settledAfter(preview, *parser, 2));
    Grab::settleEvents();
    auto* error = preview.findChild<QLabel*>(QStringLiteral("block.source.error"));
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), QStringLiteral("The last good render stays while this does not parse: Parse error: unclosed block"));
    EXPECT_EQ(preview.findChild<QWidget*>(QStringLiteral("vorndoc.gate")), gate);

    // Reset brings the seed back through the debounce, and the error goes with the next good parse.
    QTest::mouseClick(preview.findChild<QAbstractButton*>(QStringLiteral("block.source.reset")), Qt::LeftButton);
    // Reset changes the text like any other edit, so the clock has to pass the quiet time before
    // the third parse starts.
    advance(0.2);
    ASSERT_TRUE(settledAfter(preview, *parser, 3));
    Grab::settleEvents();
    EXPECT_FALSE(error->isVisible());
    EXPECT_FALSE(preview.findChild<QWidget*>(QStringLiteral("block.source.reset"))->isVisible());

    // The counterpart to the failure above: a text that parses but holds no gate must remove the
    // old gate, so keeping the last render is limited to errors.
    editor->setPlainText(QStringLiteral("just a line\n"));
    advance(0.2);
    ASSERT_TRUE(settledAfter(preview, *parser, 4));
    Grab::settleEvents();
    EXPECT_EQ(preview.findChild<QWidget*>(QStringLiteral("vorndoc.gate")), nullptr);
}

// Pins the light scheme so that the system's appearance cannot change what a page shows, and gives
// up the override afterwards.
class GalleryPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        ColorScheme::shared().force(Scheme::light);
    }
    void TearDown() override { ColorScheme::shared().force(std::nullopt); }

    // The page comes back already shown, laid out and settled, at a fixed 1000 by 800, because the
    // tests click on it and measure it at once. The caller owns it, and widgets found inside die
    // with it.
    static std::unique_ptr<VornBlockPage> shown(const VornBlockEntry& entry, VornBlockPage::UsageTab usage)
    {
        auto page = std::make_unique<VornBlockPage>(entry, usage);
        page->resize(1000, 800);
        page->show();
        Grab::settleEvents();
        return page;
    }
    // Reads the section order from the content widget's direct children, which Qt keeps in the
    // order they were added. Nested parts carry the prefix too but are not direct children, so
    // they stay out. The extra 1 skips the dot: "block.page.form.head" gives "head".
    static QStringList sections(const VornBlockPage& page)
    {
        QStringList ids;
        for (QObject* child : page.widget()->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->objectName().startsWith(page.identifierPrefix()))
                ids << widget->objectName().mid(page.identifierPrefix().size() + 1);
        return ids;
    }
    // The id is relative to the page: "knobs.code" on the form page reads the label
    // "block.page.form.knobs.code.text". The lookup is dereferenced unchecked, so the box must
    // exist.
    static QString codeText(const VornBlockPage& page, const QString& id)
    {
        return page.findChild<QLabel*>(page.identifierPrefix() + u'.' + id + QStringLiteral(".text"))->text();
    }
};

TEST_F(GalleryPage, SectionsInOrderAndKnobsOnlyWithKnobs)
{
    auto page = shown(Catalog::form(), VornBlockPage::UsageTab::code);
    EXPECT_EQ(page->objectName(), QStringLiteral("block.page.form.root"));
    EXPECT_EQ(sections(*page), (QStringList{"head", "examples", "knobs", "states", "usage", "props", "metrics"}));
    // A copy, so dropping the knobs here leaves the catalog's own entry as it was for the other
    // tests.
    VornBlockEntry withoutKnobs = Catalog::gate();
    withoutKnobs.knobs.reset();
    auto plain = shown(withoutKnobs, VornBlockPage::UsageTab::code);
    EXPECT_EQ(sections(*plain), (QStringList{"head", "examples", "states", "usage", "props", "metrics"}));

    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("block.page.form.title"))->text(), QStringLiteral("VornForm"));
    QStringList headTexts;
    for (QLabel* label : page->findChild<QWidget*>(QStringLiteral("block.page.form.head"))->findChildren<QLabel*>())
        headTexts << label->text();
    EXPECT_TRUE(headTexts.contains(QStringLiteral("Blocks/Form · FormBlockView · VornFormStyle")));
    // Example and state titles go into object names verbatim, with their spaces, colons and
    // parentheses, so rewording a title in the catalog also breaks these lookups.
    for (const char* id : {"examples.The corpus fixture (preview)", "examples.Fieldsets (group: Label).code",
                           "knobs.editable", "knobs.fields", "knobs.view", "knobs.code", "knobs.code.copy",
                           "states.hidden (draws nothing)", "usage.tab", "usage.code", "usage.code.copy",
                           "props.onSubmit", "metrics.submitBlockedAlpha"})
        EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("block.page.form.") + QString::fromUtf8(id)), nullptr) << id;
    // Compares the whole list, so a metric row must hold exactly three labels, in the order name,
    // value, unit.
    QStringList metric;
    for (QLabel* label : page->findChild<QWidget*>(QStringLiteral("block.page.form.metrics.submitBlockedAlpha"))->findChildren<QLabel*>())
        metric << label->text();
    EXPECT_EQ(metric, (QStringList{"submitBlockedAlpha", "0.4", "alpha"}));
}

TEST_F(GalleryPage, EditableKnobSwitchesTheLiveViewAndItsCode)
{
    auto page = shown(Catalog::form(), VornBlockPage::UsageTab::code);
    // The holder of the live view; the form inside is looked up again after the click, since a
    // knob change may replace it.
    QWidget* live = page->findChild<QWidget*>(QStringLiteral("block.page.form.knobs.view"));
    EXPECT_FALSE(live->findChild<VornForm*>()->isEditable());
    EXPECT_EQ(codeText(*page, QStringLiteral("knobs.code")), Catalog::form().codeUsage);
    auto* editable = page->findChild<QCheckBox*>(QStringLiteral("block.page.form.knobs.editable"));
    // Aims at the box near the left edge. QTest clicks the widget's centre by default, and in a
    // checkbox stretched by its layout that point can lie beyond the indicator and text, where Qt
    // ignores the click.
    QTest::mouseClick(editable, Qt::LeftButton, {}, QPoint(8, editable->height() / 2));
    Grab::settleEvents();
    VornForm* form = live->findChild<VornForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isEditable());
    // The other knob must keep its value: switching editable may not disturb the chosen fields.
    EXPECT_EQ(form->props().fields, Catalog::corpusFormFields());
    // Ties the generated code to the form's third example by index, so reordering the form
    // examples affects this check.
    EXPECT_EQ(codeText(*page, QStringLiteral("knobs.code")), Catalog::formExamples()[2].code);
    EXPECT_TRUE(page->knobValues().isOn(QStringLiteral("editable")));
}

TEST_F(GalleryPage, CopyPutsExactlyTheBoxTextOnTheClipboard)
{
    auto page = shown(Catalog::gate(), VornBlockPage::UsageTab::code);
    // Starts from a different text, so a click that copies nothing cannot pass on what the
    // clipboard already held.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    const QString id = QStringLiteral("block.page.gate.examples.With the server's error.code");
    QTest::mouseClick(page->findChild<QAbstractButton*>(id + QStringLiteral(".copy")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Catalog::gateExamples()[2].code);
    QTest::mouseClick(page->findChild<QAbstractButton*>(QStringLiteral("block.page.gate.usage.code.copy")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Catalog::gate().codeUsage);
    EXPECT_EQ(page->findChild<QAbstractButton*>(id + QStringLiteral(".copy"))->toolTip(), QStringLiteral("Copy"));
}

TEST_F(GalleryPage, TheMarkupTabStartsFromTheSampleAgainAfterASwitch)
{
    auto page = shown(Catalog::form(), VornBlockPage::UsageTab::code);
    // Looks the button up by its text on each call and yields null when there is none, so no
    // button pointer is held across a tab switch.
    const auto segment = [&](const char* label) {
        for (QPushButton* button : page->findChild<QWidget*>(QStringLiteral("block.page.form.usage.tab"))->findChildren<QPushButton*>())
            if (button->text() == QLatin1String(label)) return button;
        return static_cast<QPushButton*>(nullptr);
    };
    ASSERT_NE(segment("C++"), nullptr);
    QTest::mouseClick(segment("VornDoc"), Qt::LeftButton);
    Grab::settleEvents();
    // findChild also finds hidden widgets, so null means the code box is gone from the page, not
    // just out of sight.
    EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("block.page.form.usage.code")), nullptr);
    auto* editor = page->findChild<QPlainTextEdit*>(QStringLiteral("block.page.form.usage.vorndoc.source"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), Catalog::form().vornUsage);
    QWidget* reset = page->findChild<QWidget*>(QStringLiteral("block.page.form.usage.vorndoc.reset"));
    EXPECT_FALSE(reset->isVisible());
    editor->setPlainText(QStringLiteral("edited"));
    EXPECT_TRUE(reset->isVisible());
    // Goes there and back without settling in between, so the switch must also hold when both
    // clicks arrive before pending events are handled.
    QTest::mouseClick(segment("C++"), Qt::LeftButton);
    QTest::mouseClick(segment("VornDoc"), Qt::LeftButton);
    Grab::settleEvents();
    // Looked up anew because the earlier editor belonged to the tab that was left, and that
    // pointer may no longer be valid.
    editor = page->findChild<QPlainTextEdit*>(QStringLiteral("block.page.form.usage.vorndoc.source"));
    EXPECT_EQ(editor->toPlainText(), Catalog::form().vornUsage);
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("block.page.form.usage.vorndoc.reset"))->isVisible());
}

TEST_F(GalleryPage, AToggleWithoutValueShowsOffAndAPickWithoutValueMarksNothing)
{
    auto page = shown(Catalog::form(), VornBlockPage::UsageTab::code);
    // An empty set of values is not the same as the defaults: the toggle falls back to off, and
    // the pick to index -1, which is QComboBox's "no current item", instead of silently marking
    // the first choice.
    page->setKnobValues({});
    EXPECT_FALSE(page->findChild<QCheckBox*>(QStringLiteral("block.page.form.knobs.editable"))->isChecked());
    EXPECT_EQ(page->findChild<QComboBox*>(QStringLiteral("block.page.form.knobs.fields"))->currentIndex(), -1);
}

TEST_F(GalleryPage, AViewAtTheExampleWidthGetsTheHeightOfThatWidth)
{
    // Wrapped text at a narrow example width: measured at the page's whole width it would be one line.
    const QString words = QStringLiteral("A sample whose lines wrap at the example's narrow width and would be cut short at the page's.");
    // Captures the text by value, because the builder is stored in the entry and called later by
    // the page.
    const VornBlockViewBuilder wrapped = [words](QWidget* parent) -> QWidget* {
        auto* label = new QLabel(words, parent);
        label->setWordWrap(true);
        return label;
    };
    VornBlockEntry entry = Catalog::gate();
    entry.examples = {{QStringLiteral("narrow"), 160, QStringLiteral("Sample()"), wrapped}};
    // The state names no width of its own, yet the loop below expects 160 from its label as well,
    // so a state must be laid out at the example's width.
    entry.states = {{QStringLiteral("narrow state"), {}, wrapped}};
    auto page = shown(entry, VornBlockPage::UsageTab::code);
    const QList<QLabel*> labels = page->findChildren<QLabel*>();
    int checked = 0;
    for (QLabel* label : labels) {
        if (label->text() != words) continue;
        ++checked;
        EXPECT_EQ(label->width(), 160);
        // Compares with the label's own need at 160: a height measured at the page's width would
        // be too small for the wrapped lines and cut them off.
        EXPECT_GE(label->height(), label->heightForWidth(160));
    }
    // One label from the example and one from the state. Without this count the loop would pass
    // even if neither had been drawn.
    EXPECT_EQ(checked, 2);
}

// Pictures: every example and state of both kinds, and both pages on each usage tab.
class GalleryPictures : public GalleryPage {
protected:
    // Draws each view on a stage of its own that lives for one loop pass and owns the view, so
    // nothing carries over between pictures.
    static void pictureList(const QString& folder, const QString& prefix, const QList<std::pair<QString, VornBlockViewBuilder>>& views,
                            double width)
    {
        int index = 0;
        for (const auto& [name, build] : views) {
            QWidget stage;
            auto* ground = new QVBoxLayout(&stage);
            ground->setContentsMargins(12, 12, 12, 12);
            QWidget* view = build(&stage);
            view->setFixedWidth(qRound(width));
            ground->addWidget(view);
            stage.setAutoFillBackground(true);
            stage.show();
            stage.adjustSize();
            // Pictures are numbered from 01 in list order, as in "example-01" and "state-03", so
            // inserting an item renumbers those after it.
            Grab::grabBothAppearances(stage, folder.toStdString(),
                                      QStringLiteral("%1-%2").arg(prefix).arg(++index, 2, 10, QLatin1Char('0')).toStdString(),
                                      [](QWidget& widget, Scheme scheme) {
                                          ColorScheme::shared().force(scheme);
                                          QPalette palette = widget.palette();
                                          // The stage fills itself from the Window role, so the
                                          // ground has to change together with the scheme or dark
                                          // content would sit on a light ground.
                                          palette.setColor(QPalette::Window, scheme == Scheme::dark ? QColor(30, 30, 30) : QColor(245, 245, 245));
                                          widget.setPalette(palette);
                                      });
            (void)name;
        }
    }
    static void pictureEntry(const VornBlockEntry& entry, const QString& folder)
    {
        QList<std::pair<QString, VornBlockViewBuilder>> examples, states;
        for (const VornBlockExample& example : entry.examples) examples.append({example.title, example.view});
        for (const VornBlockState& state : entry.states) states.append({state.name, state.view});
        // The first example's width serves for all pictures of the entry, with 420 when it names
        // none. first() needs a non-empty list, so an entry passed here must have at least one
        // example.
        const double width = entry.examples.first().width.value_or(420);
        pictureList(folder, QStringLiteral("example"), examples, width);
        pictureList(folder, QStringLiteral("state"), states, width);
    }
    static void picturePage(const VornBlockEntry& entry, VornBlockPage::UsageTab usage, const std::string& state)
    {
        auto page = shown(entry, usage);
        if (usage == VornBlockPage::UsageTab::vornDoc) {
            auto* preview = page->findChild<VornBlockSourcePreview*>();
            // The markup tab parses in the background. Waiting for an idle model alone could
            // succeed before the first parse begins, so blocks must have arrived as well. A
            // timeout leaves just this helper; a calling loop goes on with its next entry.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->model().blocks().empty() && !preview->model().isParsing(); }, 10000));
        }
        QWidget* content = page->widget();
        // Grows the content to its full preferred height, so the picture holds the whole page and
        // not the 800-high part that was in view.
        content->resize(1000, content->sizeHint().height());
        Grab::settleEvents();
        Grab::grabBothAppearances(*content, "vorndockit-gallery", state);
        // And each section alone, at a size that can be looked at.
        for (const QString& id : sections(*page)) {
            // Puts back the prefix and dot that sections() cut off; the file name gets the section
            // id as its ending, as in "form-page-code-head".
            QWidget* section = page->findChild<QWidget*>(page->identifierPrefix() + u'.' + id);
            Grab::grabBothAppearances(*section, "vorndockit-gallery", state + "-" + id.toStdString());
        }
    }
};

TEST_F(GalleryPictures, ChromeEntriesExamplesStatesAndPages)
{
    // The pairs hold references, not copies, so the entries returned by the catalog functions have
    // to outlive the loop.
    const std::pair<const VornBlockEntry&, const char*> entries[] = {
        {Catalog::dropdownSelect(), "dropdown-select"}, {Catalog::segmentedControl(), "segmented-control"},
        {Catalog::toolbarButton(), "toolbar"}, {Catalog::badge(), "badge"}};
    for (const auto& [entry, name] : entries) {
        // Example and state pictures get a folder for each entry, while pages share one folder and
        // are kept apart by their name prefix.
        pictureEntry(entry, QStringLiteral("vorndockit-") + QString::fromUtf8(name));
        picturePage(entry, VornBlockPage::UsageTab::code, std::string(name) + "-page-code");
        picturePage(entry, VornBlockPage::UsageTab::vornDoc, std::string(name) + "-page-vorndoc");
    }
}

// Pages alone: these entries get no separate example or state pictures here, but their sections
// are still grabbed one by one.
TEST_F(GalleryPictures, NavigationAndFilterPagesOnEachUsageTab)
{
    const std::pair<const VornBlockEntry&, const char*> entries[] = {
        {Catalog::tabBar(), "tab-bar"}, {Catalog::tabs(), "tabs"},     {Catalog::navTree(), "nav-tree"},
        {Catalog::search(), "search"},  {Catalog::toc(), "toc"},       {Catalog::filterBar(), "filter-bar"}};
    for (const auto& [entry, name] : entries) {
        picturePage(entry, VornBlockPage::UsageTab::code, std::string(name) + "-page-code");
        picturePage(entry, VornBlockPage::UsageTab::vornDoc, std::string(name) + "-page-vorndoc");
    }
}

// Complements the whole-page pictures of the same two entries in the next test.
TEST_F(GalleryPictures, FormAndGateExamplesAndStates)
{
    pictureEntry(Catalog::form(), QStringLiteral("vorndockit-form"));
    pictureEntry(Catalog::gate(), QStringLiteral("vorndockit-gate"));
}

TEST_F(GalleryPictures, WholePagesOnEachUsageTab)
{
    picturePage(Catalog::form(), VornBlockPage::UsageTab::code, "form-page-code");
    picturePage(Catalog::form(), VornBlockPage::UsageTab::vornDoc, "form-page-vorndoc");
    picturePage(Catalog::gate(), VornBlockPage::UsageTab::code, "gate-page-code");
    picturePage(Catalog::gate(), VornBlockPage::UsageTab::vornDoc, "gate-page-vorndoc");
}

TEST_F(GalleryPictures, SiteWidgetPagesOnEachUsageTab)
{
    const std::pair<const VornBlockEntry&, const char*> entries[] = {
        {Catalog::gallery(), "gallery"}, {Catalog::booking(), "booking"}, {Catalog::countdown(), "countdown"}, {Catalog::hours(), "hours"}};
    for (const auto& [entry, name] : entries) {
        picturePage(entry, VornBlockPage::UsageTab::code, std::string(name) + "-page-code");
        picturePage(entry, VornBlockPage::UsageTab::vornDoc, std::string(name) + "-page-vorndoc");
    }
}

} // namespace
