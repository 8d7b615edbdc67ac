/*
 * Holds the catalogue's form and gate entries to what the components really do. Each entry offers
 * examples, states and knobs, and every one of those is checked twice: as data or printed code,
 * and as a widget built from its view function. The markup sample is run through the real parser
 * and compared with the same corpus the first example draws, so markup, code and picture cannot
 * drift apart. Much of the checking goes by position, so reordering a catalogue list means
 * reordering the expected rows here.
 */
#include "CatalogChecks.h"
#include "KitTestApp.h"
#include "VornDocKit/Blocks/Form/FormBlockView.h"
#include "VornDocKit/Blocks/Form/VornForm.h"
#include "VornDocKit/Blocks/Form/VornFormCatalog.h"
#include "VornDocKit/Blocks/Gate/VornGateCatalog.h"
#include "VornDocKit/Blocks/Gate/VornGate.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VorndocRender/Operations.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QSet>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace VornDocKit;
namespace Catalog = VornDocKit::VornBlockCatalog;

namespace {


// Gathers the titles into one list, so a single comparison covers count, order and wording, and a
// failure prints the whole list.
QStringList titlesOf(const QList<VornBlockExample>& examples)
{
    QStringList titles;
    for (const VornBlockExample& example : examples) titles << example.title;
    return titles;
}

QStringList namesOf(const QList<VornBlockMetric>& metrics)
{
    QStringList names;
    for (const VornBlockMetric& metric : metrics) names << metric.name + u'=' + Catalog::numberWord(metric.value) + u' ' + metric.unit;
    return names;
}

TEST(FormCatalog, Entry)
{
    const VornBlockEntry& entry = Catalog::form();
    EXPECT_EQ(entry.block, QStringLiteral("form"));
    EXPECT_EQ(entry.component, QStringLiteral("VornForm"));
    EXPECT_EQ(entry.adapter, QStringLiteral("FormBlockView"));
    EXPECT_EQ(entry.style, QStringLiteral("VornFormStyle"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/Form"));
    EXPECT_EQ(entry.tier, VornBlockTier::site);
    EXPECT_EQ(entry.glyph, QStringLiteral("clipboard"));
    EXPECT_EQ(entry.kind, VornComponentKind::block);
    // The usage markup and the code snippet below describe the same two fields. The trailing
    // asterisk on the name line corresponds to isRequired = true, and the quoted hint to the
    // placeholder.
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::form[submit=\"Send\"]\n- name (text, \"Your name\") *\n- email (email, \"Email\")\n::"));
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornForm({.fields = {VornFormField({.label = "name", .name = "name", .kind = VornFormField::Kind::text, .isRequired = true, .placeholder = "Your name"}), VornFormField({.label = "email", .name = "email", .kind = VornFormField::Kind::email, .placeholder = "Email"})}, .submitLabel = "Send"})));
    // Label and name are both the authored word, while "Your name" is only the placeholder. The
    // parser test near the end compares against this same list, so a change here must be matched
    // in the markup sample.
    EXPECT_EQ(Catalog::corpusFormFields(),
              (QList<VornFormField>{{"name", "name", VornFormField::Kind::text, true, "Your name", {}, {}},
                                    {"email", "email", VornFormField::Kind::email, false, "Email", {}, {}}}));
    EXPECT_EQ(Catalog::kindFormFields().size(), 10);
    // A set drops repeats, so ten fields that yield ten kinds prove that no kind appears twice in
    // the sample.
    QSet<VornFormField::Kind> kinds;
    for (const VornFormField& field : Catalog::kindFormFields()) kinds << field.kind;
    EXPECT_EQ(kinds.size(), 10);
    // These four kinds are expected to be absent from the sample, although its example is titled
    // "Every kind". Adding one of them means changing this check and both counts above.
    EXPECT_FALSE(kinds.contains(VornFormField::Kind::text) || kinds.contains(VornFormField::Kind::url) || kinds.contains(VornFormField::Kind::tel) || kinds.contains(VornFormField::Kind::radio));
    // runs() divides the field list into consecutive stretches. Groups open at positions 1 and 3,
    // so a run that belongs to neither opening comes before Shipping and another lies between it
    // and Payment.
    EXPECT_EQ(VornForm::runs(Catalog::groupedFormFields()).at(1).opensGroup, QStringLiteral("Shipping"));
    EXPECT_EQ(VornForm::runs(Catalog::groupedFormFields()).at(3).opensGroup, QStringLiteral("Payment"));
}

