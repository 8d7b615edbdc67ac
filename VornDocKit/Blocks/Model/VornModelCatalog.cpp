/*
 * Supplies the model card's gallery page: sample schemas, examples, states, parameters, metrics
 * and knobs, which model() gathers into one entry. Examples and states are made from plain card
 * properties, and modelCode prints the call that matches such properties. Knob values are first
 * reduced to known choices and then to card properties, and both the live preview and the printed
 * code start from that result. The lists are function-local statics, built on first call and
 * returned by reference, so they can use one another without depending on start-up order.
 */
#include "VornDocKit/Blocks/Model/VornModelCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using ModelViewProps = VornModel::Props;

// The texts are read as UTF-8, and leaving the constraints out gives a field with an empty list.
VornModelField modelField(const char* name, const char* type, QStringList constraints = {})
{
    return {QString::fromUtf8(name), QString::fromUtf8(type), std::move(constraints)};
}

QString modelFieldsCode(const QList<VornModelField>& fields)
{
    // Each sample is passed under the name of the function that returns it, so renaming one means
    // changing its string here as well. The addresses stay valid because every sample is a static.
    // The last argument prints a single field.
    return sampleListCode(fields,
                          {{QStringLiteral("modelUserFields"), &modelUserFields()},
                           {QStringLiteral("modelOrderFields"), &modelOrderFields()},
                           {QStringLiteral("modelOneField"), &modelOneField()},
                           {QStringLiteral("modelKeyFields"), &modelKeyFields()},
                           {QStringLiteral("modelRaggedFields"), &modelRaggedFields()}},
                          [](const VornModelField& field) {
                              // The order is the one modelField fills in: name, type, constraints.
                              return codeList({codeString(field.name), codeString(field.type), codeStrings(field.constraints)});
                          });
}

QString modelCode(const ModelViewProps& props)
{
    QList<CodeArgument> arguments;
    // Empty properties are left out of the printed call: an unnamed model with fields prints only
    // the fields argument, and default properties print no arguments at all.
    if (!props.name.isEmpty()) arguments << CodeArgument{QStringLiteral("name"), codeString(props.name)};
    if (!props.fields.isEmpty()) arguments << CodeArgument{QStringLiteral("fields"), modelFieldsCode(props.fields)};
    return codeCall(QStringLiteral("VornModel"), arguments);
}

VornBlockExample modelExample(QString title, ModelViewProps props)
{
    // The printer goes along with the properties, so an example has no hand-written code to keep
    // in step with its card.
    return cardExample<VornModel>(std::move(title), modelExampleWidth, modelCode, std::move(props));
}

VornBlockState modelState(QString name, ModelViewProps props)
{
    // The values come from VornModelStyle::resolve, which VornModel::style() also calls, so a
    // state reports what the card would resolve from the same properties.
    return cardState<VornModel>(
        std::move(name), [](const ModelViewProps& p) { return modelStateValues(VornModelStyle::resolve(p.name, p.fields)); },
        std::move(props));
}

ModelViewProps modelKnobView(const ModelKnobProps& knobs)
{
    // Any schema other than "Order" gets the user fields. Both branches are references to statics,
    // so nothing is copied here.
    const QList<VornModelField>& fields = knobs.schema == QStringLiteral("Order") ? modelOrderFields() : modelUserFields();
    // The two switches act independently: "Order" with the name off and fields on gives an empty
    // name over the five order fields, while name on and fields off gives "Order" with an empty
    // list.
    return {knobs.isNamed ? knobs.schema : QString(), knobs.hasFields ? fields : QList<VornModelField>{}};
}

} // namespace

// These four fields back several examples and states and the knob preview, so an edit here shows
// in all of them.
const QList<VornModelField>& modelUserFields()
{
    static const QList<VornModelField> fields{
        modelField("id", "uuid", {QStringLiteral("primary"), QStringLiteral("auto")}),
        modelField("email", "string", {QStringLiteral("required"), QStringLiteral("unique"), QStringLiteral("max=254")}),
        modelField("role", "enum(admin, member)", {QStringLiteral("default=member")}),
        modelField("team", "ref(Team)", {QStringLiteral("optional")}),
    };
    return fields;
}

