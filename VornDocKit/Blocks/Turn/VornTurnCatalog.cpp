/*
 * Supplies the turn's gallery data, with examples, states and knobs all derived from small
 * TurnSample values. One sample feeds both the live view and its code snippet or resolved state
 * table, so these cannot describe different turns. The knobs take a longer path, from knob values
 * through TurnKnobProps to a sample, and then into the same view and code builders. turn() gathers
 * the lists into one entry. The lists are function-local statics, returned by reference.
 */
#include "VornDocKit/Blocks/Turn/VornTurnCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// Names a body instead of holding its text, so one sample can yield the text for the view and the
// member's name for the snippet: question gives turnQuestion() in the first and
// codeMember("turnQuestion") in the second.
enum class TurnContent : quint8 { none, answer, question, systemNote };

// One sample turn: the view's arguments, its body named by the catalogue member that holds it.
struct TurnSample {
    QString participant;
    std::optional<QString> time;
    QString role = QStringLiteral("human");
    std::optional<QString> model;
    TurnContent content = TurnContent::none;
};

QString contentOf(TurnContent content)
{
    switch (content) {
    case TurnContent::answer: return turnAnswer();
    case TurnContent::question: return turnQuestion();
    case TurnContent::systemNote: return turnSystemNote();
    case TurnContent::none: break;
    }
    return {};
}

// The names are plain strings the compiler cannot check, so renaming turnAnswer(), turnQuestion()
// or turnSystemNote() means changing them here as well. Keep the cases in step with contentOf().
QString contentMember(TurnContent content)
{
    switch (content) {
    case TurnContent::answer: return codeMember(QStringLiteral("turnAnswer"));
    case TurnContent::question: return codeMember(QStringLiteral("turnQuestion"));
    case TurnContent::systemNote: return codeMember(QStringLiteral("turnSystemNote"));
    case TurnContent::none: break;
    }
    return {};
}

VornTurn::Props turnPropsOf(const TurnSample& sample)
{
    return {sample.participant, sample.time, sample.role, sample.model, contentOf(sample.content)};
}

// The view's call with the participant, time, role, model and body it was given, in that order; the
// empty turn is the bare call.
QString turnCode(const TurnSample& sample)
{
    // isEmpty() does not trim, so a participant made of spaces is still written out with its
    // arguments.
    if (sample.participant.isEmpty() && sample.content == TurnContent::none) return codeCall(QStringLiteral("VornTurn"), {});
    QList<CodeArgument> arguments{{QStringLiteral("participant"), codeString(sample.participant)}};
    // Presence of the optional decides, not its text: a time of two spaces is absent on the card,
    // yet the snippet shows it as it was passed.
    if (sample.time) arguments << CodeArgument{QStringLiteral("time"), codeString(*sample.time)};
    arguments << CodeArgument{QStringLiteral("role"), codeString(sample.role)};
    if (sample.model) arguments << CodeArgument{QStringLiteral("model"), codeString(*sample.model)};
    arguments << CodeArgument{QStringLiteral("content"), contentMember(sample.content)};
    return codeCall(QStringLiteral("VornTurn"), arguments);
}

// The lambda captures the sample by value because the builder can run after the referenced sample
// has gone. Each run makes a new card, owned by the parent it is given.
VornBlockViewBuilder turnView(const TurnSample& sample)
{
    return [sample](QWidget* parent) -> QWidget* { return new VornTurn(turnPropsOf(sample), parent); };
}

VornBlockExample turnExample(QString title, const TurnSample& sample)
{
    return {std::move(title), turnExampleWidth, turnCode(sample), turnView(sample)};
}

// Goes through the same resolve() as the card, so the listed values are the ones the view works
// from.
VornBlockState turnState(QString name, const TurnSample& sample)
{
    const VornTurn::Props props = turnPropsOf(sample);
    return {std::move(name), turnStateValues(VornTurnStyle::resolve(props.participant, props.time, props.role, props.model, props.content)),
            turnView(sample)};
}

// Objects at namespace level are initialised in the order written within a file, so these strings
// must stay above the samples that copy them.
const QString vexil = QStringLiteral("vexil");
const QString answeredAt = QStringLiteral("2026-02-10T04:01Z");
const QString askedAt = QStringLiteral("2026-02-10T04:00Z");
const QString opus = QStringLiteral("opus");

