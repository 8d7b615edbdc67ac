#include "VornDocKit/Blocks/Testimonial/VornTestimonialCatalog.h"

#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

namespace TestimonialM = VornTestimonialMetrics;

const QString testimonialRole = QStringLiteral("Engineer");

QString testimonialCode(const VornTestimonial::Props& props)
{
    QList<CodeArgument> arguments{{QStringLiteral("text"), codeString(props.text)}};
    if (props.author) arguments << CodeArgument{QStringLiteral("author"), codeString(*props.author)};
    if (props.role) arguments << CodeArgument{QStringLiteral("role"), codeString(*props.role)};
    if (props.company) arguments << CodeArgument{QStringLiteral("company"), codeString(*props.company)};
    return codeCall(QStringLiteral("VornTestimonial"), arguments);
}

VornBlockViewBuilder testimonialView(VornTestimonial::Props props)
{
    return [props](QWidget* parent) -> QWidget* { return new VornTestimonial(props, parent); };
}

VornBlockState testimonialState(QString name, std::optional<QString> author, std::optional<QString> role, std::optional<QString> company)
{
    return {std::move(name), testimonialStateValues(VornTestimonialStyle::resolve(author, role, company)),
            testimonialView({testimonialQuote(), author, role, company})};
}

} // namespace

const QString& testimonialQuote()
{
    static const QString quote = QStringLiteral("The same doc renders themed everywhere.");
    return quote;
}

const QString& testimonialAuthor()
{
    static const QString author = QStringLiteral("Ada");
    return author;
}

const QString& testimonialCompany()
{
    static const QString company = QStringLiteral("Halvory");
    return company;
}

const QList<VornBlockExample>& testimonialExamples()
{
    static const QList<VornBlockExample> examples = [] {
        const auto example = [](QString title, VornTestimonial::Props props) {
            return VornBlockExample{std::move(title), testimonialExampleWidth, testimonialCode(props), testimonialView(props)};
        };
        return QList<VornBlockExample>{
            example(QStringLiteral("The corpus fixture"), {testimonialQuote(), testimonialAuthor(), testimonialRole, testimonialCompany()}),
            example(QStringLiteral("Author only"),
                    {QStringLiteral("VornDoc draws natively on my phone, and it reads like the page I wrote."), QStringLiteral("Mirae"),
                     std::nullopt, std::nullopt}),
            example(QStringLiteral("No attribution"), {QStringLiteral("No author, just vibes."), std::nullopt, std::nullopt, std::nullopt}),
        };
    }();
    return examples;
}

QList<VornBlockState::Value> testimonialStateValues(const VornTestimonialStyle& style)
{
    return {{QStringLiteral("attribution"), style.attribution.isEmpty() ? textWord(std::nullopt) : style.attribution},
            {QStringLiteral("showsAttribution"), flagWord(style.showsAttribution)}};
}

const QList<VornBlockState>& testimonialStates()
{
    static const QList<VornBlockState> states{
        testimonialState(QStringLiteral("author, role and company"), testimonialAuthor(), testimonialRole, testimonialCompany()),
        testimonialState(QStringLiteral("author and role"), testimonialAuthor(), testimonialRole, std::nullopt),
        testimonialState(QStringLiteral("author and company"), testimonialAuthor(), std::nullopt, testimonialCompany()),
        testimonialState(QStringLiteral("author only"), testimonialAuthor(), std::nullopt, std::nullopt),
        testimonialState(QStringLiteral("role and company, no name"), std::nullopt, testimonialRole, testimonialCompany()),
        testimonialState(QStringLiteral("quote alone"), std::nullopt, std::nullopt, std::nullopt),
    };
    return states;
}

const QList<VornBlockProp>& testimonialProps()
{
    using P = VornBlockProp::Provenance;
    static const QList<VornBlockProp> props{
        {QStringLiteral("text"), QStringLiteral("String"), P::body(QStringLiteral("the block body")),
         QStringLiteral("the quote, drawn italic; inline markdown, hard-wrapped lines reflow (`VornDocSoftWrap`)")},
        {QStringLiteral("author"), QStringLiteral("String?"), P::attribute(QStringLiteral("author")), QStringLiteral("leads the line after an em dash")},
        {QStringLiteral("role"), QStringLiteral("String?"), P::attribute(QStringLiteral("role")), QStringLiteral("joins the company with \"at\"")},
        {QStringLiteral("company"), QStringLiteral("String?"), P::attribute(QStringLiteral("company")),
         QStringLiteral("stands alone when no role was authored")},
    };
    return props;
}

const QList<VornBlockMetric>& testimonialMetrics()
{
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), TestimonialM::padding, QStringLiteral("pt")},
        {QStringLiteral("spacing"), TestimonialM::spacing, QStringLiteral("pt")},
        {QStringLiteral("quoteAlpha"), TestimonialM::quoteAlpha, QStringLiteral("alpha")},
    };
    return metrics;
}

TestimonialKnobProps testimonialKnobProps(const VornBlockKnobValues& values)
{
    TestimonialKnobProps props;
    props.text = testimonialQuote();
    if (values.isOn(QStringLiteral("author"))) props.author = testimonialAuthor();
    if (values.isOn(QStringLiteral("role"))) props.role = testimonialRole;
    if (values.isOn(QStringLiteral("company"))) props.company = testimonialCompany();
    return props;
}

QString testimonialKnobCode(const VornBlockKnobValues& values) { return testimonialCode(testimonialKnobProps(values)); }

const VornBlockKnobs& testimonialKnobs()
{
    static const VornBlockKnobs knobs{
        {VornBlockKnob::toggle(QStringLiteral("author"), true), VornBlockKnob::toggle(QStringLiteral("role"), true),
         VornBlockKnob::toggle(QStringLiteral("company"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornTestimonial(testimonialKnobProps(values), parent); },
        testimonialKnobCode,
    };
    return knobs;
}

const VornBlockEntry& testimonial()
{
    static const VornBlockEntry entry{
        QStringLiteral("testimonial"),
        QStringLiteral("VornTestimonial"),
        QStringLiteral("TestimonialBlockView"),
        QStringLiteral("VornTestimonialStyle"),
        QStringLiteral("Blocks/Testimonial"),
        VornBlockTier::site,
        QStringLiteral("The testimonial — a quote card: the opening quote mark in the accent, the quote in italic, and one attribution "
                       "line composed from the author, the role and the company."),
        QStringLiteral("message-square"),
        testimonialExamples(),
        testimonialStates(),
        testimonialProps(),
        testimonialMetrics(),
        testimonialCode({testimonialQuote(), testimonialAuthor(), testimonialRole, testimonialCompany()}),
        QStringLiteral("::testimonial[author=\"Ada\" role=\"Engineer\" company=\"Halvory\"]\nThe same doc renders themed everywhere.\n::"),
        testimonialKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
