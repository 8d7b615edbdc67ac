/*
 * Describes the sign-up card to the gallery, drawing its code samples and live cards from one set
 * of sample values. The functions that return a reference hold their value in a function-local
 * static, so the reference stays good while the program runs. subscribe() gathers the other lists
 * into the entry, and its first call builds those not built yet. Example code and example card
 * come from the same arguments, and the knobs send both through the same props, so the text
 * matches the card beside it. The cards made here get a null callback, at which submit() stops.
 */
#include "VornDocKit/Blocks/Subscribe/VornSubscribeCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace SubscribeM = VornSubscribeMetrics;

// The samples by their member names, others written out.
QString subscribeCode(const std::optional<QString>& action, const std::optional<QString>& placeholder, const QString& content)
{
    // Only what was authored is written: an absent action or placeholder leaves its argument out,
    // and so does empty content, which has no absent form of its own.
    QList<CodeArgument> arguments;
    const auto named = [](const QString& value, const QString& sample, const char* member) {
        // An action equal to subscribeAction() is written as that member's name, while one such as
        // "#" goes through codeString() as a literal.
        return value == sample ? codeMember(QString::fromLatin1(member)) : codeString(value);
    };
    if (action) arguments << CodeArgument{QStringLiteral("action"), named(*action, subscribeAction(), "subscribeAction")};
    if (placeholder) arguments << CodeArgument{QStringLiteral("placeholder"), named(*placeholder, subscribePlaceholder(), "subscribePlaceholder")};
    if (!content.isEmpty()) arguments << CodeArgument{QStringLiteral("content"), named(content, subscribePitch(), "subscribePitch")};
    return codeCall(QStringLiteral("VornSubscribe"), arguments);
}

VornBlockViewBuilder subscribeView(std::optional<QString> action, std::optional<QString> placeholder, QString content)
{
    // Captured by copy, because the builder is kept in static lists and runs long after these
    // parameters are gone. Each call makes a new card under the parent it is given.
    return [action, placeholder, content](QWidget* parent) -> QWidget* {
        return new VornSubscribe({action, placeholder, content, nullptr}, parent);
    };
}

VornBlockState subscribeState(QString name, std::optional<QString> action, std::optional<QString> placeholder, QString content)
{
    // Elements of a braced list are evaluated left to right, so resolve() reads the three values
    // before the moves after it empty them. Building the view ahead of the state's values would
    // resolve moved-from strings.
    return {std::move(name), subscribeStateValues(VornSubscribeStyle::resolve(action, placeholder, content)),
            subscribeView(std::move(action), std::move(placeholder), std::move(content))};
}

} // namespace

const QString& subscribeAction()
{
    static const QString action = QStringLiteral("https://vorn.example/newsletter/subscribe");
    return action;
}

const QString& subscribePlaceholder()
{
    static const QString placeholder = QStringLiteral("reader@vorn.example");
    return placeholder;
}

const QString& subscribePitch()
{
    // The entry's source sample in subscribe() spells this sentence out again, so the two have to
    // be changed together.
    static const QString pitch = QStringLiteral("Get notified when we launch.");
    return pitch;
}

const QList<VornBlockExample>& subscribeExamples()
{
    static const QList<VornBlockExample> examples = [] {
        const auto example = [](QString title, std::optional<QString> action, std::optional<QString> placeholder, QString content) {
            // Only the title is moved. The other three are needed twice, for the code and for the
            // view, and are passed on as copies or references.
            return VornBlockExample{std::move(title), subscribeExampleWidth, subscribeCode(action, placeholder, content),
                                    subscribeView(action, placeholder, content)};
        };
        return QList<VornBlockExample>{
            example(QStringLiteral("A destination, a placeholder and a pitch"), subscribeAction(), subscribePlaceholder(), subscribePitch()),
            example(QStringLiteral("No placeholder — the web's default"), subscribeAction(), std::nullopt, subscribePitch()),
            example(QStringLiteral("No action — the field still draws"), std::nullopt, std::nullopt, subscribePitch()),
            example(QStringLiteral("Nothing authored — the placard"), std::nullopt, std::nullopt, QString()),
        };
    }();
    return examples;
}

