/*
 * Supplies the component gallery with what it shows for the schema card: sample field lists, and
 * the examples, states, metrics and knobs built on them. Examples, states and the knob preview
 * start from the same kind of props as the real card, and the printed code is derived from such
 * props by schemaCode rather than written out. The lists sit in function-local statics, so they
 * are built on first call and one may use another without depending on initialisation order across
 * files. schema() gathers them into the single entry.
 */
#include "VornDocKit/Blocks/Schema/VornSchemaCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using SchemaViewProps = VornSchema::Props;

// Prints the constructor call for some props, leaving out what is empty: the Draft sample gives a
// name argument alone, the unnamed sample a fields argument alone. Fields are printed through the
// named sample lists given here; when sampleMemberCode returns nothing for a list, the call is
// printed without a fields argument. A new sample list therefore has to be added to this table
// too.
QString schemaCode(const SchemaViewProps& props)
{
    QList<CodeArgument> arguments;
    if (!props.name.isEmpty()) arguments << CodeArgument{QStringLiteral("name"), codeString(props.name)};
    if (props.fields.isEmpty()) return codeCall(QStringLiteral("VornSchema"), arguments);
    if (std::optional<QString> fields = sampleMemberCode(props.fields, {{QStringLiteral("schemaOrderFields"), &schemaOrderFields()},
                                                                        {QStringLiteral("schemaUserFields"), &schemaUserFields()},
                                                                        {QStringLiteral("schemaOneField"), &schemaOneField()},
                                                                        {QStringLiteral("schemaRaggedFields"), &schemaRaggedFields()}}))
        arguments << CodeArgument{QStringLiteral("fields"), *fields};
    return codeCall(QStringLiteral("VornSchema"), arguments);
}

// Passes schemaCode along with the props, so the code shown for an example comes from the
// example's own data.
VornBlockExample schemaExample(QString title, SchemaViewProps props)
{
    return cardExample<VornSchema>(std::move(title), schemaExampleWidth, schemaCode, std::move(props));
}

// The values are read from a style resolved from the state's props, the same resolve call the card
// makes in style(), so they follow the card's rules.
VornBlockState schemaState(QString name, SchemaViewProps props)
{
    return cardState<VornSchema>(
        std::move(name), [](const SchemaViewProps& p) { return schemaStateValues(VornSchemaStyle::resolve(p.name, p.fields)); },
        std::move(props));
}

// A switched-off knob leaves its member empty, which is how the preview reaches the unnamed card
// and the placard. The picked schema still chooses the fields when the name is off: User with name
// off and fields on gives an unnamed card over the four user fields.
SchemaViewProps schemaKnobView(const SchemaKnobProps& knobs)
{
    SchemaViewProps props;
    if (knobs.isNamed) props.name = knobs.schema;
    if (knobs.hasFields) props.fields = knobs.schema == QStringLiteral("User") ? schemaUserFields() : schemaOrderFields();
    return props;
}

VornModelField field(const char* name, const char* type, QStringList words = {})
{
    return {QString::fromUtf8(name), QString::fromUtf8(type), std::move(words)};
}

} // namespace

// Constraints and types are spelled the model way, as in "min=1" and "enum(open, paid)", since
// these lists go straight to the card. The markup in schema() spells the same fields as "min:1"
// and "enum:open,paid".
const QList<VornModelField>& schemaOrderFields()
{
    static const QList<VornModelField> fields{field("id", "uuid", {"primary", "auto"}), field("total", "money", {"required", "min=1"}),
                                              field("status", "enum(open, paid)", {"default=open"}), field("owner", "ref(User)")};
    return fields;
}

const QList<VornModelField>& schemaUserFields()
{
    static const QList<VornModelField> fields{field("id", "uuid", {"primary"}), field("email", "email", {"required", "unique", "max=255"}),
                                              field("created_at", "datetime", {"default=now()", "index"}),
                                              field("nickname", "string", {"optional"})};
    return fields;
}