const TurnSample aiTurn{vexil, answeredAt, QStringLiteral("ai"), opus, TurnContent::answer};
const TurnSample humanTurn{QStringLiteral("tamsel"), askedAt, QStringLiteral("human"), std::nullopt, TurnContent::question};
const TurnSample systemTurn{QStringLiteral("system"), std::nullopt, QStringLiteral("system"), std::nullopt, TurnContent::systemNote};

// Participant and body are fixed; only role, time and model vary. Role "system" with the time off
// and the model on gives vexil, no time, "system", opus and the answer text. A toggle that is off
// yields an absent value, not an empty string.
TurnSample turnKnobSample(const TurnKnobProps& props)
{
    return {vexil, props.hasTime ? std::optional<QString>(answeredAt) : std::nullopt, props.role,
            props.hasModel ? std::optional<QString>(opus) : std::nullopt, TurnContent::answer};
}

} // namespace

// The same sentence is written out again in the document source inside turn(); change both
// together.
QString turnAnswer() { return QStringLiteral("Yes — file before launch."); }
QString turnQuestion() { return QStringLiteral("Should we file the provisional **before** launch?"); }
QString turnSystemNote() { return QStringLiteral("The conversation was resumed from a saved session."); }

const QList<VornBlockExample>& turnExamples()
{
    // The last sample is a default TurnSample: with no participant and no content it resolves to
    // empty, so its view is the placard.
    static const QList<VornBlockExample> examples{
        turnExample(QStringLiteral("An AI turn with its time and model"), aiTurn),
        turnExample(QStringLiteral("A human turn"), humanTurn),
        turnExample(QStringLiteral("A system turn — muted, dashed"), systemTurn),
        turnExample(QStringLiteral("Nothing authored — the placard"), {}),
    };
    return examples;
}

