/*
 * Follows a task line from its style, through the widgets drawn for document markup, to its entry
 * in the block catalogue. The style test compares plain values. The document test parses markup,
 * looks up the list widget in the renderer and reads its rows, then draws changed markup in the
 * same window to see the widgets reused. The catalogue test compares the entry's printed code with
 * expressions that are compiled here as well, so a sample that no longer fits the kit's types
 * breaks the build.
 */
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Blocks/Tasks/TasksBlockView.h"
#include "VornDocKit/Blocks/Tasks/VornTasksCatalog.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {

// The host code a sample prints, compiled here against the kit's own types (unevaluated).
#ifndef HOST_CODE
#define HOST_CODE(...) (static_cast<void>(sizeof((__VA_ARGS__))), QStringLiteral(#__VA_ARGS__))
#endif

// The two flags of resolve are independent: the first sets symbol, both roles, strikethrough and
// selection, the second only whether the assignee shows.
TEST(TasksStyle, DoneAndOpenLinesAndWhoSignedThem)
{
    using M = VornTasksStyle::MarkRole;
    using T = VornTasksStyle::TextRole;
    EXPECT_EQ(VornTasksStyle::resolve(false, false), (VornTasksStyle{"square", M::secondary, T::primary, false, false, false}));
    EXPECT_EQ(VornTasksStyle::resolve(true, false),
              (VornTasksStyle{"checkmark.square.fill", M::accent, T::secondary, true, false, true}));
    EXPECT_EQ(VornTasksStyle::resolve(false, true), (VornTasksStyle{"square", M::secondary, T::primary, false, true, false}));
    EXPECT_EQ(VornTasksStyle::resolve(true, true), (VornTasksStyle{"checkmark.square.fill", M::accent, T::secondary, true, true, true}));
    // An assignee of nothing but white space counts as none, while blanks around a name do not
    // hide it.
    const std::pair<std::optional<QString>, bool> assignees[] = {
        {std::nullopt, false}, {QString(), false}, {" \t ", false}, {"ada", true}, {" ada ", true}};
    for (const auto& [assignee, shows] : assignees) EXPECT_EQ(VornTasksStyle::showsAssigneeOf(assignee), shows);
    EXPECT_EQ(tasksMarkRole("accent"), M::accent);
    EXPECT_EQ(tasksTextRole("secondary"), T::secondary);
    // Role names are matched with their case, and an unknown one gives nullopt rather than a
    // default role.
    EXPECT_EQ(tasksMarkRole("Accent"), std::nullopt);
    EXPECT_EQ((VornTaskLine{true, "Ship", "ada"}).id(), QStringLiteral("true-Ship-ada"));
    // A missing assignee leaves the last part empty. Equal lines therefore share an id, so an id
    // alone cannot tell two rows apart.
    EXPECT_EQ((VornTaskLine{false, "Ship", std::nullopt}).id(), QStringLiteral("false-Ship-"));
}

class TasksDocument : public KitDocumentWindow {
protected:
    TasksDocument() : KitDocumentWindow(420, 400) {}
    // Gives nullptr when the document holds no task block, so callers assert before use. The list
    // belongs to the view in the renderer and is not the caller's to delete.
    VornTasks* draw(const QString& markup)
    {
        drawDocument(markup);
        auto* view = renderer->findChild<TasksBlockView*>(QStringLiteral("vorndoc.tasks"));
        return view ? view->tasks() : nullptr;
    }
};

