/*
 * Turns the attributes and body of a manifest card into its typed struct and pairs every such
 * reader with its block kind for dispatch. manifest_grammars() hands out the table, whose lambdas
 * bring the readers' differing parameter lists to one signature and let each struct convert to
 * Block. Cards made of lists walk card_lines(body) and read one entry per line, while cards made
 * of settings pass the body to parse_property_rows. The readers have no error result: a missing
 * attribute becomes an absent field or a default, and a line that does not fit is skipped or kept
 * whole as a name.
 */
#include "vorn-parse/src/blocks/manifest/ManifestGrammars.h"

#include <array>

#include "vorn-parse/src/blocks/BodyText.h"
#include "vorn-parse/src/blocks/containers/PageChildren.h"
#include "vorn-parse/src/blocks/devcards/DevCardGrammars.h"
#include "vorn-parse/src/types/Block.h"

namespace vorn_parse {

namespace {
// Indexed by the enumerator's value, so the order has to follow AuthProvider: ApiKey is 2 and
// picks "api-key". A new enumerator without a word here would index past the end of the array.
constexpr std::array<std::string_view, 4> kProviderWords = {"email", "oauth", "api-key", "token"};
}  // namespace

std::string_view word(AuthProvider v) { return kProviderWords[static_cast<std::size_t>(v)]; }

namespace blocks {

using body_text::non_empty;
using body_text::starts_with;

namespace {

// Empty pieces are dropped, so "admin,,viewer" gives two entries and a blank text gives an empty
// list. Order and duplicates are kept.
std::vector<std::string> comma_list(std::string_view text)
{
    std::vector<std::string> out;
    // The reference is not const so that the move below really takes each string out of the
    // temporary list instead of copying it.
    for (std::string& piece : body_text::split_trimmed(text, ","))
        if (!piece.empty()) out.push_back(std::move(piece));
    return out;
}

// "(primary))" → "primary": the text after the first "(", every closing ")" removed, trimmed.
std::string_view parenthesised(std::string_view after_open)
{
    while (after_open.ends_with(")")) after_open.remove_suffix(1);
    // Only the run of ")" at the very end is gone by now; one further in stays, so "a) b)" becomes
    // "a) b". The result is a view into the caller's text.
    return text::trim(after_open);
}

// Reads one list line. From - API_KEY * "the key" it takes the name API_KEY, sets required because
// of the star, and keeps the key as the description. A line without a leading dash, or with
// nothing after the dashes, gives no variable.
std::optional<EnvVar> env_var(std::string_view line)
{
    if (!starts_with(line, "-")) return std::nullopt;
    // Skips the whole run of dashes, so "--- PORT" reads like "- PORT". A line of dashes alone
    // finds nothing, and that case needs its own branch because substr(npos) would throw.
    const std::size_t start = line.find_first_not_of('-');
    const std::string_view t = start == std::string_view::npos ? std::string_view() : text::trim(line.substr(start));
    if (t.empty()) return std::nullopt;
    EnvVar var;
    // Both start at the end of the text, so a name with no white space after it takes all of t,
    // and t.substr(next) below is a valid empty view.
    std::size_t end = t.size(), next = t.size();
    // Walks by code point rather than by byte, because a white space character may take several
    // bytes. The name ends before that character and the rest starts after all of its bytes.
    for (std::size_t pos = 0; pos < t.size();) {
        const auto c = text::decode_at(t, pos);
        if (text::is_white_space(c.code)) {
            end = pos;
            next = pos + c.length;
            break;
        }
        pos += c.length;
    }
    var.name = std::string(t.substr(0, end));
    const std::string_view rest = text::trim(t.substr(next));
    // The star counts anywhere after the name, before or after the quoted text. One attached to
    // the name, as in KEY*, is part of the name and does not set required.
    var.required = rest.find('*') != std::string_view::npos;
    std::string unstarred;
    for (char c : rest)
        if (c != '*') unstarred.push_back(c);
    // This view looks into unstarred, which therefore has to live until the description has been
    // built.
    const std::string_view words = text::trim(unstarred);
    // Only quoted text becomes a description; unquoted words are ignored. If the closing quote is
    // missing, find returns npos and substr takes everything up to the end of the line.
    if (const std::size_t quote = words.find('"'); quote != std::string_view::npos) {
        const std::string_view after = words.substr(quote + 1);
        var.description = non_empty(after.substr(0, after.find('"')));
    }
    return var;
}

// Reads "name (piece, piece)". From "serde (github: a/b, branch: main, features: derive)" come the
// name "serde", the source "a/b, branch: main" and the features "derive". Without a "(" the whole
// line is the name.
CrateEntry crate_entry(std::string_view line)
{
    const std::size_t open = line.find('(');
    if (open == std::string_view::npos) return {std::string(line), std::nullopt, std::nullopt};
    CrateEntry entry;
    entry.name = std::string(text::trim(line.substr(0, open)));
    // The order of the pieces matters, since later ones build on entry.source. A bare word without
    // a colon joins a source already read as long as no features have been seen: "(github: a/b,
    // optional)" gives the source "a/b, optional".
    for (std::string& piece : body_text::split_trimmed(parenthesised(line.substr(open + 1)), ",")) {
        const std::string_view p = piece;
        if (starts_with(p, "github:") || starts_with(p, "source:")) {
            // Cutting at the first colon serves both prefixes, although they could differ in
            // length; the fixed offsets 9 and 7 below are the lengths of "features:" and "branch:"
            // and must change with those words.
            entry.source = std::string(text::trim(p.substr(p.find(':') + 1)));
        } else if (starts_with(p, "features:")) {
            entry.features = std::string(text::trim(p.substr(9)));
        } else if (starts_with(p, "branch:")) {
            if (entry.source) *entry.source += ", branch: " + std::string(text::trim(p.substr(7)));
        } else if (entry.source && !entry.features && p.find(':') == std::string_view::npos) {
            *entry.source += ", " + piece;
        }
    }
    return entry;
}

}  // namespace

App parse_app(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context)
{
    App out;
    out.span = span;
    out.name = attr_string(attrs, "name").value_or("");
    out.port = attr_u32(attrs, "port");
    out.host->binary = attr_string(attrs, "binary");
    out.host->region = attr_string(attrs, "region");
    out.host->platform = attr_string(attrs, "platform");
    out.host->auth = attr_string(attrs, "auth");
    out.content = std::string(body);
    // The body is kept twice, as text in content and as parsed blocks in children. Child positions
    // count from content_start(span), so body and span must belong to the same block. The children
    // get context.deeper() rather than the context passed in.
    out.children = parse_page_children_at(body, block_meta::content_start(span), context.deeper());
    return out;
}

AppDeploy parse_app_deploy(const AttrMap& attrs, std::string_view body, const Span& span)
{
    // The values fill the struct by position, in the order its members are declared. Region,
    // domain and memory share one type, so swapping two of them would still compile and mix up the
    // fields. The other readers that return a braced struct depend on the same order.
    return AppDeploy{attr_string(attrs, "region"), attr_u32(attrs, "scale"), attr_string(attrs, "domain"),
                     attr_string(attrs, "memory"), parse_property_rows(body), span};
}

AppEnv parse_app_env(const AttrMap& attrs, std::string_view body, const Span& span)
{
    AppEnv out;
    out.span = span;
    // With a blank body the attribute names themselves are the variables, none of them required,
    // and their values are ignored. As soon as the body has text, only its lines count and the
    // attributes are not looked at.
    if (!attrs.empty() && text::is_blank(body)) {
        for (const auto& entry : attrs) out.vars.push_back({entry.first, std::nullopt, false});
        return out;
    }
    for (std::string_view line : card_lines(body))
        if (auto var = env_var(line)) out.vars.push_back(std::move(*var));
    return out;
}

Auth parse_auth(const AttrMap& attrs, std::string_view body, const Span& span)
{
    Auth out;
    out.span = span;
    // A missing provider reads as "email". An unknown word matches no branch below and leaves the
    // member's default, which is Email too.
    const std::string provider = body_text::to_lower_full(attr_string(attrs, "provider").value_or("email"));
    if (provider == "oauth")
        out.provider = AuthProvider::Oauth;
    else if (provider == "api-key" || provider == "api_key" || provider == "apikey")
        out.provider = AuthProvider::ApiKey;
    else if (provider == "token")
        out.provider = AuthProvider::Token;
    out.session = attr_string(attrs, "session");
    if (auto roles = attr_string(attrs, "roles")) out.roles = comma_list(*roles);
    out.default_role = attr_string(attrs, "default_role");
    // Both spellings are accepted; the one with the underscore wins when both are set.
    if (!out.default_role) out.default_role = attr_string(attrs, "default-role");
    // Body lines are read after the attributes and replace what those set. With roles="admin,user"
    // as attribute and "roles: viewer" in the body, only viewer remains. The provider is not among
    // the keys read here.
    for (std::string_view line : card_lines(body)) {
        // Only the first colon splits, so "session: a:b" keeps the value "a:b". The key is matched
        // in lower case, while the value keeps its case. A key with nothing after the colon stores
        // an empty string, not an absent value.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string key = body_text::to_lower_full(text::trim(line.substr(0, colon)));
        const std::string_view value = text::trim(line.substr(colon + 1));
        if (key == "roles")
            out.roles = comma_list(value);
        else if (key == "default_role" || key == "default-role")
            out.default_role = std::string(value);
        else if (key == "session")
            out.session = std::string(value);
    }
    return out;
}

Build parse_build(const AttrMap& attrs, std::string_view body, const Span& span)
{
    return Build{attr_string(attrs, "base"), attr_string(attrs, "runtime"), attr_string(attrs, "edition"),
                 parse_property_rows(body), span};
}

Cicd parse_cicd(const AttrMap& attrs, std::string_view body, const Span& span)
{
    return Cicd{attr_string(attrs, "provider"), parse_property_rows(body), span};
}

Concurrency parse_concurrency(const AttrMap& attrs, const Span& span)
{
    return Concurrency{attr_string(attrs, "type"), attr_u32(attrs, "hard_limit"), attr_u32(attrs, "soft_limit"),
                       attr_is_true(attrs, "force_https"), span};
}

Crates parse_crates(std::string_view body, const Span& span)
{
    Crates out;
    out.span = span;
    for (std::string_view line : card_lines(body)) out.entries.push_back(crate_entry(line));
    return out;
}

Css parse_css(std::string_view body, const Span& span) { return Css{std::string(body), span}; }

Deploy parse_deploy(const AttrMap& attrs, std::string_view body, const Span& span)
{
    // Memory is read as a number here, unlike in AppDeploy, where it stays text.
    return Deploy{attr_string(attrs, "env"),          attr_string(attrs, "app"),      attr_u32(attrs, "machines"),
                  attr_u32(attrs, "memory"),          attr_string(attrs, "auto_stop"), attr_u32(attrs, "min_machines"),
                  attr_string(attrs, "strategy"),     parse_property_rows(body),       span};
}

DeployUrls parse_deploy_urls(std::string_view body, const Span& span) { return DeployUrls{parse_property_rows(body), span}; }

Domains parse_domains(std::string_view body, const Span& span)
{
    Domains out;
    out.span = span;
    // "example.com (primary)" gives the domain "example.com" and the description "primary"; a line
    // without "(" is all domain.
    for (std::string_view line : card_lines(body)) {
        const std::size_t open = line.find('(');
        if (open == std::string_view::npos)
            out.entries.push_back({std::string(line), std::nullopt});
        else
            out.entries.push_back({std::string(text::trim(line.substr(0, open))), non_empty(parenthesised(line.substr(open + 1)))});
    }
    return out;
}

InfraEnv parse_infra_env(const AttrMap& attrs, std::string_view body, const Span& span)
{
    InfraEnv out;
    out.span = span;
    out.tier = attr_string(attrs, "tier");
    for (std::string_view line : card_lines(body)) {
        // The first "=" splits, so "OPTS=a=b" has the name "OPTS" and the default "a=b". A line
        // without one declares a name with no default.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            out.entries.push_back({std::string(line), std::nullopt});
        else
            out.entries.push_back({std::string(text::trim(line.substr(0, eq))), non_empty(text::trim(line.substr(eq + 1)))});
    }
    return out;
}

Health parse_health(const AttrMap& attrs, const Span& span)
{
    return Health{attr_string(attrs, "path"),     attr_string(attrs, "method"),  attr_string(attrs, "grace"),
                  attr_string(attrs, "interval"), attr_string(attrs, "timeout"), span};
}

std::span<const GrammarBinding> manifest_grammars()
{
    // Static, because the returned span only points at the table and must stay valid after the
    // call. A kind is reachable through this table only if it has a row here.
    static const GrammarBinding bindings[] = {
        {BlockKind::app, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context) -> Block {
             // The one row that hands its context on, since an app's body holds child blocks.
             return parse_app(attrs, body, span, context);
         }},
        {BlockKind::app_deploy, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_app_deploy(attrs, body, span);
         }},
        {BlockKind::app_env, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_app_env(attrs, body, span);
         }},
        {BlockKind::auth, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_auth(attrs, body, span);
         }},
        {BlockKind::build, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_build(attrs, body, span);
         }},
        {BlockKind::cicd, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_cicd(attrs, body, span);
         }},
        {BlockKind::concurrency, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_concurrency(attrs, span);
         }},
        {BlockKind::crates, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_crates(body, span);
         }},
        {BlockKind::css, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_css(body, span);
         }},
        {BlockKind::deploy, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_deploy(attrs, body, span);
         }},
        {BlockKind::deploy_urls, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_deploy_urls(body, span);
         }},
        {BlockKind::deploy_urls_alias, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             // The alias kind shares the reader of deploy_urls, so both give the same DeployUrls
             // struct.
             return parse_deploy_urls(body, span);
         }},
        {BlockKind::domains, [](const AttrMap&, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_domains(body, span);
         }},
        {BlockKind::env, [](const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext&) -> Block {
             return parse_infra_env(attrs, body, span);
         }},
        {BlockKind::health, [](const AttrMap& attrs, std::string_view, const Span& span, const ResolveContext&) -> Block {
             return parse_health(attrs, span);
         }},
    };
    return bindings;
}

}  // namespace blocks
}  // namespace vorn_parse
