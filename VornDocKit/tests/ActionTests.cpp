/*
 * Tests the action block from its inner rules outwards. A table checks how raw words resolve to a
 * style, then the adapter is driven directly, then whole documents are parsed and drawn in a
 * window, then pixels are measured, and last the catalog entry is compared with what it should
 * state and print. One rule runs through them all: without a host callback the form is a disabled
 * preview, and with one it is editable and reports a submission. Confirm text is drawn as a row
 * and opens no dialog.
 */
#include "GalleryPictures.h"
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/ScriptedPresenter.h"
#include "VornDocKit/Blocks/Action/ActionBlockView.h"
#include "VornDocKit/Blocks/Action/VornActionCatalog.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Blocks/Route/VornRouteStyle.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;
namespace Grab = Platform::ViewKit::Testing;
using Platform::ViewKit::Scheme;

namespace {

// Placards are plain widgets to Qt's casts, so they are told apart by their C++ type.
int placards(const QWidget* root)
{
    int count = 0;
    // The search covers descendants at any depth but not `root` itself, so a placard passed as the
    // root would not be counted.
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (dynamic_cast<VornDocChromeEmptyState*>(widget)) ++count;
    return count;
}

TEST(ActionStyle, VerbsTargetsLabelsAndPrompts)
{
    using V = VornDocHttpVerb;
    using C = VornDocColorWord;
    // Serves both as a missing input and as the expected absence of a confirm sentence.
    const std::optional<QString> none;
    // Each row is filled by position: first the four raw inputs (method, target, label, confirm),
    // then the verb, pill, colour, target, label, confirm and spoken text they should resolve to.
    // Keep new members in step with every row, since many neighbours are strings and a slip would
    // still compile.
    const struct {
        std::optional<QString> method;
        QString target, label;
        std::optional<QString> confirm;
        V verb;
        QString pill;
        C color;
        QString drawnTarget, submitLabel;
        std::optional<QString> drawnConfirm;
        QString spoken;
    } cases[] = {
        {"POST", "/api/tasks", "Add task", none, V::post, "POST", C::blue, "/api/tasks", "Add task", none, "POST /api/tasks"},
        {"DELETE", "/a", "x", none, V::httpDelete, "DELETE", C::red, "/a", "x", none, "DELETE /a"},
        {"PUT", "/a", "x", none, V::put, "PUT", C::orange, "/a", "x", none, "PUT /a"},
        {"PATCH", "/a", "x", none, V::patch, "PATCH", C::orange, "/a", "x", none, "PATCH /a"},
        {"GET", "/a", "x", none, V::get, "GET", C::green, "/a", "x", none, "GET /a"},
        // An action changes something: whatever names no verb is POST, never GET.
        {"", "/a", "x", none, V::post, "POST", C::blue, "/a", "x", none, "POST /a"},
        {none, "/a", "x", none, V::post, "POST", C::blue, "/a", "x", none, "POST /a"},
        {"TELEPORT", "/a", "x", none, V::post, "POST", C::blue, "/a", "x", none, "POST /a"},
        {"  pAtCh \n", "/a", "x", none, V::patch, "PATCH", C::orange, "/a", "x", none, "PATCH /a"},
        {"\tDelete ", "/a", "x", none, V::httpDelete, "DELETE", C::red, "/a", "x", none, "DELETE /a"},
        {"POST", "", "x", none, V::post, "POST", C::blue, "/", "x", none, "POST /"},
        {"POST", " \t\n", "x", none, V::post, "POST", C::blue, "/", "x", none, "POST /"},
        {"POST", "  /a/b ", "", none, V::post, "POST", C::blue, "/a/b", "Submit", none, "POST /a/b"},
        {"POST", "/a", "  Add task \n", none, V::post, "POST", C::blue, "/a", "Add task", none, "POST /a"},
        {"POST", "/a", "x", " \n\t ", V::post, "POST", C::blue, "/a", "x", none, "POST /a"},
        {"POST", "/a", "x", "  Sure? \n", V::post, "POST", C::blue, "/a", "x", "Sure?", "POST /a"},
    };
    // Sixteen rows, each with no fields and with three, and each as a preview and wired, make 64
    // checks. They show that the field count and editability pass through without touching how the
    // words resolve.
    for (const auto& c : cases) {
        for (const int fields : {0, 3}) {
            for (const bool editable : {false, true}) {
                const VornActionStyle style = VornActionStyle::resolve(c.method, c.target, c.label, c.confirm, fields, editable);
                // Three results are derived here rather than written in the table: the confirm row
                // shows exactly when a sentence is left after trimming, the form is empty exactly
                // when the count is 0, and the editable flag is the one passed in.
                const VornActionStyle expected{c.verb,         c.pill,           c.color,       c.drawnTarget,
                                               c.submitLabel,  c.drawnConfirm,   c.drawnConfirm.has_value(),
                                               fields,         fields == 0,      editable,      c.spoken};
                EXPECT_EQ(style, expected) << c.method.value_or("(none)").toStdString() << " " << c.target.toStdString();
            }
        }
    }
    // The helper gives none for a missing or empty word and trims line breaks from the ends, yet
    // keeps the space inside "a b".
    EXPECT_EQ(VornRouteStyle::named(none), none);
    EXPECT_EQ(VornRouteStyle::named(QString()), none);
    EXPECT_EQ(VornRouteStyle::named(QStringLiteral("\n a b \r\n")), QStringLiteral("a b"));
}

TEST(ActionAdapter, TheBridgeHandsTheHostTheResolvedLabelAndTheValuesOnly)
{
    // Qt needs its application object before the first widget is built, so this comes first in
    // each test that makes widgets without the document fixture.
    kitTestApp();
    // The padded label shows that trimming happens before the host sees it: both the preview's
    // label and the submission below read "Delete task".
    const ActionBlockView::Inputs inputs{"DELETE", "/api/tasks/42", "  Delete task ", {}, QStringLiteral("Really?")};
    ActionBlockView preview(inputs, {});
    // With no host callback there is no bridge either, and that absence is what makes the form a
    // preview.
    EXPECT_FALSE(static_cast<bool>(preview.bridge()));
    EXPECT_EQ(preview.submitLabel(), QStringLiteral("Delete task"));
    EXPECT_FALSE(preview.action()->style().isEditable);

    // Declared before `wired` because the callback holds a reference to it; locals are destroyed
    // in reverse order, so the list outlives the view.
    std::vector<VornDocFormSubmission> received;
    ActionBlockView wired(inputs, ActionBlockView::HostSubmit([&](const VornDocFormSubmission& s) { received.push_back(s); }));
    ASSERT_TRUE(static_cast<bool>(wired.bridge()));
    // Calls the bridge as the form would, with the field values alone. The adapter adds the label,
    // and neither the verb nor the target is part of what the host receives.
    wired.bridge()({{"id", "42"}});
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (VornDocFormSubmission{"Delete task", {{"id", "42"}}}));
    EXPECT_TRUE(wired.action()->style().isEditable);