// The markup has a done and signed line, an open one, one with links and two that are identical,
// so that each drawing rule can be read from its own row.
TEST_F(TasksDocument, LinesDrawTheirBoxWordsAndChipAndLinksKeepToTheRule)
{
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    // The navigator is shared, so the spy has to be in place before the clicks; it hears links
    // kept inside the app, while the recorder hears those sent out.
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    VornTasks* tasks = draw(QStringLiteral("::tasks\n- [x] Parse the **source** @ada\n- [ ] Render it natively\n"
                                           "- [ ] [guide](docs/guide.md) [file](file:///etc/passwd)\n- [ ] Twice\n- [ ] Twice\n::\n"));
    ASSERT_NE(tasks, nullptr);
    ASSERT_EQ(tasks->tasks().size(), 5);
    VornTaskRow* done = tasks->row(0);
    VornTaskRow* open = tasks->row(1);
    // The trailing "@ada" is taken off the words and becomes the assignee. The task keeps its
    // markdown marks; they go only when the words are drawn, as plainText shows.
    EXPECT_EQ(done->task(), (VornTaskLine{true, "Parse the **source**", "ada"}));
    EXPECT_TRUE(done->words()->style().font.strikeOut());
    EXPECT_EQ(done->words()->style().ink, VornDocProseText::Ink::secondary);
    EXPECT_EQ(done->words()->plainText(), QStringLiteral("Parse the source"));
    ASSERT_NE(done->chip(), nullptr);
    EXPECT_EQ(open->chip(), nullptr);
    EXPECT_FALSE(open->words()->style().font.strikeOut());
    EXPECT_EQ(open->words()->style().ink, VornDocProseText::Ink::primary);
    // Box, words and chip 10 apart on one line; lines 8 apart; two identical lines both drawn.
    EXPECT_EQ(done->words()->geometry().left() - done->box()->geometry().right() - 1, 10);
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the extra 1: a line
    // from 0 with height 20 ends at 19, and a next line at 28 gives 28 - 19 - 1 = 8.
    EXPECT_EQ(open->geometry().top() - done->geometry().bottom() - 1, 8);
    EXPECT_EQ(tasks->row(3)->task(), tasks->row(4)->task());
    // Equal tasks still need a widget each; finding rows by value or id would fold the two lines
    // into one.
    EXPECT_NE(tasks->row(3), tasks->row(4));
    // The done box is the accent's, the open one is not.
    const QImage doneBox = done->box()->grab().toImage();
    const QImage openBox = open->box()->grab().toImage();
    const QColor accent = QApplication::palette().color(QPalette::Highlight);
    // Looks for one nearly opaque pixel whose channels each differ from the colour by less than
    // 24: a channel of 100 matches 77 to 123. The margin allows for blending at the edges of the
    // mark, and the alpha limit leaves out its faint pixels.
    auto holds = [](const QImage& image, const QColor& colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.alpha() > 200 && qAbs(c.red() - colour.red()) < 24 &&
                                                            qAbs(c.green() - colour.green()) < 24 && qAbs(c.blue() - colour.blue()) < 24)
                    return true;
        return false;
    };
    EXPECT_TRUE(holds(doneBox, accent));
    EXPECT_FALSE(holds(openBox, accent));

    auto* accessible = QAccessible::queryAccessibleInterface(done);
    EXPECT_TRUE(accessible->state().selected);
    // The spoken name joins the words without their markdown and the assignee, and the done state
    // is told as selected.
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Parse the source @ada"));
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(open)->state().selected);

    // A relative path and a file: link inside a task open nothing.
    VornDocProseText* links = tasks->row(2)->words();
    // Where the links fall depends on the font, so the middle of the line is swept in steps of 4
    // pixels and clicked wherever linkAt finds one.
    for (int x = 2; x < links->width(); x += 4) {
        const QPoint at(x, links->height() / 2);
        if (!links->linkAt(at).isEmpty()) QTest::mouseClick(links, Qt::LeftButton, {}, at);
    }
    Platform::ViewKit::Testing::settleEvents();
    EXPECT_TRUE(recording->opened.isEmpty());
    EXPECT_TRUE(navigations.isEmpty());
    grabOnSchemeGround(*window, "vorndockit-tasks", "document");

    // A re-parse that ticks one line keeps every line widget.
    VornTasks* again = draw(QStringLiteral("::tasks\n- [x] Parse the **source** @ada\n- [x] Render it natively\n"
                                           "- [ ] [guide](docs/guide.md) [file](file:///etc/passwd)\n- [ ] Twice\n- [ ] Twice\n::\n"));
    // The second draw updates the list in place, which is why the row pointers from the first draw
    // can still be read below.
    EXPECT_EQ(again, tasks);
    EXPECT_EQ(tasks->row(1), open);
    EXPECT_TRUE(open->words()->style().font.strikeOut());
}