TEST(FormCatalog, ExamplesAndTheirCode)
{
    const QList<VornBlockExample>& examples = Catalog::formExamples();
    EXPECT_EQ(titlesOf(examples), (QStringList{"The corpus fixture (preview)", "Every kind (preview)",
                                                "Editable (a host owns the submission)", "Fieldsets (group: Label)"}));
    for (const VornBlockExample& example : examples) EXPECT_EQ(example.width, 460);
    // The first example reuses the entry's own snippet, so the code shown at the top of a page and
    // under its first example is the same text.
    EXPECT_EQ(examples[0].code, Catalog::form().codeUsage);
    EXPECT_EQ(examples[1].code, HOST_CODE(VornForm({.fields = VornBlockCatalog::kindFormFields(), .submitLabel = "Request invite"})));
    // The onSubmit handler is the only difference from the corpus snippet in meaning, and it is
    // what makes the form editable: the third row of the table below is the one expecting true.
    EXPECT_EQ(examples[2].code, HOST_CODE(VornForm({.fields = VornBlockCatalog::corpusFormFields(), .submitLabel = "Send", .onSubmit = [](const auto&) {}})));
    EXPECT_EQ(examples[3].code, HOST_CODE(VornForm({.fields = VornBlockCatalog::groupedFormFields(), .submitLabel = "Place order"})));
    // Titles and code are plain strings and were checked without an application. Qt requires one
    // before the first widget is constructed.
    kitTestApp();
    // Rows stand in the same order as the examples and are matched by index.
    const struct {
        const QList<VornFormField>& fields;
        const char* label;
        bool editable;
    } drawn[] = {{Catalog::corpusFormFields(), "Send", false},
                 {Catalog::kindFormFields(), "Request invite", false},
                 {Catalog::corpusFormFields(), "Send", true},
                 {Catalog::groupedFormFields(), "Place order", false}};
    for (int index = 0; index < 4; ++index) {
        // The view is created without a parent, so the unique_ptr is its only owner and destroys
        // it at the end of each pass.
        std::unique_ptr<QWidget> view(examples[index].view(nullptr));
        // The view function returns a plain QWidget, and the cast gives null for any other widget
        // type. The assertion after it ends the test before that pointer is used.
        auto* form = dynamic_cast<VornForm*>(view.get());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->props().fields, drawn[index].fields);
        EXPECT_EQ(form->props().submitLabel, QString::fromUtf8(drawn[index].label));
        EXPECT_EQ(form->isEditable(), drawn[index].editable);
    }
}