    ActionBlockView blank({"POST", "/", "   ", {}, std::nullopt}, {});
    EXPECT_EQ(blank.submitLabel(), QStringLiteral("Submit"));
    EXPECT_EQ(blank.action()->form()->submitButton()->text(), QStringLiteral("Submit"));
}

// Draws documents in a window of fixed size and looks its widgets up afresh on each call, so a
// test does not hold on to one that a later draw replaced. `form` and `spokenHead` go through
// `action()` without a null check; a test that is unsure of the block should assert it first.
class ActionDocument : public KitDocumentWindow {
protected:
    ActionDocument() : KitDocumentWindow(520, 760) {}

    ActionBlockView* action() const { return renderer->findChild<ActionBlockView*>(); }
    VornForm* form() const { return action()->action()->form(); }
    template <class T>
    T* control(const QString& name) const
    {
        // Controls are found by object name, which is built from the field's name and not its
        // label: "title" finds the control of the field labelled "Title".
        return renderer->findChild<T*>(QStringLiteral("form.field.") + name);
    }
    QString spokenHead() const
    {
        // Reads the name through Qt's accessibility interface, as assistive software would. When
        // there is no interface the result is an empty string, so the comparison fails instead of
        // the test crashing.
        QAccessibleInterface* head = QAccessible::queryAccessibleInterface(action()->action()->head());
        return head ? head->text(QAccessible::Name) : QString();
    }
};

// Only the attributes vary and the three fields stay the same, which is what lets one test redraw
// with a new header over an unchanged form.
QString tasks(const QString& attributes)
{
    return QStringLiteral("::action[") + attributes +
           QStringLiteral("]\n- Title (text) *\n- Priority (select: Low | Medium | High)\n- Due (date, YYYY-MM-DD)\n::\n");
}

