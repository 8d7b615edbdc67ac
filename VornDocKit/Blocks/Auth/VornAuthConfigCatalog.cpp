/*
 * Assembles the auth card's gallery page: examples, named states, parameters, metrics and live
 * knobs, gathered into one entry. The lists are function-local statics, built on first call and
 * handed out by reference afterwards. Examples and states start from the card's own props, from
 * which the code text and the listed values are derived. The knobs take the same route: picked
 * values become props, and those props feed both the live widget and its printed call.
 */
#include "VornDocKit/Blocks/Auth/VornAuthConfigCatalog.h"

#include "VornDocKit/Catalog/CardCatalog.h"
#include "VornDocKit/Catalog/CardCatalogWords.h"
#include "VornDocKit/Catalog/CatalogWords.h"

namespace VornDocKit::VornBlockCatalog {

namespace {

using AuthViewProps = VornAuthConfig::Props;

// Prints the call that would build these props, in the order of their fields. The provider is
// always written, while the optionals are tested for presence, not content, so a session holding
// an empty string still prints. Roles are left out when the list is empty. Props with only the
// provider `token` therefore give a single argument.
QString authCode(const AuthViewProps& props)
{
    QList<CodeArgument> arguments{{QStringLiteral("provider"), codeString(props.provider)}};
    if (props.session) arguments << CodeArgument{QStringLiteral("session"), codeString(*props.session)};
    if (!props.roles.isEmpty()) arguments << CodeArgument{QStringLiteral("roles"), codeStrings(props.roles)};
    if (props.defaultRole) arguments << CodeArgument{QStringLiteral("defaultRole"), codeString(*props.defaultRole)};
    return codeCall(QStringLiteral("VornAuthConfig"), arguments);
}

VornBlockExample authExample(QString title, AuthViewProps props)
{
    return cardExample<VornAuthConfig>(std::move(title), authExampleWidth, authCode, std::move(props));
}

VornBlockState authState(QString name, AuthViewProps props)
{
    // The values come from the same resolve call, with the same four arguments, as the card's own
    // style(), so a state lists what the card decided and not a second reading of the props. The
    // lambda captures nothing and works only from the props it is given.
    return cardState<VornAuthConfig>(
        std::move(name),
        [](const AuthViewProps& p) { return authStateValues(VornAuthConfigStyle::resolve(p.provider, p.session, p.roles, p.defaultRole)); },
        std::move(props));
}

const QString oauth = QStringLiteral("oauth");

} // namespace

// Shared by the first example, the first state and the roles knob, so an edit here changes all
// three.
const QStringList& authRoles()
{
    static const QStringList roles{QStringLiteral("admin"), QStringLiteral("member"), QStringLiteral("guest")};
    return roles;
}

// Serves both as the picker's choices and as the check in authKnobProps, so a word added here is
// offered and accepted together.
const QStringList& authKnobProviders()
{
    static const QStringList providers{QStringLiteral("email"), QStringLiteral("oauth"), QStringLiteral("api-key"), QStringLiteral("token")};
    return providers;
}

const QString& authKnobSession()
{
    static const QString session = QStringLiteral("jwt");
    return session;
}

// Also one of authRoles(), so with both knobs on the default is a listed role. With the roles knob
// off it reaches the card with no list beside it.
const QString& authKnobDefaultRole()
{
    static const QString role = QStringLiteral("member");
    return role;
}

const QList<VornBlockExample>& authExamples()
{
    // The first example also supplies the entry's code sample, so reordering the list changes that
    // sample. Fields left off the end of a props initialiser take their defaults: `token` alone
    // means no session, no roles and no default role.
    static const QList<VornBlockExample> examples{
        authExample(QStringLiteral("OAuth, a session and three roles — member is the default"),
                    {QStringLiteral("oauth"), sampleText("jwt"), authRoles(), sampleText("member")}),
        authExample(QStringLiteral("An API key and a session, no roles"), {QStringLiteral("api-key"), sampleText("stateless")}),
        authExample(QStringLiteral("A default role the list does not carry is still drawn"),
                    {QStringLiteral("email"), sampleText("cookie"), {QStringLiteral("admin"), QStringLiteral("editor")}, sampleText("viewer")}),
        authExample(QStringLiteral("No session, no roles — the provider chip alone"), {QStringLiteral("token")}),
    };
    return examples;
}

// Flattens a resolved style into name and value pairs. The provider appears three times, as the
// resolved word, its label and the raw text, so a state can show what normalising did to the
// input.
QList<VornBlockState::Value> authStateValues(const VornAuthConfigStyle& style)
{
    QStringList names;
    bool unlistedDefault = false;
    for (const VornAuthRole& role : style.roles) {
        names << role.name;
        // Set once any role is the default without being in the authored list. The loop does not
        // stop there, because it is also collecting every name in drawn order.
        unlistedDefault = unlistedDefault || (role.isDefault && !role.isListed);
    }
    return {{QStringLiteral("provider"), style.provider},
            {QStringLiteral("label"), style.providerLabel},
            {QStringLiteral("raw"), style.providerRaw},
            {QStringLiteral("session"), textWord(style.session)},
            {QStringLiteral("roles"), listWord(names)},
            {QStringLiteral("default"), textWord(style.defaultRole)},
            {QStringLiteral("unlisted default"), flagWord(unlistedDefault)},
            {QStringLiteral("isEmpty"), flagWord(style.isEmpty)}};
}

const QList<VornBlockState>& authStates()
{
    // Several of these feed in deliberately untidy input, such as a padded `  OAUTH ` or roles
    // with a blank and a repeat. The strings must keep their odd spacing and case, or the state no
    // longer exercises the rule its title names.
    static const QList<VornBlockState> states{
        authState(QStringLiteral("oauth — session, roles, the default marked"),
                  {QStringLiteral("oauth"), sampleText("jwt"), authRoles(), sampleText("member")}),
        authState(QStringLiteral("api-key reads API key"), {QStringLiteral("api-key"), sampleText("stateless")}),
        authState(QStringLiteral("api_key — the parser's other spelling, the author's word kept"), {QStringLiteral("api_key"), sampleText("stateless")}),
        authState(QStringLiteral("OAUTH, loud and padded — trimmed and lowercased"), {QStringLiteral("  OAUTH "), sampleText("jwt")}),
        authState(QStringLiteral("an unknown word is email — the parser's fallback"), {QStringLiteral("saml"), sampleText("cookie")}),
        authState(QStringLiteral("roles trimmed, blanks and repeats dropped"),
                  {QStringLiteral("email"), std::nullopt, {QStringLiteral(" admin "), QString(), QStringLiteral("member"), QStringLiteral("admin")}}),
        authState(QStringLiteral("a default role the list does not carry is still drawn"),
                  {QStringLiteral("email"), sampleText("cookie"), {QStringLiteral("admin"), QStringLiteral("editor")}, sampleText("viewer")}),
        authState(QStringLiteral("no session, no roles — the quiet arm"), {QStringLiteral("token")}),
    };
    return states;
}

const QList<VornBlockProp>& authProps()
{
    using P = VornBlockProp::Provenance;
    // Rows follow the field order of the card's props. Each gives the field's name, its C++ type,
    // where a document supplies it, and a note; a field added to the props needs its row here by
    // hand.
    static const QList<VornBlockProp> props{
        {QStringLiteral("provider"), QStringLiteral("QString"), P::attribute(QStringLiteral("provider")),
         QStringLiteral("`email` · `oauth` · `api-key` · `token`, drawn as a chip with a readable label (\"API key\"). `parse_auth` "
                        "lowercases the word and reads anything else as `email`; the table repeats that fallback so a host's own "
                        "word lands where a document would")},
        {QStringLiteral("session"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("session")),
         QStringLiteral("the session strategy (`jwt`), set monospaced. Authored as a `session:` body line; since 0.23.0 `session=` "
                        "also parses as an attribute and a body line wins. No session, no row")},
        {QStringLiteral("roles"), QStringLiteral("QStringList"), P::body(QStringLiteral("roles: admin, member")),
         QStringLiteral("the role list, one comma-separated body line, drawn as pills in authored order. Trimmed, blanks and repeats dropped")},
        {QStringLiteral("defaultRole"), QStringLiteral("std::optional<QString>"), P::attribute(QStringLiteral("default_role")),
         QStringLiteral("the role a new member lands in — its pill is tinted and checked. Authored as a `default_role:` body line "
                        "(0.23.0 also parses `default_role=`). A default role the list does not carry is STILL drawn, as its own "
                        "marked pill after the listed ones")},
    };
    return props;
}

const QList<VornBlockMetric>& authMetrics()
{
    namespace M = VornAuthConfigMetrics;
    const QString pt = QStringLiteral("pt");
    const QString alpha = QStringLiteral("alpha");
    // Values are read from the metric constants and not retyped, so a changed constant shows up
    // here by itself. The names are plain strings, though, and a renamed constant needs its row
    // edited too. Opacities carry the alpha unit and lengths carry points.
    static const QList<VornBlockMetric> metrics{
        {QStringLiteral("padding"), M::padding, pt},
        {QStringLiteral("spacing"), M::spacing, pt},
        {QStringLiteral("headSpacing"), M::headSpacing, pt},
        {QStringLiteral("glyphSize"), M::glyphSize, pt},
        {QStringLiteral("keyWidth"), M::keyWidth, pt},
        {QStringLiteral("columnSpacing"), M::columnSpacing, pt},
        {QStringLiteral("chipPaddingHorizontal"), M::chipPaddingHorizontal, pt},
        {QStringLiteral("chipPaddingVertical"), M::chipPaddingVertical, pt},
        {QStringLiteral("chipCornerRadius"), M::chipCornerRadius, pt},
        {QStringLiteral("chipTintAlpha"), M::chipTintAlpha, alpha},
        {QStringLiteral("pillSpacing"), M::pillSpacing, pt},
        {QStringLiteral("pillPaddingHorizontal"), M::pillPaddingHorizontal, pt},
        {QStringLiteral("pillPaddingVertical"), M::pillPaddingVertical, pt},
        {QStringLiteral("pillCornerRadius"), M::pillCornerRadius, pt},
        {QStringLiteral("pillFillAlpha"), M::pillFillAlpha, alpha},
        {QStringLiteral("defaultTintAlpha"), M::defaultTintAlpha, alpha},
        {QStringLiteral("markerSize"), M::markerSize, pt},
        {QStringLiteral("markerSpacing"), M::markerSpacing, pt},
    };
    return metrics;
}

AuthKnobProps authKnobProps(const VornBlockKnobValues& values)
{
    const QString picked = values.pick(QStringLiteral("provider"));
    // A provider outside the offered list becomes `oauth`, so a picked `saml` shows the oauth card
    // instead of testing the card's own fallback. A toggle that is off yields an absent value, or
    // an empty list for roles, never an empty string. The initialisers are positional and must
    // follow the order of the props' fields.
    return {authKnobProviders().contains(picked) ? picked : oauth,
            values.isOn(QStringLiteral("session")) ? std::optional<QString>(authKnobSession()) : std::nullopt,
            values.isOn(QStringLiteral("roles")) ? authRoles() : QStringList{},
            values.isOn(QStringLiteral("defaultRole")) ? std::optional<QString>(authKnobDefaultRole()) : std::nullopt};
}

// Goes through the same conversion as the knobs' widget builder, so the printed call and the live
// card agree for any setting.
QString authKnobCode(const VornBlockKnobValues& values) { return authCode(authKnobProps(values)); }

const VornBlockKnobs& authKnobs()
{
    // These names are the keys authKnobProps reads back, so a knob renamed here must be renamed
    // there. The picker starts on `oauth`, the same word used as the fallback, and the toggles
    // start on, which gives the same props as the first example.
    static const VornBlockKnobs knobs{
        {VornBlockKnob::pick(QStringLiteral("provider"), authKnobProviders(), oauth), VornBlockKnob::toggle(QStringLiteral("session"), true),
         VornBlockKnob::toggle(QStringLiteral("roles"), true), VornBlockKnob::toggle(QStringLiteral("defaultRole"), true)},
        [](const VornBlockKnobValues& values, QWidget* parent) -> QWidget* { return new VornAuthConfig(authKnobProps(values), parent); },
        authKnobCode,
    };
    return knobs;
}

const VornBlockEntry& auth()
{
    // Filled by position, so the order of these values matters. Building it calls the list
    // functions, which create their own statics on the way; none of them may call auth() in turn,
    // as that would re-enter this initialisation. Taking the first example's code requires the
    // example list not to be empty.
    static const VornBlockEntry entry{
        QStringLiteral("auth"),
        QStringLiteral("VornAuthConfig"),
        QStringLiteral("AuthBlockView"),
        QStringLiteral("VornAuthConfigStyle"),
        QStringLiteral("Blocks/Auth"),
        VornBlockTier::chrome,
        QStringLiteral("The auth config card — the provider as a chip, the session strategy, and the roles as pills with the "
                       "default one marked; it describes the door and opens nothing."),
        QStringLiteral("lock"),
        authExamples(),
        authStates(),
        authProps(),
        authMetrics(),
        authExamples().first().code,
        QStringLiteral("::auth[provider=oauth]\nsession: jwt\nroles: admin, member, guest\ndefault_role: member\n::"),
        authKnobs(),
        VornComponentKind::block,
    };
    return entry;
}

} // namespace VornDocKit::VornBlockCatalog
