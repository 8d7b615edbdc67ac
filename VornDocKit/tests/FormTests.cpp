/*
 * Checks the form model by plain calls, then the drawn form through real key presses and mouse
 * clicks. The model tests follow a field from its kind word through its style, group and starting
 * value to the trimmed map that is submitted. The drawn tests share a fixture that parses markup,
 * shows it in a renderer inside a window and sets the host's submit callback on that window.
 * Without that callback the form is a preview with no input controls; with it the controls exist
 * and a click on the button hands a submission to the callback. Because the callback lives in the
 * window's environment and not in the document, a test may set it before or after drawing.
 */
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/Form/FormBlockView.h"
#include "VornDocKit/Blocks/Form/VornForm.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
using FieldKind = VornFormField::Kind;
using FieldControl = VornFormStyle::Control;
using FormValues = VornForm::Values;
using Platform::ViewKit::ColorScheme;
using Platform::ViewKit::Scheme;
namespace Grab = Platform::ViewKit::Testing;

namespace {

// Builds a field whose label and name are the same text and which has no placeholder, so a test
// spells out only what it is about.
VornFormField field(QString name, FieldKind kind, bool required = false, QStringList options = {},
                    std::optional<QString> group = std::nullopt)
{
    return {name, name, kind, required, std::nullopt, std::move(options), std::move(group)};
}

TEST(FormModel, KindWords)
{
    // Each kind must survive the trip to its word and back, so a kind added without a word that
    // reads back to it fails here.
    for (const FieldKind kind : allFormFieldKinds()) EXPECT_EQ(VornFormField::kindFrom(rawValue(kind)), kind);
    EXPECT_EQ(allFormFieldKinds().size(), 14);
    // Reading a kind word ignores case and trims blanks within a line, the no-break space and the
    // em space included. A line break is not trimmed, so "email\n" is an unknown word, and unknown
    // or empty words become text instead of failing.
    const struct {
        const char16_t* word;
        FieldKind kind;
    } cases[] = {
        {u" Email ", FieldKind::email},  {u"EMAIL", FieldKind::email},   {u"\tTextArea\t", FieldKind::textarea},
        {u"phone", FieldKind::text},     {u"", FieldKind::text},         {u"date-time", FieldKind::text},
        {u"email\n", FieldKind::text},   {u"text-area", FieldKind::text}, {u"\u00A0radio\u2003", FieldKind::radio},
    };
    for (const auto& c : cases) EXPECT_EQ(VornFormField::kindFrom(QStringView(c.word)), c.kind) << QString::fromUtf16(c.word).toStdString();
    EXPECT_TRUE(VornFormField::isOptions(FieldKind::select));
    EXPECT_TRUE(VornFormField::isOptions(FieldKind::radio));
    EXPECT_FALSE(VornFormField::isOptions(FieldKind::checkbox));
    EXPECT_TRUE(VornFormField::isBoolean(FieldKind::checkbox));
    EXPECT_TRUE(VornFormField::isBoolean(FieldKind::toggle));
    EXPECT_FALSE(VornFormField::isBoolean(FieldKind::select));
    // The id does not take the kind into account, so changing a field from text to email leaves it
    // the same field.
    EXPECT_EQ(field("a", FieldKind::text).id(), field("a", FieldKind::email).id());
}

TEST(FormModel, StyleOfEveryKind)
{
    // The expected control is written out for all 14 kinds. QMap's const lookup gives a default
    // value for a missing key, so a new kind needs its own row here or it is compared with that
    // default.
    const QMap<FieldKind, FieldControl> controls{
        {FieldKind::text, FieldControl::text},         {FieldKind::email, FieldControl::text},      {FieldKind::url, FieldControl::text},
        {FieldKind::tel, FieldControl::text},          {FieldKind::number, FieldControl::number},   {FieldKind::textarea, FieldControl::textarea},
        {FieldKind::select, FieldControl::options},    {FieldKind::radio, FieldControl::options},   {FieldKind::checkbox, FieldControl::checkbox},
        {FieldKind::date, FieldControl::text},         {FieldKind::password, FieldControl::secure}, {FieldKind::toggle, FieldControl::checkbox},
        {FieldKind::file, FieldControl::text},         {FieldKind::hidden, FieldControl::hidden}};
    for (const FieldKind kind : allFormFieldKinds())
        for (const bool required : {false, true})
            for (const bool editable : {false, true}) {
                const VornFormStyle style = VornFormStyle::resolve(kind, required, editable);
                EXPECT_EQ(style.control, controls[kind]) << rawValue(kind).toStdString();
                // A text area gets 80, a hidden field takes no height, and the other kinds share
                // 36.
                EXPECT_EQ(style.minHeight, kind == FieldKind::textarea ? 80 : kind == FieldKind::hidden ? 0 : 36);
                // A hidden field shows no required mark even when it is required, as there is
                // nothing drawn to put it beside.
                EXPECT_EQ(style.showsRequiredMark, required && kind != FieldKind::hidden);
                EXPECT_EQ(style.isEditable, editable);
            }
}

TEST(FormModel, RunsOpenGroups)
{
    // Reduces the runs to the group each one opens. There is one entry per field, in field order,
    // and an empty entry means that no heading starts there.
    const auto opened = [](const QList<VornFormField>& fields) {
        QList<std::optional<QString>> groups;
        for (const VornFormRun& run : VornForm::runs(fields)) groups << run.opensGroup;
        return groups;
    };
    using G = std::optional<QString>;
    const G none;
    EXPECT_TRUE(VornForm::runs({}).isEmpty());
    // A group made of blanks counts as no group, so the second field opens nothing.
    EXPECT_EQ(opened({field("a", FieldKind::text), field("b", FieldKind::text, false, {}, QStringLiteral(" \t "))}),
              (QList<G>{none, none}));
    // A field without a group does not end one; returning to a group opens it again.
    EXPECT_EQ(opened({field("a", FieldKind::text, false, {}, QStringLiteral("Contact")), field("b", FieldKind::text),
                      field("c", FieldKind::text, false, {}, QStringLiteral(" Contact "))}),
              (QList<G>{QStringLiteral("Contact"), none, none}));
    // A group is compared with the last one opened, not with all those seen so far, so Contact,
    // Billing, Contact gives three headings.
    EXPECT_EQ(opened({field("a", FieldKind::text, false, {}, QStringLiteral("Contact")),
                      field("b", FieldKind::text, false, {}, QStringLiteral("Billing")),
                      field("c", FieldKind::text, false, {}, QStringLiteral("Contact"))}),
              (QList<G>{QStringLiteral("Contact"), QStringLiteral("Billing"), QStringLiteral("Contact")}));
    // Group names are compared with their case, so "Contact" and "contact" are two groups.
    EXPECT_EQ(opened({field("a", FieldKind::text, false, {}, QStringLiteral("Contact")),
                      field("b", FieldKind::text, false, {}, QStringLiteral("contact"))}),
              (QList<G>{QStringLiteral("Contact"), QStringLiteral("contact")}));
    // The run keeps the field as written, blanks and all.
    EXPECT_EQ(VornForm::runs({field("a", FieldKind::text, false, {}, QStringLiteral(" Contact "))})[0].field.group,
              QStringLiteral(" Contact "));
}

TEST(FormModel, ValueRules)
{
    // One field for each way of starting: a select takes its first option, a checkbox or toggle
    // the word "false", and the others an empty string. The radio has no options to take a first
    // one from, so it starts empty as well.
    const QList<VornFormField> fields{field("name", FieldKind::text, true),   field("role", FieldKind::select, true, {"A", "B"}),
                                      field("agree", FieldKind::checkbox),    field("on", FieldKind::toggle),
                                      field("secret", FieldKind::hidden),     field("none", FieldKind::radio)};
    EXPECT_EQ(VornForm::initialValues(fields),
              (FormValues{{"name", ""}, {"role", "A"}, {"agree", "false"}, {"on", "false"}, {"secret", ""}, {"none", ""}}));
    // A later field of a used name replaces the earlier start.
    EXPECT_EQ(VornForm::initialValues({field("x", FieldKind::text), field("x", FieldKind::select, false, {"first"})}),
              (FormValues{{"x", "first"}}));

    // A form can be submitted when each required field is filled. Text is filled if something is
    // left after trimming, so " \n\t" is not and " x " is, and a missing value counts as empty. A
    // checkbox or toggle needs the exact word "true" after trimming: " true\n" passes, "TRUE" does
    // not. A required hidden field gets no exemption, and one unfilled field is enough to hold the
    // form back.
    const struct {
        QList<VornFormField> fields;
        FormValues values;
        bool submittable;
    } cases[] = {
        {{}, {}, true},
        {{field("a", FieldKind::text)}, {}, true},
        {{field("a", FieldKind::text, true)}, {{"a", " \n\t"}}, false},
        {{field("a", FieldKind::text, true)}, {{"a", " x "}}, true},
        {{field("a", FieldKind::text, true)}, {}, false},
        {{field("a", FieldKind::select, true, {"one"})}, VornForm::initialValues({field("a", FieldKind::select, true, {"one"})}), true},
        {{field("a", FieldKind::select, true)}, VornForm::initialValues({field("a", FieldKind::select, true)}), false},
        {{field("a", FieldKind::checkbox, true)}, {{"a", "false"}}, false},
        {{field("a", FieldKind::toggle, true)}, {{"a", " true\n"}}, true},
        {{field("a", FieldKind::checkbox, true)}, {{"a", "TRUE"}}, false},
        {{field("a", FieldKind::hidden, true)}, {{"a", ""}}, false},
        {{field("a", FieldKind::text, true), field("b", FieldKind::text, true)}, {{"a", "x"}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(VornForm::isSubmittable(c.values, c.fields), c.submittable);

    // The payload is built from the fields, not from the values. "stray" has no field and is
    // dropped, "secret" has no value and is sent empty, and the repeated "name" appears once.
    // Trimming touches the ends alone, so the line break inside "bio" stays.
    EXPECT_EQ(VornForm::payload({{"name", "  Ada \n"}, {"bio", "Line one\nline two\n"}, {"stray", "x"}},
                                {field("name", FieldKind::text), field("bio", FieldKind::textarea), field("name", FieldKind::text),
                                 field("secret", FieldKind::hidden)}),
              (FormValues{{"name", "Ada"}, {"bio", "Line one\nline two"}, {"secret", ""}}));
}

TEST(FormModel, AdapterMapsParserRecords)
{
    // This record has blanks around nearly every text, to show which ones the adapter cleans. Its
    // kind word is read without them and without regard to case, while label, placeholder, options
    // and group pass through as written. The constraint has no counterpart in the expected field.
    VorndocRender::NativeFormField parsed;
    parsed.label = QStringLiteral("Role ");
    parsed.name = QStringLiteral("role");
    parsed.fieldType = QStringLiteral(" SELECT ");
    parsed.required = true;
    parsed.placeholder = QStringLiteral(" pick ");
    parsed.options = {QStringLiteral(" b "), QStringLiteral("a")};
    parsed.group = QStringLiteral(" About ");
    parsed.constraints = {QStringLiteral("min=3")};
    VorndocRender::NativeFormField unknown;
    unknown.name = QStringLiteral("when");
    unknown.fieldType = QStringLiteral("date-time");
    const FormBlockView::NativeFields fields{parsed, unknown};
    EXPECT_EQ(FormBlockView::fields(fields),
              (QList<VornFormField>{{"Role ", "role", FieldKind::select, true, " pick ", {" b ", "a"}, " About "},
                                    {"", "when", FieldKind::text, false, std::nullopt, {}, std::nullopt}}));
    // The starting value is the option exactly as written, " b ", so it still matches its entry in
    // the list; the blanks go at submission.
    EXPECT_EQ(FormBlockView::initialValues(fields), (FormValues{{"role", " b "}, {"when", ""}}));
    EXPECT_TRUE(FormBlockView::isSubmittable(FormBlockView::initialValues(fields), fields));
    // Values are trimmed on their way out, but the button's label is passed on as written, blanks
    // included.
    EXPECT_EQ(FormBlockView::submission({{"role", " b "}, {"when", " 2026 "}}, fields, QStringLiteral(" Go ")),
              (VornDocFormSubmission{QStringLiteral(" Go "), {{"role", "b"}, {"when", "2026"}}}));
}

// A document drawn through the parser's C boundary and the dispatcher, with the kit's block views.
class FormDocument : public ::testing::Test {
protected:
    // The order matters: Qt needs an application before the first widget, and the block views are
    // registered before the renderer is handed the registry. Light is forced so that the colours
    // measured by fillOpacity() do not depend on the desktop's setting.
    void SetUp() override
    {
        kitTestApp();
        ColorScheme::shared().force(Scheme::light);
        registerKitBlockViews(registry);
        // The renderer reads its surroundings' environment: the host's values are set on this window.
        window = std::make_unique<QWidget>();
        renderer = new VornDocInlineRenderer(window.get(), VornDocInlineRenderer::CodeBlockBuilder{}, registry);
        renderer->resize(480, 600);
        window->resize(480, 600);
        window->show();
    }
    void TearDown() override
    {
        // The window goes first, while the scheme is still forced, and takes the renderer with it.
        // The scheme is shared by the whole process, so leaving it forced would carry over into
        // later tests.
        window.reset();
        ColorScheme::shared().force(std::nullopt);
    }

    // Draws into the same renderer each time, so a second call in a test is an edit of the
    // document already shown. Events are settled before returning, so callers can look up widgets
    // straight away.
    void draw(const QString& markup)
    {
        renderer->show(DefaultVornDocParser().parseVornDoc(markup));
        Grab::settleEvents();
    }
    void setHost(std::function<void(const VornDocFormSubmission&)> callback)
    {
        // Reads the whole environment, changes the one callback and writes it back, so the
        // window's other values are kept.
        VornDocEnvironment environment = VornDocEnvironment::of(window.get());
        environment.host.formSubmit = HostCallback<const VornDocFormSubmission&>(std::move(callback));
        VornDocEnvironment::set(window.get(), environment);
        Grab::settleEvents();
    }
    // Looks the form up on each call instead of keeping a pointer, since a redraw may change the
    // widgets. It is null when no form is drawn.
    VornForm* form() const { return renderer->findChild<VornForm*>(); }
    template <class T>
    T* control(const QString& name) const
    {
        // The name is the field's key, not its label: "Full name" is found as "full_name". The
        // result is null if the field is drawn with another widget type, as in the preview.
        return renderer->findChild<T*>(QStringLiteral("form.field.") + name);
    }
    // The submit face's fill over the card, read beside its title.
    double fillOpacity() const
    {
        QAbstractButton* button = form()->submitButton();
        const QImage face = button->grab().toImage();
        // Three pixels in from the left at half height lies on the fill, clear of the rounded
        // corners and the centred title.
        const QColor seen = face.pixelColor(3, face.height() / 2);
        const QColor accent = VornDocEnvironment::of(button).vornTheme.accent;
        const QColor card = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(button);
        // seen = card + alpha × (accent − card), on the channel where they differ most.
        double best = 0, alpha = 0;
        // With card 255, accent 55 and seen 135, alpha is (135 − 255) / (55 − 255) = 0.6. The
        // widest channel is used because colours are whole numbers: one step of rounding is 0.005
        // over a distance of 200 but 0.05 over 20, more than the 0.02 the tests allow.
        for (const auto& [a, c, s] : {std::tuple{accent.red(), card.red(), seen.red()},
                                      std::tuple{accent.green(), card.green(), seen.green()},
                                      std::tuple{accent.blue(), card.blue(), seen.blue()}}) {
            // A channel where accent and card are equal never gets in here, which also keeps the
            // division from having a zero below it.
            if (std::abs(a - c) > best) {
                best = std::abs(a - c);
                alpha = double(s - c) / double(a - c);
            }
        }
        return alpha;
    }

    // Declared before the window, so it is destroyed after it and outlasts the renderer that was
    // given it.
    BlockRegistry registry{&BlockRegistry::shared()};
    std::unique_ptr<QWidget> window;
    VornDocInlineRenderer* renderer = nullptr;
};

// Two required fields, two options and a button label ending in two blanks; the counts and exact
// texts in the tests below rely on these.
const QString signUp = QStringLiteral("::form[submit=\"Join  \"]\n"
                                      "- Name (text, \"Your name\") *\n"
                                      "- Bio (textarea, \"A short bio\")\n"
                                      "- Agree (checkbox) *\n"
                                      "- Role (select: Founder | Engineer)\n"
                                      "::\n");

TEST_F(FormDocument, WithoutTheHostItIsThePreview)
{
    draw(signUp);
    ASSERT_NE(renderer->findChild<FormBlockView*>(QStringLiteral("vorndoc.form")), nullptr);
    EXPECT_FALSE(form()->isEditable());
    EXPECT_TRUE(renderer->findChildren<QLineEdit*>().isEmpty());
    EXPECT_TRUE(renderer->findChildren<QPlainTextEdit*>().isEmpty());
    EXPECT_TRUE(renderer->findChildren<QCheckBox*>().isEmpty());
    EXPECT_TRUE(renderer->findChildren<QComboBox*>().isEmpty());
    QAbstractButton* button = form()->submitButton();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("Join  "));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Submit preview — disabled"));
    // The preview does not even hold starting values, though the select has a first option.
    EXPECT_TRUE(form()->values().isEmpty());
    EXPECT_NEAR(fillOpacity(), 0.6, 0.02);
    // The required mark shows in the preview too, and every option is a chip.
    EXPECT_EQ(renderer->findChildren<QWidget*>(QStringLiteral("form.required")).size(), 2);
    EXPECT_EQ(renderer->findChildren<QWidget*>(QStringLiteral("form.option")).size(), 2);
}

TEST_F(FormDocument, TheHostReceivesOneSubmissionOfTrimmedValues)
{
    // Drawn before the host is set, so the form has to turn from preview to editable in place. The
    // pointer kept here shows that the block was not rebuilt.
    draw(signUp);
    FormBlockView* kept = renderer->findChild<FormBlockView*>();
    std::vector<VornDocFormSubmission> received;
    setHost([&received](const VornDocFormSubmission& submission) { received.push_back(submission); });
    // The same block, now editable.
    EXPECT_EQ(renderer->findChild<FormBlockView*>(), kept);
    ASSERT_TRUE(form()->isEditable());
    QAbstractButton* button = form()->submitButton();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Join  "));
    // An editable form that cannot be submitted yet is fainter, at 0.4, than the preview at 0.6.
    EXPECT_NEAR(fillOpacity(), 0.4, 0.02);

    QTest::keyClicks(control<QLineEdit>("name"), QStringLiteral("   "));
    EXPECT_FALSE(button->isEnabled());  // blanks fill nothing
    // Typed after the three blanks already there, so the edit now holds "   Ada  ".
    QTest::keyClicks(control<QLineEdit>("name"), QStringLiteral("Ada  "));
    QPlainTextEdit* bio = control<QPlainTextEdit>("bio");
    bio->setFocus();
    QTest::keyClicks(bio, QStringLiteral("Line one"));
    QTest::keyClick(bio, Qt::Key_Return);
    QTest::keyClicks(bio, QStringLiteral("line two"));
    QTest::keyClick(bio, Qt::Key_Return);
    EXPECT_FALSE(button->isEnabled());  // the box is still unticked
    QCheckBox* agree = control<QCheckBox>("agree");
    // The click is aimed at the box near the left edge. QTest's default is the middle of the
    // widget, which can miss a checkbox that is wider than its box and title.
    QTest::mouseClick(agree, Qt::LeftButton, {}, QPoint(8, agree->height() / 2));
    EXPECT_TRUE(button->isEnabled());
    Grab::settleEvents();
    EXPECT_NEAR(fillOpacity(), 1.0, 0.02);
    QComboBox* role = control<QComboBox>("role");
    EXPECT_EQ(role->currentText(), QStringLiteral("Founder"));
    role->setFocus();
    QTest::keyClick(role, Qt::Key_Down);
    EXPECT_EQ(role->currentText(), QStringLiteral("Engineer"));

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(received.size(), 1u);
    // Each value shows one rule: the name loses its outer blanks, the bio its last line break but
    // not the inner one, the tick is the word "true", and the role is the option picked with the
    // keyboard.
    EXPECT_EQ(received[0], (VornDocFormSubmission{QStringLiteral("Join  "),
                                                  {{"name", "Ada"}, {"bio", "Line one\nline two"}, {"agree", "true"},
                                                   {"role", "Engineer"}}}));
    // The form keeps what was typed.
    EXPECT_EQ(control<QLineEdit>("name")->text(), QStringLiteral("   Ada  "));
}

TEST_F(FormDocument, AnEmptyLabelDrawsSubmitAndSubmitsNothingForIt)
{
    std::vector<VornDocFormSubmission> received;
    setHost([&received](const VornDocFormSubmission& submission) { received.push_back(submission); });
    // Here the host is set before anything is drawn, so the form is editable from the start. Its
    // one field is optional, which is why the button is enabled with nothing typed.
    draw(QStringLiteral("::form[submit=\"\"]\n- Note (text)\n::\n"));
    QAbstractButton* button = form()->submitButton();
    EXPECT_EQ(button->text(), QStringLiteral("Submit"));
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(received.size(), 1u);
    // The word Submit is for display; the submission carries the empty label. QString compares
    // null and empty as equal, so either form passes.
    EXPECT_EQ(received[0], (VornDocFormSubmission{QString(), {{"note", ""}}}));
}

TEST_F(FormDocument, RenamingAFieldClearsTypedValuesRelabellingKeepsThem)
{
    setHost([](const VornDocFormSubmission&) {});
    draw(QStringLiteral("::form[submit=\"Send\"]\n- Name (text) *\n::\n"));
    QTest::keyClicks(control<QLineEdit>("name"), QStringLiteral("Ada"));
    // Only the label's case, the placeholder and the button changed: the field's name stays "name".
    draw(QStringLiteral("::form[submit=\"Go\"]\n- NAME (text, \"Who?\") *\n::\n"));
    EXPECT_EQ(form()->props().fields.at(0).label, QStringLiteral("NAME"));
    EXPECT_EQ(control<QLineEdit>("name")->text(), QStringLiteral("Ada"));
    EXPECT_EQ(form()->values().value("name"), QStringLiteral("Ada"));
    EXPECT_TRUE(form()->submitButton()->isEnabled());
    // A new label names the field anew: the typed value goes.
    draw(QStringLiteral("::form[submit=\"Go\"]\n- Full name (text) *\n::\n"));
    EXPECT_EQ(control<QLineEdit>("full_name")->text(), QString());
    // The old "name" entry is gone altogether, not left beside the new one, and as the new field
    // is required and empty the button is disabled again.
    EXPECT_EQ(form()->values(), (FormValues{{"full_name", ""}}));
    EXPECT_FALSE(form()->submitButton()->isEnabled());
}

TEST_F(FormDocument, FieldsOfOneNameMirrorEachOther)
{
    setHost([](const VornDocFormSubmission&) {});
    draw(QStringLiteral("::form\n- Name (text)\n- Name (email)\n::\n"));
    // Both edits have the same object name, because the key comes from the label whatever the
    // kind. control() would return just one of them.
    const QList<QLineEdit*> edits = renderer->findChildren<QLineEdit*>(QStringLiteral("form.field.name"));
    ASSERT_EQ(edits.size(), 2);
    QTest::keyClicks(edits[0], QStringLiteral("Ada"));
    EXPECT_EQ(edits[1]->text(), QStringLiteral("Ada"));
}

TEST_F(FormDocument, TextAreaHintHidesWhileAnythingIsTyped)
{
    setHost([](const VornDocFormSubmission&) {});
    draw(QStringLiteral("::form\n- Bio (textarea, \"A short bio\")\n::\n"));
    QWidget* hint = renderer->findChild<QWidget*>(QStringLiteral("form.hint.bio"));
    ASSERT_NE(hint, nullptr);
    // isVisible() is also false when a parent is hidden, so this depends on the window being shown
    // in SetUp().
    EXPECT_TRUE(hint->isVisible());
    QPlainTextEdit* bio = control<QPlainTextEdit>("bio");
    // One blank is enough to hide the hint, although the same blank would not fill a required
    // field.
    QTest::keyClicks(bio, QStringLiteral(" "));
    EXPECT_FALSE(hint->isVisible());
    QTest::keyClick(bio, Qt::Key_Backspace);
    EXPECT_TRUE(hint->isVisible());
}

TEST_F(FormDocument, AFormWithoutFieldsIsItsButtonAndSubmitsAnEmptyMap)
{
    std::vector<VornDocFormSubmission> received;
    setHost([&received](const VornDocFormSubmission& submission) { received.push_back(submission); });
    draw(QStringLiteral("::form[submit=\"Ping\"]\n::\n"));
    EXPECT_TRUE(form()->submitButton()->isEnabled());
    // The 32 is all the height the form has around its button. Spacing kept for an empty list of
    // fields would break the sum.
    EXPECT_EQ(form()->height(), form()->submitButton()->height() + 32);
    QTest::mouseClick(form()->submitButton(), Qt::LeftButton);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].values.isEmpty());
}

} // namespace
