/*
 * Derives the parts of the card's gallery page from shared Props values, so that what is printed
 * and what is drawn agree. An example turns one Props into a printed call and a builder for the
 * live card; a state pairs the same kind of builder with the values VornAiGeneratedStyle resolves.
 * The knobs go from toggle values to AiGeneratedKnobProps to Props, then on to a widget or to
 * code. aiGenerated gathers the lists into one entry, and asking for it builds them.
 */
#include "VornDocKit/Blocks/AiGenerated/VornAiGeneratedCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

// Shared by the examples, the states and the knob view. The markup in aiGenerated spells both
// values out again, so a change here has to be made there too.
const QString generatedModel = QStringLiteral("claude-opus-4");
const QString generatedDate = QStringLiteral("2026-02-10");

// The reviewed flag is printed always, once a model, date or body is given; the empty card is the bare call.
QString aiGeneratedCode(const VornAiGenerated::Props& props)
{
    // Absent arguments are left out, so default Props print a call with no arguments. The reviewed
    // flag goes with a model or a date: a body alone prints just its content. The tests use the
    // raw Props, not the trimmed style, so a blank but present model is still printed.
    QList<CodeArgument> arguments;
    if (props.model) arguments << CodeArgument{QStringLiteral("model"), codeString(*props.model)};
    if (props.date) arguments << CodeArgument{QStringLiteral("date"), codeString(*props.date)};
    if (props.model || props.date) arguments << CodeArgument{QStringLiteral("reviewed"), codeFlag(props.reviewed)};
    if (!props.content.isEmpty()) {
        QString content = codeString(props.content);
        // The two stock passages are recognised by value and printed by the name of their
        // accessor; other text stays a quoted literal.
        if (props.content == aiGeneratedPassage()) content = codeMember(QStringLiteral("aiGeneratedPassage"));
        if (props.content == aiGeneratedReviewedPassage()) content = codeMember(QStringLiteral("aiGeneratedReviewedPassage"));
        arguments << CodeArgument{QStringLiteral("content"), content};
    }
    return codeCall(QStringLiteral("VornAiGenerated"), arguments);
}

VornBlockViewBuilder aiGeneratedView(VornAiGenerated::Props props)
{
    // The lambda keeps its own copy of the props, so it outlives the call that made it and can run
    // repeatedly, making a new card under the given parent each time.
    return [props](QWidget* parent) -> QWidget* { return new VornAiGenerated(props, parent); };
}

VornBlockExample aiGeneratedExample(QString title, VornAiGenerated::Props props)
{
    return {std::move(title), aiGeneratedExampleWidth, aiGeneratedCode(props), aiGeneratedView(props)};
}

VornBlockState aiGeneratedState(QString name, VornAiGenerated::Props props)
{
    return {std::move(name),
            aiGeneratedStateValues(VornAiGeneratedStyle::resolve(props.model, props.date, props.reviewed, props.content)),
            aiGeneratedView(props)};
}

// The body is the stock passage whatever the toggles say, so no knob setting reaches the placard:
// with all three off, the card still has a body.
VornAiGenerated::Props aiGeneratedKnobView(const AiGeneratedKnobProps& knobs)
{
    return {knobs.hasModel ? std::optional<QString>(generatedModel) : std::nullopt,
            knobs.hasDate ? std::optional<QString>(generatedDate) : std::nullopt, knobs.isReviewed, aiGeneratedPassage()};
}

} // namespace

const QString& aiGeneratedPassage()
{
    static const QString passage = QStringLiteral("This analysis suggests growth.");
    return passage;
}

const QString& aiGeneratedReviewedPassage()
{
    static const QString passage =
        QStringLiteral("Revenue grew **18%** quarter over quarter.\n\nThe churn figure excludes trial accounts.");
    return passage;
}

const QList<VornBlockExample>& aiGeneratedExamples()
{
    // Order matters for the first example: aiGenerated takes its code as the code of the whole
    // entry. The third prints only a content argument, and the last prints the bare call.
    static const QList<VornBlockExample> examples{
        aiGeneratedExample(QStringLiteral("Not yet reviewed"), {generatedModel, generatedDate, false, aiGeneratedPassage()}),
        aiGeneratedExample(QStringLiteral("Reviewed — the accent outline"),
                           {generatedModel, generatedDate, true, aiGeneratedReviewedPassage()}),
        aiGeneratedExample(QStringLiteral("A body and no metas"), {std::nullopt, std::nullopt, false, aiGeneratedPassage()}),
        aiGeneratedExample(QStringLiteral("Nothing authored — the placard"), VornAiGenerated::Props{}),
    };
    return examples;
}