const QList<VornModelField>& schemaOneField()
{
    static const QList<VornModelField> fields{field("id", "uuid", {"primary"})};
    return fields;
}

// One field has a blank name, the other a blank type. Both blanks are two spaces rather than an
// empty string, so a check for emptiness without trimming would miss them.
const QList<VornModelField>& schemaRaggedFields()
{
    static const QList<VornModelField> fields{field("  ", "uuid", {"primary"}), field("note", "  ")};
    return fields;
}

// Serves both as the choices of the schema knob and as the check on a picked word. schemaKnobView
// tells User apart and gives any other name the order fields, so a third schema needs a case there
// as well.
const QStringList& schemaKnobSchemas()
{
    static const QStringList schemas{QStringLiteral("Order"), QStringLiteral("User")};
    return schemas;
}

const QList<VornBlockExample>& schemaExamples()
{
    static const QList<VornBlockExample> examples{
        schemaExample(QStringLiteral("A schema and its four fields"), {QStringLiteral("Order"), schemaOrderFields()}),
        schemaExample(QStringLiteral("email, datetime, max, default=now(), index"), {QStringLiteral("User"), schemaUserFields()}),
        schemaExample(QString::fromUtf8("No fields — the placard, never an empty grid"), {QStringLiteral("Draft"), {}}),
        schemaExample(QStringLiteral("An unnamed schema is called Schema"), {QString(), schemaOrderFields()}),
    };
    return examples;
}

// Summarises a resolved style as label and value pairs, with a dash where there is nothing to
// show. Key words are gathered row by row in row order and repeats are kept, so two rows with the
// same key label list it twice.
QList<VornBlockState::Value> schemaStateValues(const VornSchemaStyle& style)
{
    const QString none = QString::fromUtf8("—");
    QStringList keys;
    for (const VornModelRow& row : style.rows)
        for (const VornModelConstraint& constraint : row.constraints)
            if (constraint.isKey) keys << constraint.label;
    // The emptiness test before the first row is needed, since front() must not be called on an
    // empty list.
    return {{QStringLiteral("name"), style.name},
            {QStringLiteral("fields"), QString::number(style.fieldCount)},
            {QStringLiteral("count label"), style.fieldCountLabel},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)},
            {QStringLiteral("first row"), style.rows.isEmpty() ? none : style.rows.front().name + QStringLiteral(": ") + style.rows.front().type},
            {QStringLiteral("key words"), keys.isEmpty() ? none : keys.join(QStringLiteral(", "))}};
}

// The samples cover the count of one as well as four, both ways of being incomplete (no name, no
// fields) and the ragged lines, so a change to the style's rules shows up in the values listed
// here.
const QList<VornBlockState>& schemaStates()
{
    static const QList<VornBlockState> states{
        schemaState(QString::fromUtf8("four fields — the definition table"), {QStringLiteral("Order"), schemaOrderFields()}),
        schemaState(QString::fromUtf8("one field — the count reads singular"), {QStringLiteral("Token"), schemaOneField()}),
        schemaState(QString::fromUtf8("primary · required · unique — the three tinted words, the rest verbatim"),
                    {QStringLiteral("User"), schemaUserFields()}),
        schemaState(QString::fromUtf8("no fields — the placard arm"), {QStringLiteral("Draft"), {}}),
        schemaState(QStringLiteral("an unnamed schema falls back to Schema"), {QString(), schemaOrderFields()}),
        schemaState(QStringLiteral("a nameless line is dropped, a blank type is string"), {QStringLiteral("Ragged"), schemaRaggedFields()}),
    };
    return states;
}