const QString addTask = tasks(QStringLiteral("method=post target=\"/api/tasks\" label=\"Add task\""));

TEST_F(ActionDocument, TheParsedSampleDrawsItsThreeFieldsAsAPreviewWithoutAHost)
{
    drawDocument(addTask);
    ASSERT_NE(action(), nullptr);
    EXPECT_EQ(action()->objectName(), QStringLiteral("vorndoc.action"));
    const VornActionStyle style = action()->action()->style();
    EXPECT_EQ(style.fieldCount, 3);
    EXPECT_EQ(style.pill, QStringLiteral("POST"));
    EXPECT_EQ(style.target, QStringLiteral("/api/tasks"));
    EXPECT_FALSE(style.showsConfirm);
    EXPECT_EQ(action()->action()->confirmRow(), nullptr);
    QStringList names;
    for (const VornFormField& field : form()->props().fields) names << field.name + u':' + rawValue(field.kind);
    // The names are the lower-cased labels and the kinds come from the brackets, so "- Due (date,
    // YYYY-MM-DD)" is read as "due:date".
    EXPECT_EQ(names, (QStringList{"title:text", "priority:select", "due:date"}));
    EXPECT_FALSE(form()->isEditable());
    // A preview draws no line edits at all, not merely disabled ones.
    EXPECT_TRUE(renderer->findChildren<QLineEdit*>().isEmpty());
    QAbstractButton* button = form()->submitButton();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Submit preview — disabled"));
    EXPECT_EQ(spokenHead(), QStringLiteral("POST /api/tasks"));
    // No placard, whatever the field count.
    EXPECT_EQ(placards(renderer), 0);
}

TEST_F(ActionDocument, TargetsTheParserRefusesDrawTheRoot)
{
    // A full address, a script scheme and two paths with parent steps. The parser hands over an
    // empty target for each of them, and the style then draws an empty target as "/"; the two
    // expectations on the target below check these two steps separately.
    for (const char* target : {"https://evil.example/api", "javascript:alert(1)", "/api/../admin", "../etc/passwd"}) {
        drawDocument(tasks(QStringLiteral("method=delete target=\"%1\" label=\"Go\"").arg(QString::fromUtf8(target))));
        ASSERT_NE(action(), nullptr) << target;
        EXPECT_EQ(action()->inputs().target, QString()) << target;
        EXPECT_EQ(action()->action()->targetText()->plainText(), QStringLiteral("/")) << target;
        EXPECT_EQ(spokenHead(), QStringLiteral("DELETE /")) << target;
    }
}

