// Markdown rules of the app manifest cards and the developer fact cards: a bold heading
// with "- key: value" lines, a pipe table or a code fence.
#include "vorn-parse/src/render_md/FieldText.h"
#include "vorn-parse/src/render_md/MdRules.h"
#include "vorn-parse/src/render_md/MdText.h"

#include "vorn-parse/src/blocks/devcards/DevCardBlocks.h"
#include "vorn-parse/src/blocks/manifest/ManifestBlocks.h"
#include "vorn-parse/src/blocks/models/ModelBlocks.h"

namespace vorn_parse::render_md {
namespace {

// An unset value leaves no line at all, whereas a value that is set but empty still gets its "-
// key: " line.
void push_fact(Lines& lines, std::string_view key, const std::optional<std::string>& value)
{
    if (value) lines.push_back("- " + std::string(key) + ": " + *value);
}

// The numeric twin of the overload above, so callers pass either kind of field the same way.
// Presence decides, not size: a value of 0 is written.
void push_fact(Lines& lines, std::string_view key, const std::optional<std::uint32_t>& value)
{
    if (value) lines.push_back("- " + std::string(key) + ": " + std::to_string(*value));
}

// Keeps the given order and any repeated keys. The rules call this after their named fields, so
// free properties come below the fixed ones.
void push_properties(Lines& lines, const std::vector<StyleProperty>& properties)
{
    for (const StyleProperty& p : properties) lines.push_back("- " + p.key + ": " + p.value);
}

std::string constraints_text(const std::vector<FieldConstraint>& constraints)
{
    std::vector<std::string> parts;
    for (const FieldConstraint& c : constraints) parts.push_back(constraint_md(c));
    return join(parts, ", ");
}

std::string_view method_label(HttpMethod method)
{
    // Must follow the order of the HttpMethod enumerators, because the enumerator's value is the
    // index.
    static constexpr std::string_view labels[] = {"GET", "POST", "PUT", "PATCH", "DELETE"};
    return labels[static_cast<std::size_t>(method)];
}

} // namespace

std::string md_rule(const Build& b)
{
    Lines lines{"**Build**"};
    push_fact(lines, "base", b.base);
    push_fact(lines, "runtime", b.runtime);
    push_fact(lines, "edition", b.edition);
    push_properties(lines, b.properties);
    return join_lines(lines);
}

std::string md_rule(const InfraDatabase& b)
{
    Lines lines{"**Database**"};
    push_fact(lines, "name", b.name);
    // Only a true flag gets a line, so the output does not tell false apart from a flag nobody
    // set.
    if (b.shared_auth) lines.push_back("- shared_auth: true");
    // Written by hand because push_fact cannot add a unit: a volume of 10 becomes "- volume: 10
    // GB".
    if (b.volume_gb) lines.push_back("- volume: " + std::to_string(*b.volume_gb) + " GB");
    push_properties(lines, b.properties);
    return join_lines(lines);
}

std::string md_rule(const Deploy& b)
{
    // The environment is part of the heading, so a missing one becomes "unknown" instead of
    // leaving a gap.
    Lines lines{"**Deploy: " + (b.env ? *b.env : std::string("unknown")) + "**"};
    push_fact(lines, "app", b.app);
    push_fact(lines, "machines", b.machines);
    if (b.memory) lines.push_back("- memory: " + std::to_string(*b.memory) + " MB");
    push_fact(lines, "auto_stop", b.auto_stop);
    push_fact(lines, "min_machines", b.min_machines);
    push_fact(lines, "strategy", b.strategy);
    push_properties(lines, b.properties);
    return join_lines(lines);
}

std::string md_rule(const InfraEnv& b)
{
    Lines lines{"**Env (" + (b.tier ? *b.tier : std::string("env")) + ")**"};
    // Gathered in a list of their own so that all entries share one fence. An entry with a default
    // reads "PORT = 8080", one without reads "PORT".
    Lines entries;
    for (const EnvEntry& e : b.entries)
        entries.push_back(e.default_value ? e.name + " = " + *e.default_value : e.name);
    push_fenced(lines, "", entries);
    return join_lines(lines);
}

std::string md_rule(const Health& b)
{
    Lines lines{"**Health Check**"};
    push_fact(lines, "path", b.path);
    push_fact(lines, "method", b.method);
    push_fact(lines, "grace", b.grace);
    push_fact(lines, "interval", b.interval);
    push_fact(lines, "timeout", b.timeout);
    return join_lines(lines);
}

std::string md_rule(const Concurrency& b)
{
    Lines lines{"**Concurrency**"};
    push_fact(lines, "type", b.concurrency_type);
    push_fact(lines, "hard_limit", b.hard_limit);
    push_fact(lines, "soft_limit", b.soft_limit);
    if (b.force_https) lines.push_back("- force_https: true");
    return join_lines(lines);
}

std::string md_rule(const Cicd& b)
{
    // The provider's name replaces the generic heading and is not repeated as a fact below.
    Lines lines{"**" + (b.provider ? *b.provider : std::string("CI/CD")) + "**"};
    push_properties(lines, b.properties);
    return join_lines(lines);
}

std::string md_rule(const Domains& b)
{
    Lines lines{"**Domains**"};
    for (const DomainEntry& e : b.entries)
        lines.push_back(e.description ? "- " + e.domain + " — " + *e.description : "- " + e.domain);
    return join_lines(lines);
}

std::string md_rule(const Crates& b)
{
    Lines lines{"**Crates**"};
    for (const CrateEntry& e : b.entries) {
        // Notes are collected first so that the parentheses appear only when there is something to
        // put in them. An entry "alpha" with the features "x" and no source becomes "- `alpha`
        // (features: x)".
        std::vector<std::string> notes;
        if (e.source) notes.push_back("source: " + *e.source);
        if (e.features) notes.push_back("features: " + *e.features);
        lines.push_back(notes.empty() ? "- `" + e.name + "`" : "- `" + e.name + "` (" + join(notes, ", ") + ")");
    }
    return join_lines(lines);
}

std::string md_rule(const DeployUrls& b)
{
    Lines lines{"**Deploy URLs**"};
    push_properties(lines, b.entries);
    return join_lines(lines);
}

std::string md_rule(const Volumes& b)
{
    Lines lines{"**Volumes**"};
    for (const VolumeEntry& e : b.entries) lines.push_back("- " + e.name + " → " + e.mount);
    return join_lines(lines);
}

std::string md_rule(const AppEnv& b)
{
    // The empty string separates the heading from the table with a blank line. The cells of each
    // row below must keep the order of this header.
    Lines lines{"**Environment Variables**", "", "| Name | Required | Description |", "|---|---|---|"};
    for (const EnvVar& v : b.vars)
        lines.push_back(table_row({"`" + v.name + "`", v.required ? "yes" : "no", opt(v.description)}));
    return join_lines(lines);
}

std::string md_rule(const AppDeploy& b)
{
    Lines lines{"**Deploy Configuration**"};
    push_fact(lines, "region", b.region);
    push_fact(lines, "scale", b.scale);
    push_fact(lines, "domain", b.domain);
    push_fact(lines, "memory", b.memory);
    push_properties(lines, b.properties);
    return join_lines(lines);
}

std::string md_rule(const Smoke& b)
{
    // The table stands alone here, with no bold heading before it as in the other tables of these
    // rules.
    Lines lines{"| Method | Path | Expected |", "| --- | --- | --- |"};
    for (const SmokeCheck& c : b.checks)
        lines.push_back(table_row({c.method, "`" + c.path + "`", std::to_string(c.expected)}));
    return join_lines(lines);
}

std::string md_rule(const Model& b)
{
    // The owner is named unless it is "viewer": a model Post owned by "admin" starts with
    // "**Model: Post** (owner: admin)", one owned by "viewer" with "**Model: Post**" alone.
    Lines lines{"**Model: " + b.name + "**" + (b.owner == "viewer" ? std::string() : " (owner: " + b.owner + ")"), "",
                "| Field | Type | Constraints |", "|-------|------|-------------|"};
    for (const ModelField& f : b.fields) {
        std::string type = model_field_type_md(f.field_type);
        // A computed expression joins the type cell, not the constraints: an int computed as "a +
        // b" shows "int = a + b".
        if (f.computed) type += " = " + *f.computed;
        lines.push_back(table_row({f.name, type, constraints_text(f.constraints)}));
    }
    return join_lines(lines);
}

std::string md_rule(const Schema& b)
{
    Lines lines{"**Schema: " + b.name + "**", "", "| Column | Type | Constraints |", "|---|---|---|"};
    // Shares the type and constraint texts with Model, so the same field reads alike in both
    // tables.
    for (const SchemaField& f : b.fields)
        lines.push_back(table_row({f.name, model_field_type_md(f.field_type), constraints_text(f.constraints)}));
    return join_lines(lines);
}

std::string md_rule(const Route& b)
{
    Lines lines{"**" + std::string(method_label(b.method)) + " `" + b.path + "`**"};
    // Precondition: extras points to a value for every route, even one with no filter, sort or
    // handler.
    const RouteExtras& extras = *b.extras;
    push_fact(lines, "auth", b.auth);
    if (b.returns) lines.push_back("- returns: `" + *b.returns + "`");
    if (b.body) lines.push_back("- body: `" + *b.body + "`");
    if (extras.filter) lines.push_back("- filter: `" + *extras.filter + "`");
    if (extras.sort) lines.push_back("- sort: `" + *extras.sort + "`");
    if (extras.handler) {
        // The blank line sets the handler's code fence apart from the list of facts, which would
        // otherwise run straight into it.
        lines.emplace_back();
        push_fenced(lines, "rust", {*extras.handler});
    }
    // Free content comes last, after the facts and the handler, and is written unchanged.
    if (!b.content.empty()) lines.push_back(b.content);
    return join_lines(lines);
}

std::string md_rule(const Auth& b)
{
    // The provider is written in every case, while session, roles and default role appear only
    // when they are given.
    Lines lines{"**Authentication**", "- provider: " + std::string(word(b.provider))};
    push_fact(lines, "session", b.session);
    if (!b.roles.empty()) lines.push_back("- roles: " + join(b.roles, ", "));
    push_fact(lines, "default role", b.default_role);
    return join_lines(lines);
}

std::string md_rule(const Use& b)
{
    Lines lines{"**Dependencies**"};
    for (const CrateDep& dep : b.crates) {
        // The name comes first, then whatever else is set, joined by spaces: "alpha" with version
        // "2" and the features x and y becomes "- `alpha` 2 [x, y]".
        std::vector<std::string> parts{"`" + dep.name + "`"};
        if (dep.version) parts.push_back(*dep.version);
        if (!dep.features.empty()) parts.push_back("[" + join(dep.features, ", ") + "]");
        lines.push_back("- " + join(parts, " "));
    }
    return join_lines(lines);
}

std::string md_rule(const Kernel& b)
{
    // All settings go inside one fence that carries the language, in a fixed order with the free
    // properties last. Unlike in the other cards there is no heading, and the fence is written
    // even when no setting is present.
    Lines inner;
    if (b.runtime) inner.push_back("runtime: " + *b.runtime);
    if (!b.packages.empty()) inner.push_back("packages: [" + join(b.packages, ", ") + "]");
    if (b.sandbox) inner.push_back("sandbox: " + *b.sandbox);
    for (const StyleProperty& p : b.properties) inner.push_back(p.key + ": " + p.value);
    Lines lines;
    push_fenced(lines, opt(b.lang), inner);
    return join_lines(lines);
}

} // namespace vorn_parse::render_md