const QList<VornModelField>& modelOrderFields()
{
    static const QList<VornModelField> fields{
        modelField("id", "uuid", {QStringLiteral("primary")}),
        modelField("total", "money", {QStringLiteral("required"), QStringLiteral("min=1")}),
        modelField("quantity", "int", {QStringLiteral("default=1")}),
        modelField("placed_at", "datetime", {QStringLiteral("default=now()"), QStringLiteral("index")}),
        modelField("notes", "text", {QStringLiteral("optional")}),
    };
    return fields;
}

// The smallest list that still draws a grid, used where the count has to read singular.
const QList<VornModelField>& modelOneField()
{
    static const QList<VornModelField> fields{modelField("id", "uuid", {QStringLiteral("primary")})};
    return fields;
}

const QList<VornModelField>& modelKeyFields()
{
    static const QList<VornModelField> fields{
        modelField("slug", "string", {QStringLiteral("primary"), QStringLiteral("required"), QStringLiteral("unique")})};
    return fields;
}

const QList<VornModelField>& modelRaggedFields()
{
    // The blanks are two spaces and not empty strings, so an isEmpty() test on the raw text would
    // miss both. The first row lacks a usable name, the second a usable type and any constraints.
    static const QList<VornModelField> fields{modelField("  ", "uuid", {QStringLiteral("primary")}), modelField("label", "  ")};
    return fields;
}

const QList<VornBlockExample>& modelExamples()
{
    // The order matters beyond display: model() takes the first example's code as the entry's own,
    // so the list must not be empty and a new first item changes that code.
    static const QList<VornBlockExample> examples{
        modelExample(QStringLiteral("A model and its four fields"), {QStringLiteral("User"), modelUserFields()}),
        modelExample(QStringLiteral("money, datetime, int, text — the rest of the type words"), {QStringLiteral("Order"), modelOrderFields()}),
        modelExample(QStringLiteral("No fields — the placard, never an empty grid"), {QStringLiteral("Draft"), {}}),
        modelExample(QStringLiteral("An unnamed model is called Model"), {QString(), modelUserFields()}),
    };
    return examples;
}

QList<VornBlockState::Value> modelStateValues(const VornModelStyle& style)
{
    QStringList keys;
    // Key labels are gathered in row order, then in constraint order, without removing repeats: a
    // key word found on two fields is listed twice.
    for (const VornModelRow& row : style.rows)
        for (const VornModelConstraint& constraint : row.constraints)
            if (constraint.isKey) keys << constraint.label;
    // The dash stands in when no row resolved, since rows[0] must not be read on an empty list. A
    // row named id of type uuid reads "id: uuid".
    const QString firstRow = style.rows.isEmpty() ? QStringLiteral("—") : style.rows[0].name + QStringLiteral(": ") + style.rows[0].type;
    return {{QStringLiteral("name"), style.name},
            {QStringLiteral("fields"), QString::number(style.fieldCount)},
            {QStringLiteral("count label"), style.fieldCountLabel},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("first row"), firstRow},
            {QStringLiteral("key words"), listWord(keys)}};
}

const QList<VornBlockState>& modelStates()
{
    // The order sample backs two states, one for its field types and one for its verbatim
    // constraints, so a change to it has to suit both names.
    static const QList<VornBlockState> states{
        modelState(QStringLiteral("four fields — the definition table"), {QStringLiteral("User"), modelUserFields()}),
        modelState(QStringLiteral("five fields — money, datetime, int, text"), {QStringLiteral("Order"), modelOrderFields()}),
        modelState(QStringLiteral("one field — the count reads singular"), {QStringLiteral("Token"), modelOneField()}),
        modelState(QStringLiteral("primary · required · unique — the three tinted words"), {QStringLiteral("Page"), modelKeyFields()}),
        modelState(QStringLiteral("every other constraint is verbatim — max=254, default=now(), index"),
                   {QStringLiteral("Order"), modelOrderFields()}),
        modelState(QStringLiteral("no fields — the placard arm"), {QStringLiteral("Draft"), {}}),
        modelState(QStringLiteral("an unnamed model falls back to Model"), {QString(), modelUserFields()}),
        modelState(QStringLiteral("a nameless line is dropped, a blank type is string"), {QStringLiteral("Ragged"), modelRaggedFields()}),
    };
    return states;
}