TEST(FormCatalog, StatesListTheirStyles)
{
    // Each row pairs a state's listed style values with the field and editability of its drawn
    // form. Several kinds share a control: date and file use the text one, and toggle uses the
    // checkbox. The heights agree with the metrics textMinHeight=36 and textareaMinHeight=80,
    // while hidden reserves 0.
    const struct {
        const char* name;
        const char* field;
        bool editable;
        QStringList values;  // control, minHeight, showsRequiredMark, isEditable
    } expected[] = {
        {"text (preview)", "email", false, {"text", "36", "false", "false"}},
        {"text required (editable)", "name", true, {"text", "36", "true", "true"}},
        {"textarea", "bio", false, {"textarea", "80", "false", "false"}},
        {"select", "role", false, {"options", "36", "false", "false"}},
        {"checkbox", "subscribe", false, {"checkbox", "36", "false", "false"}},
        {"number", "headcount", false, {"number", "36", "false", "false"}},
        {"date (a text well)", "starts", false, {"text", "36", "false", "false"}},
        {"password (editable: a masked field)", "passphrase", true, {"secure", "36", "false", "true"}},
        {"toggle (the checkbox control)", "notify", false, {"checkbox", "36", "false", "false"}},
        {"file (a text well)", "attachment", false, {"text", "36", "false", "false"}},
        {"hidden (draws nothing)", "source", false, {"hidden", "0", "false", "false"}},
    };
    const QList<VornBlockState>& states = Catalog::formStates();
    // The count is asserted before the loop because states and expected are both indexed up to 10.
    // A new state needs a new row and a new count.
    ASSERT_EQ(states.size(), 11);
    kitTestApp();
    for (int index = 0; index < 11; ++index) {
        const VornBlockState& state = states[index];
        EXPECT_EQ(state.name, QString::fromUtf8(expected[index].name));
        QList<VornBlockState::Value> values;
        const QStringList names{"control", "minHeight", "showsRequiredMark", "isEditable"};
        // Joins names and values by position: the first row becomes control=text, minHeight=36,
        // showsRequiredMark=false, isEditable=false. Numbers and booleans are compared as the
        // words the catalogue displays.
        for (int line = 0; line < 4; ++line) values << VornBlockState::Value{names[line], expected[index].values[line]};
        EXPECT_EQ(state.values, values) << expected[index].name;
        std::unique_ptr<QWidget> view(state.view(nullptr));
        auto* form = dynamic_cast<VornForm*>(view.get());
        ASSERT_NE(form, nullptr);
        // Each state isolates a single field, so the listed style can only refer to that one. The
        // assertion also protects the index in the next check.
        ASSERT_EQ(form->props().fields.size(), 1);
        EXPECT_EQ(form->props().fields[0].name, QString::fromUtf8(expected[index].field));
        EXPECT_EQ(form->props().submitLabel, QStringLiteral("Send"));
        // Editability is asked of the widget itself here, in addition to the isEditable word in
        // the listed values, so the text and the drawn form must agree.
        EXPECT_EQ(form->isEditable(), expected[index].editable);
    }
}

TEST(FormCatalog, PropsAndMetrics)
{
    const QList<VornBlockProp>& props = Catalog::formProps();
    ASSERT_EQ(props.size(), 3);
    // The chip tells where a prop's value comes from: the block's body lines, an attribute such as
    // submit=, or wiring, meaning code alone. The submission handler is of the last sort, which is
    // why markup by itself cannot make a form editable.
    EXPECT_EQ(props[0].provenance.chip(), QStringLiteral("body · - Label (type, \"hint\") *"));
    EXPECT_EQ(props[1].provenance.chip(), QStringLiteral("spec · submit="));
    EXPECT_EQ(props[1].note, QStringLiteral("blank draws \"Submit\""));
    EXPECT_EQ(props[2].provenance.chip(), QStringLiteral("wiring"));
    EXPECT_EQ(props[2].type, QStringLiteral("std::function<void(const QMap<QString, QString>&)>"));
    // The comparison covers order, value and unit, so changing a style constant or moving a row in
    // the metrics table fails here until the list is updated.
    EXPECT_EQ(namesOf(Catalog::formMetrics()),
              (QStringList{"padding=16 pt", "cornerRadius=10 pt", "fieldSpacing=14 pt", "labelSpacing=6 pt",
                           "requiredSpacing=4 pt", "controlRadius=6 pt", "controlPaddingHorizontal=10 pt",
                           "controlPaddingVertical=6 pt", "textMinHeight=36 pt", "textareaMinHeight=80 pt",
                           "optionSpacing=6 pt", "optionPaddingHorizontal=10 pt", "optionPaddingVertical=5 pt",
                           "optionStripPaddingVertical=2 pt", "checkboxSpacing=8 pt", "textareaInset=4 pt",
                           "controlBorderWidth=1 pt", "textareaHintPaddingHorizontal=9 pt",
                           "textareaHintPaddingVertical=8 pt", "groupTopPadding=6 pt", "submitPaddingVertical=10 pt",
                           "submitRadius=8 pt", "submitBlockedAlpha=0.4 alpha", "submitPreviewAlpha=0.6 alpha"}));
}