TEST_F(ActionDocument, AHostGetsOneSubmissionOfTheLabelAndTrimmedValuesAndNoDialogIsOpened)
{
    // Stands in for the real presenter while `scoped` lives and records alerts and prompts, so the
    // end of the test can show that none were asked for.
    auto presenter = std::make_shared<Platform::ViewKit::ScriptedPresenter>();
    Platform::ViewKit::ScopedPresenter scoped(presenter);
    std::vector<VornDocFormSubmission> received;
    // The host is set before the document is drawn, so the form is already wired when its
    // editability is checked.
    setHost([&received](VornDocHostValues& host) {
        host.formSubmit = HostCallback<const VornDocFormSubmission&>(
            [&received](const VornDocFormSubmission& submission) { received.push_back(submission); });
    });
    drawDocument(tasks(QStringLiteral("method=post target=\"/api/tasks\" label=\"Add task\" confirm=\"Add this task to the board?\"")));
    ASSERT_NE(action()->action()->confirmRow(), nullptr);
    ASSERT_TRUE(form()->isEditable());
    QAbstractButton* button = form()->submitButton();
    EXPECT_EQ(button->text(), QStringLiteral("Add task"));
    // The required title is blank.
    EXPECT_FALSE(button->isEnabled());
    // A click on the disabled button must have no effect; the empty list confirms it before
    // anything is typed.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(received.empty());

    // Typing a title fills the only required field, which enables the button. The spaces around
    // the word are there to show trimming in the submission.
    QTest::keyClicks(control<QLineEdit>("title"), QStringLiteral("  Ship  "));
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    // Pending events are run before counting, so a queued second submission or a late dialog would
    // be noticed.
    Grab::settleEvents();
    ASSERT_EQ(received.size(), 1u);
    // Untouched fields are submitted too: the select gives its first option, "Low", and the date
    // gives an empty string.
    EXPECT_EQ(received[0], (VornDocFormSubmission{"Add task", {{"title", "Ship"}, {"priority", "Low"}, {"due", ""}}}));
    EXPECT_TRUE(presenter->alerts.isEmpty());
    EXPECT_TRUE(presenter->prompts.isEmpty());
    EXPECT_TRUE(QApplication::topLevelWidgets().size() >= 1);
    // Catches a modal dialog that was opened without going through the presenter.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ActionDocument, TypedValuesSurviveAReparseThatKeepsTheBlock)
{
    // The callback does nothing; it is here only to make the form editable, because a preview has
    // no controls to type into.
    setHost([](VornDocHostValues& host) { host.formSubmit = HostCallback<const VornDocFormSubmission&>([](const auto&) {}); });
    drawDocument(addTask);
    // Kept to compare with the block found after the next draw. It must be the same object, for
    // typed values live in its controls.
    ActionBlockView* kept = action();
    QTest::keyClicks(control<QLineEdit>("title"), QStringLiteral("Ship"));
    QComboBox* priority = control<QComboBox>("priority");
    priority->setFocus();
    // Each press moves one option down, from "Low" to "Medium" and then to "High". Ending away
    // from the first option matters, as a rebuilt form would show "Low" again.
    QTest::keyClick(priority, Qt::Key_Down);
    QTest::keyClick(priority, Qt::Key_Down);
    // A new verb, target, label and prompt over the same fields.
    drawDocument(tasks(QStringLiteral("method=put target=\"/api/tasks/7\" label=\"Save\" confirm=\"Sure?\"")));
    // The same pointer means the view was updated in place. The test stops here if it was not, as
    // the checks that follow would then be about another block.
    ASSERT_EQ(action(), kept);
    EXPECT_EQ(control<QLineEdit>("title")->text(), QStringLiteral("Ship"));
    EXPECT_EQ(form()->values().value("priority"), QStringLiteral("High"));
    EXPECT_EQ(form()->submitButton()->text(), QStringLiteral("Save"));
    EXPECT_EQ(spokenHead(), QStringLiteral("PUT /api/tasks/7"));
    ASSERT_NE(action()->action()->confirmRow(), nullptr);
    EXPECT_EQ(action()->action()->confirmRow()->accessibleLabel(), QStringLiteral("Sure?"));
    // Going back to a header without a confirm sentence must take the row away again, not leave
    // the old one behind.
    drawDocument(addTask);
    EXPECT_EQ(action()->action()->confirmRow(), nullptr);
}

// seen = ground + alpha × (ink − ground), read on the channel where ink and ground differ most.
double washAlpha(const QColor& seen, const QColor& ink, const QColor& ground)
{
    double best = 0, alpha = 0;
    for (const auto& [i, g, s] : {std::tuple{ink.red(), ground.red(), seen.red()}, std::tuple{ink.green(), ground.green(), seen.green()},
                                  std::tuple{ink.blue(), ground.blue(), seen.blue()}}) {
        if (std::abs(i - g) > best) {
            best = std::abs(i - g);
            alpha = double(s - g) / double(i - g);
        }
    }
    return alpha;
}

TEST(ActionPixels, PillWashesTheOrangeTriangleAndTheOutline)
{
    kitTestApp();
    for (const Scheme scheme : {Scheme::light, Scheme::dark}) {
        // The scheme is shared by the whole process, so it is forced for each pass and released
        // after the loops; otherwise later tests would run in the dark one.
        Platform::ViewKit::ColorScheme::shared().force(scheme);
        for (const auto& [method, word] : {std::pair{"GET", VornDocColorWord::green}, std::pair{"POST", VornDocColorWord::blue},
                                           std::pair{"PUT", VornDocColorWord::orange}, std::pair{"PATCH", VornDocColorWord::orange},
                                           std::pair{"DELETE", VornDocColorWord::red}}) {
            QWidget frame;
            // The environment is set on the frame before the view is made as its child, so the
            // view is drawn with these values from the start. A border 2 points wide gives two
            // columns to sample on each side.
            VornDocEnvironment environment = VornDocEnvironment::of(&frame);
            environment.vornTheme.borderW = 2;
            environment.vornTheme.radiusCard = 12;
            VornDocEnvironment::set(&frame, environment);
            // The frame is the parent and deletes the view at the end of each pass. The confirm
            // text is needed for the symbol checks further down, since without it there is no
            // confirm row.
            auto* view = new VornAction({method, "/api/tasks", "Go", {}, QStringLiteral("Careful"), {}}, &frame);
            view->resize(460, view->sizeHint().height());
            frame.resize(460, view->height());
            frame.show();
            Grab::settleEvents();
            // Grabbed only after the frame is shown and events have settled, so layout and
            // painting are done. Widget coordinates are used as image pixels from here on, which
            // holds at a device pixel ratio of 1.
            const QImage image = view->grab().toImage();
            const QColor ink = VornDocColorWords::color(word, scheme);
            // Two pixels in from the left edge at half height. The point must lie on the bare
            // wash, because a pixel of lettering would read far above 0.15.
            const QPoint pill = view->pill()->mapTo(view, QPoint(2, view->pill()->height() / 2));
            EXPECT_NEAR(washAlpha(image.pixelColor(pill), ink, view->fillColor()), 0.15, 0.03) << method;
            // The head's middle row lies below the 12-point corner, where the sides are straight
            // and the outline fills its columns completely.
            const int middle = view->head()->geometry().center().y();
            // The separator is translucent: the outline is it laid over the card's fill.
            const QColor stroke = view->strokeColor(), fill = view->fillColor();
            // The usual source-over blend, stroke × a + fill × (1 − a). The tolerance of 2 per
            // channel below absorbs rounding in the painter and in this sum.
            const double a = stroke.alphaF();
            const QColor outline = QColor::fromRgbF(float(stroke.redF() * a + fill.redF() * (1 - a)),
                                                    float(stroke.greenF() * a + fill.greenF() * (1 - a)),
                                                    float(stroke.blueF() * a + fill.blueF() * (1 - a)));
            // The two outermost columns on the left and on the right, the full width of the
            // border. A thinner line would show the fill in one of them.
            for (const int x : {0, 1, image.width() - 2, image.width() - 1}) {
                const QColor seen = image.pixelColor(x, middle);
                EXPECT_NEAR(seen.red(), outline.red(), 2) << method << " x=" << x;
                EXPECT_NEAR(seen.green(), outline.green(), 2) << method << " x=" << x;
                EXPECT_NEAR(seen.blue(), outline.blue(), 2) << method << " x=" << x;
            }
            // Just inside the border the colour must be the plain fill, exactly, so the outline
            // does not spread inwards.
            EXPECT_EQ(image.pixelColor(6, middle), fill) << method;

            auto* symbol = view->confirmRow()->findChild<VornDocSymbolMark*>();
            ASSERT_NE(symbol, nullptr);
            EXPECT_EQ(symbol->symbol(), QStringLiteral("exclamationmark.triangle"));
            const QColor orange = VornDocColorWords::color(VornDocColorWord::orange, scheme);
            EXPECT_EQ(symbol->tintColor(), orange);
            const QRect box(symbol->mapTo(view, QPoint(0, 0)), symbol->size());
            int inked = 0;
            // `QRect::bottom` and `right` name the last row and column inside the box, hence `<=`;
            // with `<` one row and one column would be left out.
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (washAlpha(image.pixelColor(x, y), orange, view->fillColor()) > 0.9) ++inked;
            // Counts pixels that are almost solid orange, over 0.9; blended edge pixels fall short
            // of that. A handful is enough to show that the triangle was really painted in its
            // tint, whatever its exact shape.
            EXPECT_GT(inked, 4) << method;
        }
    }
    Platform::ViewKit::ColorScheme::shared().force(std::nullopt);
}

TEST(ActionCatalog, EntryStatesPropsMetricsKnobsAndPrintedCalls)
{
    kitTestApp();
    // The entry is checked member by member against literal text, so a change of wording, order or
    // count in the catalog has to be repeated here.
    const VornBlockEntry& entry = Catalog::action();
    EXPECT_EQ((QStringList{entry.block, entry.component, entry.adapter, entry.style, entry.folder, entry.glyph}),
              (QStringList{"action", "VornAction", "ActionBlockView", "VornActionStyle", "Blocks/Action", "bolt"}));
    EXPECT_EQ(entry.tier, VornBlockTier::content);
    EXPECT_EQ(entry.kind, VornComponentKind::block);
    EXPECT_EQ(entry.vornUsage.split(u'\n'),
              (QStringList{"::action[method=post target=\"/api/tasks\" label=\"Add task\" confirm=\"Add this task to the board?\"]",
                           "- Title (text) *", "- Priority (select: Low | Medium | High)", "- Due (date, YYYY-MM-DD)", "::"}));
    EXPECT_EQ(entry.codeUsage, HOST_CODE(VornAction({.method = "POST", .target = "/api/tasks", .label = "Add task",
                                                     .fields = VornBlockCatalog::actionTaskFields()})));

    // The first list names ten columns, and each row is a state's title followed by its ten words
    // in that order, with "—" for an absent confirm. Row order counts as well: the end of this
    // test picks states 6 and 7 by position, the one without fields and the wired one.
    expectStateTable(
        entry, {"verb", "pill", "colorWord", "target", "submitLabel", "confirm", "showsConfirm", "fieldCount", "isEmpty", "isEditable"},
        {{"POST — the create verb is blue", {"post", "POST", "blue", "/api/tasks", "Add task", "—", "false", "3", "false", "false"}},
         {"DELETE — the destructive verb is red", {"delete", "DELETE", "red", "/api/tasks/42", "Delete task", "—", "false", "0", "true", "false"}},
         {"PUT — a replace warns in orange", {"put", "PUT", "orange", "/api/tasks/42", "Replace", "—", "false", "0", "true", "false"}},
         {"no method — an action defaults to POST, not GET", {"post", "POST", "blue", "/api/tasks", "Add task", "—", "false", "0", "true", "false"}},
         {"confirm recorded — a sentence, never a dialog",
          {"delete", "DELETE", "red", "/api/tasks/42", "Delete task", "Delete this task? This cannot be undone.", "true", "0", "true", "false"}},
         {"no label — the parser's Submit fallback, repeated", {"post", "POST", "blue", "/api/tasks", "Submit", "—", "false", "3", "false", "false"}},
         {"no fields — a lone button, not an empty state",
          {"put", "PUT", "orange", "/api/tasks/42/archive", "Archive", "—", "false", "0", "true", "false"}},
         {"wired — the form goes editable", {"post", "POST", "blue", "/api/tasks", "Add task", "—", "false", "3", "false", "true"}},
         {"a blocked target — validate_source_path hands over a blank", {"post", "POST", "blue", "/", "Add task", "—", "false", "0", "true", "false"}},
         {"an unknown verb reads as POST", {"post", "POST", "blue", "/api/tasks", "Add task", "—", "false", "0", "true", "false"}}});

    QStringList examples;
    for (const VornBlockExample& example : entry.examples) {
        EXPECT_EQ(example.width, 460.0);
        examples << example.title;
    }
    EXPECT_EQ(examples, (QStringList{"The corpus fixture (preview)", "DELETE with a confirm — recorded, never asked",
                                     "Wired — a host owns the mutation", "No fields — the strip is a lone button"}));
    // The first example prints the same call as the entry's own usage, so the two must be changed
    // together.
    EXPECT_EQ(entry.examples[0].code, entry.codeUsage);
    EXPECT_EQ(entry.examples[1].code, HOST_CODE(VornAction({.method = "DELETE", .target = "/api/tasks/42", .label = "Delete task",
                                                            .confirm = "Delete this task? This cannot be undone."})));
    EXPECT_EQ(entry.examples[2].code, HOST_CODE(VornAction({.method = "POST", .target = "/api/tasks", .label = "Add task",
                                                            .fields = VornBlockCatalog::actionTaskFields(), .onSubmit = [](const auto&) {}})));
    EXPECT_EQ(entry.examples[3].code, HOST_CODE(VornAction({.method = "PUT", .target = "/api/tasks/42/archive", .label = "Archive"})));

    QStringList props;
    for (const VornBlockProp& prop : entry.props) props << prop.name + u' ' + prop.provenance.chip();
    EXPECT_EQ(props.size(), 6);
    // Props are checked by position: number 3 comes from the block's body, number 5 from the
    // host's wiring, and the other four from attributes that bear the prop's own name.
    EXPECT_EQ(entry.props[3].provenance, VornBlockProp::Provenance::body("- Label (text) *"));
    EXPECT_EQ(entry.props[5].provenance, VornBlockProp::Provenance::wiring());
    for (int i : {0, 1, 2, 4}) EXPECT_EQ(entry.props[i].provenance, VornBlockProp::Provenance::attribute(entry.props[i].name));
    EXPECT_EQ(metricWords(entry), (QStringList{"headPaddingHorizontal=16 pt", "headPaddingVertical=12 pt", "headSpacing=8 pt",
                                               "confirmSpacing=6 pt", "confirmPaddingBottom=10 pt"}));

    EXPECT_EQ(Catalog::actionVerbs(), (QStringList{"GET", "POST", "PUT", "PATCH", "DELETE"}));
    const QList<VornFormField>& fields = Catalog::actionTaskFields();
    // Stops the test before the list is indexed if a field is missing.
    ASSERT_EQ(fields.size(), 3);
    // Only "Title" is marked true, just as only "Title" carries the "*" in the printed usage.
    EXPECT_EQ(fields[0], (VornFormField{"Title", "title", VornFormField::Kind::text, true, QStringLiteral("Ship the lane"), {}, std::nullopt}));
    EXPECT_EQ(fields[1], (VornFormField{"Priority", "priority", VornFormField::Kind::select, false, std::nullopt, {"Low", "Medium", "High"},
                                        std::nullopt}));
    EXPECT_EQ(fields[2], (VornFormField{"Due", "due", VornFormField::Kind::date, false, QStringLiteral("YYYY-MM-DD"), {}, std::nullopt}));

    // Knobs: whatever the method pick holds decodes to one of the five pills.
    const VornBlockKnobValues defaults = VornBlockKnobValues::defaults(entry.knobs->knobs);
    // Knobs at their defaults print the entry's usage, so what the knobs first show and what the
    // entry prints agree.
    EXPECT_EQ(Catalog::actionKnobCode(defaults), entry.codeUsage);
    const struct {
        QString pick;
        QString pill;
    } picks[] = {{"GET", "GET"}, {"delete", "DELETE"}, {" Patch ", "PATCH"}, {"TELEPORT", "POST"}, {"", "POST"}};
    // The pick goes through the same forgiving reading as an authored method: "delete" and " Patch
    // " find their verbs, while an unknown or empty pick falls back to POST.
    for (const auto& p : picks) EXPECT_EQ(Catalog::actionKnobProps({{}, {{"method", p.pick}}}).method, p.pill) << p.pick.toStdString();
    // No knob values at all is not the same as the defaults: a missing switch reads as off, so
    // there are no fields here, whereas the default call above prints them.
    const Catalog::ActionKnobProps off = Catalog::actionKnobProps({});
    EXPECT_EQ(off, (Catalog::ActionKnobProps{"POST", "/api/tasks", "Add task", {}, std::nullopt, false}));
    EXPECT_FALSE(static_cast<bool>(off.onSubmit()));
    const Catalog::ActionKnobProps on = Catalog::actionKnobProps({{{"fields", true}, {"confirm", true}, {"wired", true}}, {{"method", "DELETE"}}});
    EXPECT_EQ(on, (Catalog::ActionKnobProps{"DELETE", "/api/tasks", "Add task", fields, QStringLiteral("Add this task to the board?"), true}));
    // Switching "wired" on is what yields a callback; with it off the callback is empty, which the
    // view takes as a preview.
    EXPECT_TRUE(static_cast<bool>(on.onSubmit()));
    EXPECT_EQ(Catalog::actionKnobCode({{{"fields", true}, {"confirm", true}, {"wired", true}}, {{"method", "DELETE"}}}),
              HOST_CODE(VornAction({.method = "DELETE", .target = "/api/tasks", .label = "Add task", .fields = VornBlockCatalog::actionTaskFields(),
                                    .confirm = "Add this task to the board?", .onSubmit = [](const auto&) {}})));
    // Printed code leaves out what is switched off, so only the method, target and label remain,
    // and the method is printed as the resolved "GET" rather than the picked "get".
    EXPECT_EQ(Catalog::actionKnobCode({{{"fields", false}}, {{"method", "get"}}}),
              HOST_CODE(VornAction({.method = "GET", .target = "/api/tasks", .label = "Add task"})));

    // The drawn states behave as their values say.
    std::unique_ptr<QWidget> wired(entry.states[7].view(nullptr));
    EXPECT_TRUE(static_cast<VornAction*>(wired.get())->form()->isEditable());
    std::unique_ptr<QWidget> lone(entry.states[6].view(nullptr));
    // A form without fields is still a usable button, so no empty-state placard may take its
    // place.
    EXPECT_EQ(placards(lone.get()), 0);
    grabGalleryPictures(entry, Catalog::actionExampleWidth, false);
}

} // namespace