const QList<VornBlockProp>& modelProps()
{
    using P = VornBlockProp::Provenance;
    // These entries are written by hand and not derived from VornModel::Props, so a member added
    // there needs its own entry here. The provenance tells an attribute of the block from lines in
    // its body.
    static const QList<VornBlockProp> props{
        {QStringLiteral("name"), QStringLiteral("QString"), P::attribute(QStringLiteral("name")),
         QStringLiteral("the model's name, set monospaced-bold because a model name is an identifier. `parse_model` defaults the "
                        "attribute to the EMPTY STRING, so the fallback word (\"Model\") is the card's, not the parser's")},
        {QStringLiteral("fields"), QStringLiteral("QList<VornModelField>"), P::body(QStringLiteral("- name: type [constraints]")),
         QStringLiteral("the typed fields in authored order, each one a body line, not an attribute; they arrive as "
                        "`NativeModelField` records (native schema 7, new in parser 0.22.0), which the adapter maps onto the "
                        "kit's own `VornModelField`, keeping the card free of the parser bindings")},
    };
    return props;
}

const QList<VornBlockMetric>& modelMetrics()
{
    namespace M = VornModelMetrics;
    const QString pt = QStringLiteral("pt");
    const QString alpha = QStringLiteral("alpha");
    // The numbers are the same constants that refresh() and gridLayout() use in VornModel, so a
    // changed value shows here by itself. A new constant has to be added to the list by hand, with
    // its unit.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt},
        {QStringLiteral("nameColumnWidth"), M::nameColumnWidth, pt},
        {QStringLiteral("typeColumnWidth"), M::typeColumnWidth, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("pillSpacing"), M::pillSpacing, pt},
        {QStringLiteral("pillPaddingHorizontal"), M::pillPaddingHorizontal, pt},
        {QStringLiteral("pillPaddingVertical"), M::pillPaddingVertical, pt},
        {QStringLiteral("pillCornerRadius"), M::pillCornerRadius, pt},
        {QStringLiteral("pillTintAlpha"), M::pillTintAlpha, alpha},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("chipTintAlpha"), M::chipTintAlpha, alpha},
    };
    return metrics;
}

const QStringList& modelKnobSchemas()
{
    // A name added here also needs a branch in modelKnobView, which would otherwise draw the user
    // fields under the new name.
    static const QStringList schemas{QStringLiteral("User"), QStringLiteral("Order")};
    return schemas;
}

ModelKnobProps modelKnobProps(const VornBlockKnobValues& values)
{
    const QString picked = values.pick(QStringLiteral("schema"));
    // A pick outside the list, an empty one included, becomes "User", so later steps see only the
    // listed names. The two flags follow in the order name, fields.
    return {modelKnobSchemas().contains(picked) ? picked : QStringLiteral("User"), values.isOn(QStringLiteral("name")),
            values.isOn(QStringLiteral("fields"))};
}

// Takes the same path from values to properties as the preview in modelKnobs(), so the printed
// call describes the card on show.
QString modelKnobCode(const VornBlockKnobValues& values) { return modelCode(modelKnobView(modelKnobProps(values))); }

const VornBlockKnobs& modelKnobs()
{
    // The knob names must match the strings modelKnobProps looks up. The starting values give the
    // user schema with its name and fields. The builder makes a new card on each call and hands it
    // to the given parent, which owns it.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("schema"), modelKnobSchemas(), QStringLiteral("User")),
         VornBlockKnob::toggle(QStringLiteral("name"), true), VornBlockKnob::toggle(QStringLiteral("fields"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornModel(modelKnobView(modelKnobProps(values)), parent);
        },
        modelKnobCode,
    };
    return knobs;
}

const VornBlockEntry& model()
{
    // Building the entry calls the list functions above, which build their own statics first. None
    // of them may call model() in turn, because re-entering a static's initialisation is undefined
    // behaviour. The block source further down spells out the user fields by hand, so it has to be
    // edited together with modelUserFields().
    static const VornBlockEntry entry{
        QStringLiteral("model"),
        QStringLiteral("VornModel"),
        QStringLiteral("ModelBlockView"),
        QStringLiteral("VornModelStyle"),
        QStringLiteral("Blocks/Model"),
        VornBlockTier::content,
        QStringLiteral("The definition table — a data model's name over one row per typed field, the type as a chip and the "
                       "constraints as pills; a schema, not data, so the columns are pinned and nothing in the card is actionable."),
        QStringLiteral("database"),
        modelExamples(),
        modelStates(),
        modelProps(),
        modelMetrics(),
        modelExamples().first().code,
        QStringLiteral("::model[name=User]\n- id: uuid [primary, auto]\n- email: string [required, unique, max=254]\n"
                       "- role: enum(admin, member) [default=member]\n- team: ref(Team) [optional]\n::"),
        modelKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