TEST(FormCatalog, KnobsDecodeAndPrint)
{
    // A knob set carries the controls together with two functions, code and view, that both take
    // the chosen values. The cases below feed the same values to each of them.
    const VornBlockKnobs& set = Catalog::formKnobs();
    ASSERT_EQ(set.knobs.size(), 2);
    EXPECT_EQ(set.knobs[0], VornBlockKnob::toggle("editable", false));
    EXPECT_EQ(set.knobs[1], VornBlockKnob::pick("fields", {"corpus", "every kind", "grouped"}, "corpus"));
    const QList<VornBlockExample>& examples = Catalog::formExamples();
    // Each row gives knob values, the props they decode to and the code they print. Options match
    // case-sensitively: "Grouped" is no option and falls back to corpus, as does a missing choice.
    // Switching editable on adds the onSubmit argument to the printed code and changes nothing
    // else.
    const struct {
        VornBlockKnobValues values;
        // The props hold both the field list and the name of the catalogue function that supplies
        // it. The view needs the list, while the printed code can mention the name, as in
        // VornBlockCatalog::kindFormFields().
        Catalog::FormKnobProps props;
        QString code;
    } cases[] = {
        {VornBlockKnobValues::defaults(set.knobs), {Catalog::corpusFormFields(), "corpusFormFields", "Send", false}, Catalog::form().codeUsage},
        {knobs({{"editable", true}}, {{"fields", "corpus"}}), {Catalog::corpusFormFields(), "corpusFormFields", "Send", true}, examples[2].code},
        {knobs({}, {{"fields", "every kind"}}), {Catalog::kindFormFields(), "kindFormFields", "Request invite", false}, examples[1].code},
        {knobs({{"editable", false}}, {{"fields", "grouped"}}), {Catalog::groupedFormFields(), "groupedFormFields", "Place order", false}, examples[3].code},
        {knobs({}, {{"fields", "Grouped"}}), {Catalog::corpusFormFields(), "corpusFormFields", "Send", false}, Catalog::form().codeUsage},
        {knobs({}), {Catalog::corpusFormFields(), "corpusFormFields", "Send", false}, Catalog::form().codeUsage},
        {knobs({{"editable", true}}, {{"fields", "every kind"}}), {Catalog::kindFormFields(), "kindFormFields", "Request invite", true},
         HOST_CODE(VornForm({.fields = VornBlockCatalog::kindFormFields(), .submitLabel = "Request invite", .onSubmit = [](const auto&) {}}))},
    };
    kitTestApp();
    for (const auto& c : cases) {
        // Decoding is checked first, because the code and the drawn form are judged against the
        // same row. If only one of the later checks fails, the fault lies after decoding.
        EXPECT_EQ(Catalog::formKnobProps(c.values), c.props);
        EXPECT_EQ(set.code(c.values), c.code);
        std::unique_ptr<QWidget> view(set.view(c.values, nullptr));
        auto* form = dynamic_cast<VornForm*>(view.get());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->props().fields, c.props.fields);
        EXPECT_EQ(form->isEditable(), c.props.isEditable);
    }
}