// Reports resolved values, not authored ones. A default sample therefore lists participant
// "Participant", initial "?" and role "human", and only hasBody false and isEmpty true reveal that
// nothing was written.
QList<VornBlockState::Value> turnStateValues(const VornTurnStyle& style)
{
    return {{QStringLiteral("participant"), style.participantLabel},
            {QStringLiteral("initial"), style.initial},
            {QStringLiteral("role"), VornTurnStyle::roleRawValue(style.role)},
            {QStringLiteral("time"), textWord(style.time)},
            {QStringLiteral("model"), textWord(style.model)},
            {QStringLiteral("hasBody"), flagWord(style.hasBody)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& turnStates()
{
    // Beyond the main samples, these exercise the fallbacks in resolve(): "moderator" becomes
    // human, a time of two spaces becomes absent, and a blank participant with a body still draws
    // a card because hasBody keeps isEmpty false.
    static const QList<VornBlockState> states{
        turnState(QStringLiteral("ai — time and model"), aiTurn),
        turnState(QStringLiteral("human — no model chip"), humanTurn),
        turnState(QStringLiteral("system — muted"), systemTurn),
        turnState(QStringLiteral("an unknown role reads as human"),
                  {QStringLiteral("reviewer"), std::nullopt, QStringLiteral("moderator"), std::nullopt, TurnContent::question}),
        turnState(QStringLiteral("a blank time and model are absent"),
                  {vexil, QStringLiteral("  "), QStringLiteral("ai"), QStringLiteral(" "), TurnContent::answer}),
        turnState(QStringLiteral("a blank participant — the ? avatar"),
                  {QStringLiteral("  "), std::nullopt, QStringLiteral("human"), std::nullopt, TurnContent::question}),
        turnState(QStringLiteral("nothing authored — the placard arm"), {}),
    };
    return states;
}

const QList<VornBlockProp>& turnProps()
{
    using Provenance = VornBlockProp::Provenance;
    // The rows follow the member order of VornTurn::Props, which is also the argument order
    // turnCode() writes.
    static const QList<VornBlockProp> props{
        {QStringLiteral("participant"), QStringLiteral("QString"), Provenance::attribute(QStringLiteral("participant")),
         QStringLiteral("who spoke; the avatar is its first letter uppercased, \"?\" where blank (the web's rule), and a blank one "
                        "reads \"Participant\"")},
        {QStringLiteral("time"), QStringLiteral("std::optional<QString>"), Provenance::attribute(QStringLiteral("time")),
         QStringLiteral("when, drawn muted and tabular as written; `timestamp=` is read as `time=` by `parse_turn`; blank is absent")},
        {QStringLiteral("role"), QStringLiteral("QString"), Provenance::attribute(QStringLiteral("role")),
         QStringLiteral("\"human\", \"ai\" or \"system\" — the FFI hands it resolved by `types::turn_role` (inferred from the "
                        "participant when absent); `VornTurnStyle::roleFrom` reads it, an unknown word as human")},
        {QStringLiteral("model"), QStringLiteral("std::optional<QString>"), Provenance::attribute(QStringLiteral("model")),
         QStringLiteral("the model that produced the turn, drawn as a monospaced chip; blank is absent")},
        {QStringLiteral("content"), QStringLiteral("QString"), Provenance::body(QStringLiteral("the turn's markdown")),
         QStringLiteral("the turn's body, rendered through the kit's own `MarkdownBlockView`")},
    };
    return props;
}

const QList<VornBlockMetric>& turnMetrics()
{
    namespace M = VornTurnMetrics;
    const QString pt = QStringLiteral("pt");
    const QString alpha = QStringLiteral("alpha");
    // Values are read from the constants the card paints with, so a changed metric shows here by
    // itself; a new constant needs a row of its own.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("avatarSize"), M::avatarSize, pt},
        {QStringLiteral("avatarTintAlpha"), M::avatarTintAlpha, alpha},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("chipTintAlpha"), M::chipTintAlpha, alpha},
        {QStringLiteral("systemDash"), M::systemDash, pt},
    };
    return metrics;
}

// These keys must equal the names given to the knobs in turnKnobs(); as plain strings, a mismatch
// would still compile.
TurnKnobProps turnKnobProps(const VornBlockKnobValues& values)
{
    return {values.pick(QStringLiteral("role")), values.isOn(QStringLiteral("time")), values.isOn(QStringLiteral("model"))};
}

// Uses the same conversion as the view builder in turnKnobs(), so snippet and live card agree for
// a given set of knob values.
QString turnKnobCode(const VornBlockKnobValues& values) { return turnCode(turnKnobSample(turnKnobProps(values))); }

const VornBlockKnobs& turnKnobs()
{
    // The words come from roleRawValue(), so each one offered is a word that roleFrom() maps back
    // to the same role.
    static const QStringList roles = [] {
        QStringList words;
        for (auto role : {VornTurnStyle::Role::human, VornTurnStyle::Role::ai, VornTurnStyle::Role::system})
            words << VornTurnStyle::roleRawValue(role);
        return words;
    }();
    // The defaults, "ai" with time and model on, reproduce aiTurn, so the knobs start on the same
    // turn as the first example.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("role"), roles, QStringLiteral("ai")), VornBlockKnob::toggle(QStringLiteral("time"), true),
         VornBlockKnob::toggle(QStringLiteral("model"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return turnView(turnKnobSample(turnKnobProps(values)))(parent); },
        turnKnobCode,
    };
    return knobs;
}

const VornBlockEntry& turn()
{
    // The first call runs the list builders inside this static's initialisation, so none of them
    // may call turn(): re-entering it would be undefined behaviour. The document source repeats
    // aiTurn's participant, time, role and model by hand and has to be edited along with it.
    static const VornBlockEntry entry{
        QStringLiteral("turn"),
        QStringLiteral("VornTurn"),
        QStringLiteral("TurnBlockView"),
        QStringLiteral("VornTurnStyle"),
        QStringLiteral("Blocks/Turn"),
        VornBlockTier::content,
        QStringLiteral("The conversation turn — an avatar letter, the participant, the time and the model chip over the turn's "
                       "markdown; a human, an AI and a system turn each have their own look."),
        QStringLiteral("message-circle"),
        turnExamples(),
        turnStates(),
        turnProps(),
        turnMetrics(),
        turnCode(aiTurn),
        QStringLiteral("::turn[participant=vexil time=2026-02-10T04:01Z role=ai model=opus]\nYes — file before launch.\n::"),
        turnKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