QList<VornBlockState::Value> subscribeStateValues(const VornSubscribeStyle& style)
{
    // Read from the resolved style and not from the raw props, so an action of "#" is listed as
    // absent, with "no action" as its caption.
    return {{QStringLiteral("action"), textWord(style.action)},
            {QStringLiteral("caption"), style.actionCaption},
            {QStringLiteral("placeholder"), style.placeholder},
            {QStringLiteral("usesDefaultPlaceholder"), flagWord(style.usesDefaultPlaceholder)},
            {QStringLiteral("pitch"), textWord(style.pitch)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& subscribeStates()
{
    // These cover the branches of resolve(). Two spaces trim to nothing and bring in the default
    // placeholder; "#" leaves no destination but does not make the card empty; only the last
    // state, with nothing authored, sets isEmpty.
    static const QList<VornBlockState> states{
        subscribeState(QStringLiteral("a destination, a placeholder and a pitch"), subscribeAction(), subscribePlaceholder(), subscribePitch()),
        subscribeState(QStringLiteral("a blank placeholder reads ") + VornSubscribeStyle::defaultPlaceholder, subscribeAction(),
                       QStringLiteral("  "), subscribePitch()),
        subscribeState(QStringLiteral("no action — the caption says so"), std::nullopt, std::nullopt, subscribePitch()),
        subscribeState(QStringLiteral("a # action is the parser's refusal — no destination"), VornSubscribeStyle::refusedAction, std::nullopt,
                       subscribePitch()),
        subscribeState(QStringLiteral("an action and no pitch"), subscribeAction(), std::nullopt, QString()),
        subscribeState(QStringLiteral("nothing authored — the placard arm"), std::nullopt, std::nullopt, QString()),
    };
    return states;
}

const QList<VornBlockProp>& subscribeProps()
{
    using P = VornBlockProp::Provenance;
    // The default placeholder is joined in from its constant and follows a change there. The other
    // rules, such as trimming and the refused "#", are repeated here in words and need editing by
    // hand when VornSubscribeStyle changes.
    static const QList<VornBlockProp> props{
        {QStringLiteral("action"), QStringLiteral("String?"), P::attribute(QStringLiteral("action")),
         QStringLiteral("where the web form posts — recorded in the caption, never requested; trimmed, and a blank one or the parser's "
                        "`#` (a refused script scheme) reads \"no action\" while the field still draws")},
        {QStringLiteral("placeholder"), QStringLiteral("String?"), P::attribute(QStringLiteral("placeholder")),
         QStringLiteral("what the empty field shows; a blank one reads the web renderer's default, `") + VornSubscribeStyle::defaultPlaceholder +
             u'`'},
        {QStringLiteral("content"), QStringLiteral("String"), P::body(QStringLiteral("the pitch")),
         QStringLiteral("the body — one short run of inline markdown over the field; blank draws no paragraph")},
        {QStringLiteral("onSubmit"), QStringLiteral("((String) -> Void)?"), P::wiring(),
         QStringLiteral("what a submitted address does — the host's seam, handed the trimmed address; the adapter's closure posts nothing, "
                        "and a blank field never submits")},
    };
    return props;
}

const QList<VornBlockMetric>& subscribeMetrics()
{
    const QString pt = QStringLiteral("pt");
    // Taken from the constants the card itself uses, so the numbers listed follow the drawing.
    // layOut() rounds padding, spacing and fieldSpacing to whole units, which leaves 16, 10 and 8
    // as they are.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), SubscribeM::padding, pt},
        {QStringLiteral("spacing"), SubscribeM::spacing, pt},
        {QStringLiteral("fieldSpacing"), SubscribeM::fieldSpacing, pt},
        {QStringLiteral("buttonPaddingHorizontal"), SubscribeM::buttonPaddingHorizontal, pt},
        {QStringLiteral("buttonPaddingVertical"), SubscribeM::buttonPaddingVertical, pt},
        {QStringLiteral("buttonCornerRadius"), SubscribeM::buttonCornerRadius, pt},
        {QStringLiteral("disabledAlpha"), SubscribeM::disabledAlpha, QStringLiteral("alpha")},
    };
    return metrics;
}

SubscribeKnobProps subscribeKnobProps(const VornBlockKnobValues& values)
{
    // The keys must be spelled as the toggles in subscribeKnobs() are. The order must be that of
    // SubscribeKnobProps' members: all three are bool, so a swap would still compile.
    return {values.isOn(QStringLiteral("action")), values.isOn(QStringLiteral("placeholder")), values.isOn(QStringLiteral("pitch"))};
}

namespace {

VornSubscribe::Props subscribeKnobView(const SubscribeKnobProps& props)
{
    // A knob turned off gives what an author who left the part out would give. With all three off,
    // resolve() finds the card empty and the placard is drawn.
    return {props.hasAction ? std::optional<QString>(subscribeAction()) : std::nullopt,
            props.hasPlaceholder ? std::optional<QString>(subscribePlaceholder()) : std::nullopt, props.hasPitch ? subscribePitch() : QString(),
            nullptr};
}

} // namespace

QString subscribeKnobCode(const VornBlockKnobValues& values)
{
    // Goes through the same two steps as the live card's builder below, so code and card agree for
    // any setting of the knobs.
    const VornSubscribe::Props props = subscribeKnobView(subscribeKnobProps(values));
    return subscribeCode(props.action, props.placeholder, props.content);
}

const VornBlockKnobs& subscribeKnobs()
{
    // All three start on, which matches the full sample call that subscribe() puts in the entry.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("action"), true), VornBlockKnob::toggle(QStringLiteral("placeholder"), true),
         VornBlockKnob::toggle(QStringLiteral("pitch"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* {
            // A new card each time, so its field starts empty.
            return new VornSubscribe(subscribeKnobView(subscribeKnobProps(values)), parent);
        },
        subscribeKnobCode,
    };
    return knobs;
}

const VornBlockEntry& subscribe()
{
    // The values are matched to the entry's members by position, and neighbouring strings could
    // trade places without an error. The functions called here must not call subscribe() in turn:
    // entering a static's initialiser again while it runs is undefined behaviour.
    static const VornBlockEntry entry{
        QStringLiteral("subscribe"),
        QStringLiteral("VornSubscribe"),
        QStringLiteral("SubscribeBlockView"),
        QStringLiteral("VornSubscribeStyle"),
        QStringLiteral("Blocks/Subscribe"),
        VornBlockTier::site,
        QStringLiteral("The subscribe card — the pitch over an email field and a Subscribe button, the destination in a muted caption; it "
                       "records where the web form would post and hands a submitted address to the host, posting nothing itself."),
        VornSubscribeStyle::glyph,
        subscribeExamples(),
        subscribeStates(),
        subscribeProps(),
        subscribeMetrics(),
        subscribeCode(subscribeAction(), subscribePlaceholder(), subscribePitch()),
        QStringLiteral("::subscribe[action=") + subscribeAction() + QStringLiteral(" placeholder=\"") + subscribePlaceholder() +
            QStringLiteral("\"]\nGet notified when we launch.\n::"),
        subscribeKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