TEST(GateCatalog, EntryExamplesAndStates)
{
    const VornBlockEntry& entry = Catalog::gate();
    EXPECT_EQ(entry.block, QStringLiteral("gate"));
    EXPECT_EQ(entry.component, QStringLiteral("VornGate"));
    EXPECT_EQ(entry.adapter, QStringLiteral("GateBlockView"));
    EXPECT_EQ(entry.style, QStringLiteral("VornGateStyle"));
    EXPECT_EQ(entry.folder, QStringLiteral("Blocks/Gate"));
    EXPECT_EQ(entry.tier, VornBlockTier::site);
    EXPECT_EQ(entry.glyph, QStringLiteral("lock"));
    // Title, action, field and submit come from attributes, while the line in the body becomes the
    // subtitle in the snippet below.
    EXPECT_EQ(entry.vornUsage, QStringLiteral("::gate[title=\"Private preview\" action=\"/verify\" field=\"Access code\" "
                                              "submit=\"Enter\"]\nEnter the code from your invite email.\n::"));
    EXPECT_EQ(entry.codeUsage,
              HOST_CODE(VornGate({.title = "Private preview", .subtitle = "Enter the code from your invite email.", .action = "/verify", .fieldLabel = "Access code", .submitLabel = "Enter"})));
    const QList<VornBlockExample>& examples = Catalog::gateExamples();
    EXPECT_EQ(titlesOf(examples), (QStringList{"The corpus's gate", "No labels — the fallbacks draw", "With the server's error",
                                                "No words at all"}));
    EXPECT_EQ(examples[0].code, entry.codeUsage);
    // Arguments that were not given are left out of the printed code, so the snippet shows only
    // what an author would have to type.
    EXPECT_EQ(examples[1].code, HOST_CODE(VornGate({.title = "Members only", .action = "/verify"})));
    EXPECT_EQ(examples[2].code, HOST_CODE(VornGate({.title = "Members only", .action = "/verify", .error = "That code was not recognized."})));
    EXPECT_EQ(examples[3].code, HOST_CODE(VornGate({.title = "", .action = "/verify"})));
    for (const VornBlockExample& example : examples) EXPECT_EQ(example.width, 420);

    // Values follow the order of the names list below. Without authored labels the field reads
    // "Access code" and the button "Unlock". The authored field label happens to equal its
    // fallback, so in the first row only "Enter" shows that authored labels are used. Submit is
    // disabled in all four states.
    const struct {
        const char* name;
        QStringList values;
    } states[] = {
        {"authored labels", {"true", "true", "false", "Access code", "Enter", "false"}},
        {"fallback labels", {"true", "false", "false", "Access code", "Unlock", "false"}},
        {"blank labels are no labels", {"true", "false", "false", "Access code", "Unlock", "false"}},
        {"with an error", {"true", "false", "true", "Access code", "Unlock", "false"}},
    };
    // Asserted before the loop, which indexes both the states and the table up to 3.
    ASSERT_EQ(Catalog::gateStates().size(), 4);
    const QStringList names{"showsTitle", "showsSubtitle", "showsError", "fieldLabel", "submitLabel", "isSubmitEnabled"};
    kitTestApp();
    for (int index = 0; index < 4; ++index) {
        const VornBlockState& state = Catalog::gateStates()[index];
        EXPECT_EQ(state.name, QString::fromUtf8(states[index].name));
        QList<VornBlockState::Value> values;
        for (int line = 0; line < 6; ++line) values << VornBlockState::Value{names[line], states[index].values[line]};
        EXPECT_EQ(state.values, values);
        std::unique_ptr<QWidget> view(state.view(nullptr));
        // The action is the same in each state, so the states differ only in their words and never
        // in where the gate would submit.
        EXPECT_EQ(dynamic_cast<VornGate*>(view.get())->props().action, QStringLiteral("/verify"));
    }
    EXPECT_EQ(Catalog::gateProps().size(), 6);
    EXPECT_EQ(Catalog::gateProps()[3].provenance.chip(), QStringLiteral("spec · field="));
    EXPECT_EQ(Catalog::gateProps()[0].note, QString());
    // Units are part of the check: lengths are in pt, opacities in alpha and the dot count in
    // dots, so a value filed under the wrong unit is caught as well.
    EXPECT_EQ(namesOf(Catalog::gateMetrics()),
              (QStringList{"padding=16 pt", "spacing=12 pt", "headerSpacing=10 pt", "titleSpacing=2 pt", "lockSide=36 pt",
                           "lockCornerFallback=8 pt", "pillRadiusSentinel=999 pt", "lockTintAlpha=0.12 alpha",
                           "dotCount=6 dots", "dotSide=7 pt", "dotSpacing=6 pt", "fieldSpacing=6 pt",
                           "fieldMinHeight=36 pt", "fieldPaddingHorizontal=10 pt", "fieldCornerRadius=6 pt",
                           "submitPaddingVertical=10 pt", "submitFillAlpha=0.6 alpha"}));
}