TEST(TasksCatalog, EntryStatesMetricsAndKnobs)
{
    // There is no window fixture here, so the test asks for the application itself; the gallery
    // drawing at the end paints widgets and needs one.
    kitTestApp();
    const VornBlockEntry& entry = Catalog::tasks();
    EXPECT_EQ(entry.block, QStringLiteral("tasks"));
    EXPECT_EQ(entry.component, QStringLiteral("VornTasks"));
    EXPECT_EQ(entry.adapter, QStringLiteral("TasksBlockView"));
    EXPECT_EQ(entry.style, QStringLiteral("VornTasksStyle"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/Tasks"));
    EXPECT_EQ(entry.tier, VornBlockTier::content);
    EXPECT_EQ(entry.glyph, QStringLiteral("check-check"));
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::tasks\n- [x] Parse the source\n- [ ] Render it natively\n::"));
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornTasks({.tasks = {VornTaskLine({.isDone = true, .text = "Parse the source"}), VornTaskLine({.text = "Render it natively"})}})));
    QStringList titles;
    for (const VornBlockExample& example : entry.examples) {
        titles << example.title;
        EXPECT_EQ(example.width, 420);
    }
    // Collecting the titles first lets one comparison catch a missing, extra or reordered example.
    EXPECT_EQ(titles, (QStringList{"The corpus fixture", "Signed lines (a session's checklist)", "A line that wraps"}));
    EXPECT_EQ(entry.examples[1].code,
              HOST_CODE(VornTasks({.tasks = {VornTaskLine({.isDone = true, .text = "Cut the ten folders", .assignee = "ada"}), VornTaskLine({.text = "Run the chain on the warm device", .assignee = "ada"}), VornTaskLine({.text = "Write the take notes", .assignee = "lin"})}})));

    // Each list holds the six values in the order of the names checked in the loop, written as
    // text the way the catalogue prints them.
    const QList<QPair<QString, QStringList>> states{
        {"open", {"square", "secondary", "primary", "false", "false", "false"}},
        {"done", {"checkmark.square.fill", "accent", "secondary", "true", "false", "true"}},
        {"signed", {"square", "secondary", "primary", "false", "true", "false"}},
        {"done and signed", {"checkmark.square.fill", "accent", "secondary", "true", "true", "true"}},
    };
    // An assert and not an expectation, because the loop indexes entry.states with the positions
    // of this list.
    ASSERT_EQ(entry.states.size(), states.size());
    for (qsizetype i = 0; i < states.size(); ++i) {
        EXPECT_EQ(entry.states[i].name, states[i].first);
        QStringList names, values;
        for (const VornBlockState::Value& value : entry.states[i].values) {
            names << value.name;
            values << value.value;
        }
        EXPECT_EQ(names, (QStringList{"symbol", "markRole", "textRole", "strikethrough", "showsAssignee", "isSelected"}));
        EXPECT_EQ(values, states[i].second) << i;
    }
    EXPECT_EQ(metricWords(entry), (QStringList{"rowSpacing=8 pt", "markSpacing=10 pt", "chipPaddingHorizontal=6 pt",
                                    "chipPaddingVertical=2 pt", "chipFillAlpha=0.15 alpha"}));

    const VornBlockKnobs& knobs = *entry.knobs;
    // The second argument is the toggle's default: done starts on and assignee off, which are the
    // settings that reproduce the entry's own usage code below.
    EXPECT_EQ(knobs.knobs, (QList<VornBlockKnob>{VornBlockKnob::toggle("done", true), VornBlockKnob::toggle("assignee", false)}));
    EXPECT_EQ(Catalog::tasksKnobProps({{{"done", true}}, {}}).tasks, Catalog::corpusTasks());
    EXPECT_EQ(knobs.code({{{"done", true}}, {}}), entry.codeUsage);
    // Without values a toggle reads as off, not as its default: done defaults to true, yet the
    // first line is printed open.
    EXPECT_EQ(knobs.code({}), HOST_CODE(VornTasks({.tasks = {VornTaskLine({.text = "Parse the source"}), VornTaskLine({.text = "Render it natively"})}})));
    // The done toggle ticks only the first line, whereas assignee signs both.
    EXPECT_EQ(knobs.code({{{"done", true}, {"assignee", true}}, {}}),
              HOST_CODE(VornTasks({.tasks = {VornTaskLine({.isDone = true, .text = "Parse the source", .assignee = "ada"}), VornTaskLine({.text = "Render it natively", .assignee = "ada"})}})));

    grabGalleryEntry(entry, 420, "vorndockit-tasks");
}

} // namespace