const QList<VornBlockProp>& schemaProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("name"), QStringLiteral("QString"), P::attribute(QStringLiteral("name")),
         QStringLiteral("the schema's name, set monospaced-bold beside the quiet \"schema\" tag. `parse_schema` defaults the attribute "
                        "to the EMPTY STRING, so the fallback word (\"Schema\") is the card's")},
        {QStringLiteral("fields"), QStringLiteral("QList<VornModelField>"), P::body(QString::fromUtf8("- name (type) constraint…")),
         QStringLiteral("the typed fields, in authored order — body lines in the schema dialect (`enum:a,b`, `ref:Model`, `max:255`, "
                        "`default:now()`; a bare `- name` is a string field). They cross as the MODEL's record, `NativeModelField` "
                        "(D-S9-2), spelled the model way, and the adapter maps each onto the view layer's own VornModelField")},
    };
    return props;
}

// The numbers are read from the constants the card itself draws with, so a changed metric shows
// here without an edit; a newly added one has to be listed by hand.
const QList<VornBlockMetric>& schemaMetrics()
{
    namespace M = VornSchemaMetrics;
    const QString pt = QStringLiteral("pt"), alpha = QStringLiteral("alpha");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("rowSpacing"), M::rowSpacing, pt},
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt},
        {QStringLiteral("nameColumnWidth"), M::nameColumnWidth, pt},
        {QStringLiteral("typeColumnWidth"), M::typeColumnWidth, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("tagPaddingHorizontal"), M::tagPaddingHorizontal, pt},
        {QStringLiteral("tagPaddingVertical"), M::tagPaddingVertical, pt},
        {QStringLiteral("tagCornerRadius"), M::tagCornerRadius, pt},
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

// A picked word outside schemaKnobSchemas falls back to Order, so "Token" would give the order
// schema. The result therefore names one of the two known schemas, which schemaKnobView relies on.
SchemaKnobProps schemaKnobProps(const VornBlockKnobValues& values)
{
    const QString picked = values.pick(QStringLiteral("schema"));
    return {schemaKnobSchemas().contains(picked) ? picked : QStringLiteral("Order"), values.isOn(QStringLiteral("name")),
            values.isOn(QStringLiteral("fields"))};
}

// Takes the same two steps as the preview widget, so the printed code and the drawn card describe
// the same props.
QString schemaKnobCode(const VornBlockKnobValues& values) { return schemaCode(schemaKnobView(schemaKnobProps(values))); }

const VornBlockKnobs& schemaKnobs()
{
    // The defaults, Order with both toggles on, yield the same props as the first example, so the
    // knobs open on the code that the entry shows.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("schema"), schemaKnobSchemas(), QStringLiteral("Order")),
         VornBlockKnob::toggle(QStringLiteral("name"), true), VornBlockKnob::toggle(QStringLiteral("fields"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // Qt deletes the card together with its parent; with a null parent the caller has to
            // delete it.
            return new VornSchema(schemaKnobView(schemaKnobProps(values)), parent);
        },
        schemaKnobCode,
    };
    return knobs;
}

// Building the entry calls the list functions above, which fill their own statics on the way. The
// entry's code is taken from the first example, so schemaExamples must stay non-empty and keep its
// most typical sample in front. The markup sample is written by hand for that same Order schema,
// so a change to schemaOrderFields has to be repeated there in the block's own dialect.
const VornBlockEntry& schema()
{
    static const VornBlockEntry entry{
        QStringLiteral("schema"),
        QStringLiteral("VornSchema"),
        QStringLiteral("SchemaBlockView"),
        QStringLiteral("VornSchemaStyle"),
        QStringLiteral("Blocks/Schema"),
        VornBlockTier::content,
        QString::fromUtf8("The schema card — a data schema's name, tagged \"schema\", over one row per typed field; the model's definition "
                          "table drawn through the kit's one grid, from the terser `- name (type) constraint…` dialect."),
        QStringLiteral("layers"),
        schemaExamples(),
        schemaStates(),
        schemaProps(),
        schemaMetrics(),
        schemaExamples().first().code,
        QStringLiteral("::schema[name=Order]\n- id (uuid) primary auto\n- total (money) required min:1\n- status (enum:open,paid) "
                       "default:open\n- owner (ref:User)\n::"),
        schemaKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