TEST(GateCatalog, KnobsDecodeAndPrint)
{
    const VornBlockKnobs& set = Catalog::gateKnobs();
    // Compares the whole list, so the order in which the controls appear and their starting
    // positions are both fixed: subtitle and labels on, error off.
    EXPECT_EQ(set.knobs, (QList<VornBlockKnob>{VornBlockKnob::toggle("subtitle", true),
                                               VornBlockKnob::toggle("authored labels", true),
                                               VornBlockKnob::toggle("error", false)}));
    // Gives the absent value a name and a type, so the positional rows below show clearly which
    // props are missing.
    const std::optional<QString> none;
    const QString subtitle = QStringLiteral("Enter the code from your invite email.");
    const QString error = QStringLiteral("That code was not recognized.");
    // Default values and no values are different cases here. The defaults switch on the subtitle
    // and labels, while an empty set reads each toggle as off and leaves only title and action.
    // One "authored labels" toggle controls the field and submit labels together.
    const struct {
        VornBlockKnobValues values;
        VornGate::Props props;
        QString code;
    } cases[] = {
        {VornBlockKnobValues::defaults(set.knobs), {"Private preview", subtitle, "/verify", "Access code", "Enter", none},
         Catalog::gate().codeUsage},
        {knobs({}), {"Private preview", none, "/verify", none, none, none},
         HOST_CODE(VornGate({.title = "Private preview", .action = "/verify"}))},
        {knobs({{"subtitle", false}, {"authored labels", false}, {"error", true}}),
         {"Private preview", none, "/verify", none, none, error},
         HOST_CODE(VornGate({.title = "Private preview", .action = "/verify", .error = "That code was not recognized."}))},
        {knobs({{"subtitle", true}, {"authored labels", true}, {"error", true}}),
         {"Private preview", subtitle, "/verify", "Access code", "Enter", error},
         HOST_CODE(VornGate({.title = "Private preview", .subtitle = "Enter the code from your invite email.", .action = "/verify", .fieldLabel = "Access code", .submitLabel = "Enter", .error = "That code was not recognized."}))},
    };
    kitTestApp();
    for (const auto& c : cases) {
        EXPECT_EQ(Catalog::gateKnobProps(c.values), c.props);
        EXPECT_EQ(set.code(c.values), c.code);
        std::unique_ptr<QWidget> view(set.view(c.values, nullptr));
        // Comparing the complete props, beyond a single member, proves that the view passes every
        // decoded value on to the widget, absent ones included.
        EXPECT_EQ(dynamic_cast<VornGate*>(view.get())->props(), c.props);
    }
}