QList<VornBlockState::Value> aiGeneratedStateValues(const VornAiGeneratedStyle& style)
{
    return {{QStringLiteral("model"), textWord(style.model)},
            {QStringLiteral("date"), textWord(style.date)},
            {QStringLiteral("isReviewed"), flagWord(style.isReviewed)},
            {QStringLiteral("review"), style.reviewWord},
            {QStringLiteral("hasBody"), flagWord(style.hasBody)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& aiGeneratedStates()
{
    // The states walk the edges of resolve. Blanks of two spaces and one space trim to nothing,
    // yet the body keeps the card; a model without a body keeps it too; with neither, isEmpty
    // turns true and the placard is drawn.
    static const QList<VornBlockState> states{
        aiGeneratedState(QStringLiteral("not reviewed — the secondary outline"), {generatedModel, generatedDate, false, aiGeneratedPassage()}),
        aiGeneratedState(QStringLiteral("reviewed — the accent outline"), {generatedModel, generatedDate, true, aiGeneratedReviewedPassage()}),
        aiGeneratedState(QStringLiteral("a blank model and date are absent"),
                         {QStringLiteral("  "), QStringLiteral(" "), false, aiGeneratedPassage()}),
        aiGeneratedState(QStringLiteral("a model and no body is still a card"), {generatedModel, std::nullopt, false, QString()}),
        aiGeneratedState(QStringLiteral("nothing authored — the placard arm"), VornAiGenerated::Props{}),
    };
    return states;
}

const QList<VornBlockProp>& aiGeneratedProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("model"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("model")),
         QStringLiteral("the model that generated the passage, a muted monospaced meta; blank is absent")},
        {QStringLiteral("date"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("date")),
         QStringLiteral("when, as written, a muted monospaced meta; blank is absent")},
        {QStringLiteral("reviewed"), QStringLiteral("bool"), P::attribute(QStringLiteral("reviewed")),
         QStringLiteral("whether a person has reviewed it — false unless authored true (`parse_ai_generated`); the review word "
                        "reads \"reviewed\" or \"not reviewed\" (the web's words) and the outline follows it")},
        {QStringLiteral("content"), QStringLiteral("QString"), P::body(QStringLiteral("the generated markdown")),
         QStringLiteral("the generated passage, rendered through the kit's own `MarkdownBlockView`")},
    };
    return props;
}

const QList<VornBlockMetric>& aiGeneratedMetrics()
{
    namespace M = VornAiGeneratedMetrics;
    // The numbers are read from the constants in VornAiGeneratedMetrics, so a changed constant
    // shows here without an edit. A new constant needs its own row.
    const QString pt = QStringLiteral("pt");
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("badgePaddingHorizontal"), M::badgePaddingHorizontal, pt},
        {QStringLiteral("badgePaddingVertical"), M::badgePaddingVertical, pt},
        {QStringLiteral("badgeCornerRadius"), M::badgeCornerRadius, pt},
        {QStringLiteral("strokeWidth"), M::strokeWidth, pt},
        {QStringLiteral("reviewedStrokeAlpha"), M::reviewedStrokeAlpha, QStringLiteral("alpha")},
        {QStringLiteral("unreviewedStrokeAlpha"), M::unreviewedStrokeAlpha, QStringLiteral("alpha")},
    };
    return metrics;
}

AiGeneratedKnobProps aiGeneratedKnobProps(const VornBlockKnobValues& values)
{
    // The three names must match the toggles declared in aiGeneratedKnobs, and their order must
    // follow the fields of AiGeneratedKnobProps, because the struct is filled by position.
    return {values.isOn(QStringLiteral("model")), values.isOn(QStringLiteral("date")), values.isOn(QStringLiteral("reviewed"))};
}

QString aiGeneratedKnobCode(const VornBlockKnobValues& values)
{
    // Taking the props from aiGeneratedKnobView, as the live widget does, keeps the printed call
    // and the drawn card on the same model and date.
    const VornAiGenerated::Props props = aiGeneratedKnobView(aiGeneratedKnobProps(values));
    QList<CodeArgument> arguments;
    if (props.model) arguments << CodeArgument{QStringLiteral("model"), codeString(*props.model)};
    if (props.date) arguments << CodeArgument{QStringLiteral("date"), codeString(*props.date)};
    // Unlike aiGeneratedCode, this prints the flag even without a model or date, so flipping the
    // reviewed toggle always changes the code. With model and date off, the call holds just
    // reviewed and content.
    arguments << CodeArgument{QStringLiteral("reviewed"), codeFlag(props.reviewed)}
              << CodeArgument{QStringLiteral("content"), codeMember(QStringLiteral("aiGeneratedPassage"))};
    return codeCall(QStringLiteral("VornAiGenerated"), arguments);
}

const VornBlockKnobs& aiGeneratedKnobs()
{
    // The starting positions on, on and off repeat the defaults of AiGeneratedKnobProps; change
    // both together.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("model"), true), VornBlockKnob::toggle(QStringLiteral("date"), true),
         VornBlockKnob::toggle(QStringLiteral("reviewed"), false)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            return new VornAiGenerated(aiGeneratedKnobView(aiGeneratedKnobProps(values)), parent);
        },
        aiGeneratedKnobCode,
    };
    return knobs;
}

const VornBlockEntry& aiGenerated()
{
    // The fields are filled by position. The markup string is written by hand to match the first
    // example, whose code stands just before it.
    static const VornBlockEntry entry{
        QStringLiteral("ai-generated"),
        QStringLiteral("VornAiGenerated"),
        QStringLiteral("AiGeneratedBlockView"),
        QStringLiteral("VornAiGeneratedStyle"),
        QStringLiteral("Blocks/AiGenerated"),
        VornBlockTier::content,
        QStringLiteral("The AI attribution card — an AI mark, the model, the date and the review word over the generated markdown, "
                       "outlined by whether a person has reviewed it."),
        VornAiGeneratedStyle::glyph(),
        aiGeneratedExamples(),
        aiGeneratedStates(),
        aiGeneratedProps(),
        aiGeneratedMetrics(),
        aiGeneratedExamples().first().code,
        QStringLiteral("::ai-generated[model=claude-opus-4 date=2026-02-10 reviewed=false]\nThis analysis suggests growth.\n::"),
        aiGeneratedKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