// The page's live editor draws the sample through the real parser: each sample reads as the corpus its
// first example draws (a line the form's grammar does not read would become a field labelled with the
// whole line).
TEST(FormGateCatalog, MarkupSamplesReadAsTheCorpusTheyStandFor)
{
    kitTestApp();
    // The parser returns a list of blocks. Exactly one is expected, which shows that the closing
    // marker was recognized and that nothing in the sample spilled over into a second block.
    const auto form = DefaultVornDocParser().parseVornDoc(Catalog::form().vornUsage);
    ASSERT_EQ(form.size(), 1u);
    // get_if() yields a pointer when the block is a form and null otherwise, so the type is
    // checked before the fields are read.
    const auto* formBlock = form[0].get_if<VorndocRender::block::Form>();
    ASSERT_NE(formBlock, nullptr);
    // FormBlockView::fields() converts the parser's records into the kit's own field type, the
    // same step a rendered document needs. The comparison therefore covers parsing and conversion
    // together.
    EXPECT_EQ(FormBlockView::fields(formBlock->fields), Catalog::corpusFormFields());
    EXPECT_EQ(formBlock->submitLabel, QStringLiteral("Send"));

    const auto gate = DefaultVornDocParser().parseVornDoc(Catalog::gate().vornUsage);
    ASSERT_EQ(gate.size(), 1u);
    const auto* gateBlock = gate[0].get_if<VorndocRender::block::Gate>();
    ASSERT_NE(gateBlock, nullptr);
    std::unique_ptr<QWidget> drawn(Catalog::gateExamples().at(0).view(nullptr));
    // Casting to a reference throws std::bad_cast on a wrong widget type instead of giving null,
    // so no separate null check follows.
    const VornGate::Props& corpus = dynamic_cast<VornGate&>(*drawn).props();
    // The parsed values are placed by position, so they must follow the order in which Props
    // declares its members: title, subtitle, action, field label, submit label, error.
    EXPECT_EQ((VornGate::Props{gateBlock->title, gateBlock->subtitle, gateBlock->action, gateBlock->fieldLabel,
                               gateBlock->submitLabel, gateBlock->error}),
              corpus);
    for (const VornBlockEntry* entry : {&Catalog::form(), &Catalog::gate()}) {
        // Diagnostics arrive as JSON text holding an array of objects. An empty array passes, and
        // any entry must carry one of the two accepted codes; the full text is printed on failure.
        const QString said = VorndocRender::vorndocDiagnostics(entry->vornUsage);
        for (const QJsonValue& diagnostic : QJsonDocument::fromJson(said.toUtf8()).array()) {
            const QString code = diagnostic[QStringLiteral("code")].toString();
            EXPECT_TRUE(code == u"V001" || code == u"V002") << said.toStdString();
        }
    }
}

TEST(GalleryEntries, BuiltOnceWhateverThreadReadsFirst)
{
    // Both vectors get their full size up front. Each thread writes only its own element, and
    // since nothing resizes them meanwhile, the writes need no lock.
    std::vector<const VornBlockEntry*> forms(8), gates(8);
    std::vector<std::thread> readers;
    // The index is captured by value because the loop variable changes while the threads run; a
    // reference could lead two readers to the same slot. Everything else is captured by reference
    // and outlives the threads.
    for (std::size_t index = 0; index < 8; ++index)
        readers.emplace_back([&, index] {
            forms[index] = &Catalog::form();
            gates[index] = &Catalog::gate();
        });
    // Joining makes the threads' writes visible to the checks below. It is also required because
    // destroying a std::thread that is still joinable terminates the program.
    for (std::thread& reader : readers) reader.join();
    for (std::size_t index = 0; index < 8; ++index) {
        // Addresses are compared, not contents: two equal copies would fail. Each reader must have
        // received the one shared entry, so callers may keep a pointer to it.
        EXPECT_EQ(forms[index], &Catalog::form());
        EXPECT_EQ(gates[index], &Catalog::gate());
    }
    EXPECT_EQ(&Catalog::formStates(), &Catalog::formStates());
    // The entry carries the full list of eleven states, the same number that formStates() returns
    // in the state test.
    EXPECT_EQ(Catalog::form().states.size(), 11);
}

} // namespace
