// Native rules of application manifests and developer fact cards: apps and their deployment,
// environment, authentication, build, CI, limits, dependency lists, CSS, domains, health checks,
// databases, kernels, models, outputs, pipelines, routes, schemas, the site, smoke checks, style
// overrides and volumes. They declare facts; the rules copy them.
#include "vorn-parse/src/blocks/devcards/DevCardBlocks.h"
#include "vorn-parse/src/blocks/manifest/ManifestBlocks.h"
#include "vorn-parse/src/blocks/models/ModelBlocks.h"
#include "vorn-parse/src/render_native/ConvertBlock.h"
#include "vorn-parse/src/render_native/ItemRecords.h"
#include "vorn-parse/src/render_native/NativeRules.h"
#include "vorn-parse/src/render_native/NativeValues.h"
#include "vorn-parse/src/render_native/generated/NativeBlockCases.h"

namespace vorn_parse::render_native {

namespace {

std::vector<NativeStyleProperty> properties_of(const std::vector<StyleProperty>& pairs)
{
    return convert_items(pairs, [](const StyleProperty& p) { return NativeStyleProperty{p.key, p.value}; });
}

} // namespace

NativeBlock native_rule(const App& b, Depth depth)
{
    return block::App{b.name,           b.host->binary, b.host->region, b.port,
                      b.host->platform, b.host->auth,   b.content,      convert_children(b.children, depth)};
}

NativeBlock native_rule(const AppDeploy& b, Depth)
{
    return block::AppDeploy{b.region, b.scale, b.domain, b.memory, properties_of(b.properties)};
}

NativeBlock native_rule(const AppEnv& b, Depth) { return block::AppEnv{convert_items(b.vars)}; }

NativeBlock native_rule(const Auth& b, Depth)
{
    return block::Auth{auth_provider_str(b.provider), b.session, b.roles, b.default_role};
}

NativeBlock native_rule(const Build& b, Depth)
{
    return block::Build{b.base, b.runtime, b.edition, properties_of(b.properties)};
}

NativeBlock native_rule(const Cicd& b, Depth) { return block::Cicd{b.provider, properties_of(b.properties)}; }

NativeBlock native_rule(const Concurrency& b, Depth)
{
    return block::Concurrency{b.concurrency_type, b.hard_limit, b.soft_limit, b.force_https};
}

NativeBlock native_rule(const Crates& b, Depth) { return block::Crates{convert_items(b.entries)}; }
NativeBlock native_rule(const Css& b, Depth) { return block::Css{b.content}; }

NativeBlock native_rule(const Deploy& b, Depth)
{
    return block::Deploy{b.env,        b.app,          b.machines, b.memory, b.auto_stop,
                         b.min_machines, b.strategy, properties_of(b.properties)};
}

NativeBlock native_rule(const DeployUrls& b, Depth) { return block::DeployUrls{properties_of(b.entries)}; }

NativeBlock native_rule(const Domains& b, Depth)
{
    return block::Domains{
        convert_items(b.entries, [](const DomainEntry& e) { return NativeDomainEntry{e.domain, e.description}; })};
}

NativeBlock native_rule(const InfraEnv& b, Depth)
{
    return block::InfraEnv{
        b.tier, convert_items(b.entries, [](const EnvEntry& e) { return NativeEnvEntry{e.name, e.default_value}; })};
}

NativeBlock native_rule(const Health& b, Depth)
{
    return block::Health{b.path, b.method, b.grace, b.interval, b.timeout};
}

NativeBlock native_rule(const InfraDatabase& b, Depth)
{
    return block::InfraDatabase{b.name, b.shared_auth, b.volume_gb, properties_of(b.properties)};
}

NativeBlock native_rule(const Kernel& b, Depth)
{
    return block::Kernel{b.lang, b.env, b.runtime, b.packages, b.sandbox, properties_of(b.properties)};
}

NativeBlock native_rule(const Model& b, Depth) { return block::Model{b.name, b.owner, convert_items(b.fields)}; }

NativeBlock native_rule(const Output& b, Depth)
{
    return block::Output{b.for_id, b.timestamp, b.exit, b.format, b.content};
}

NativeBlock native_rule(const Pipeline& b, Depth)
{
    return block::Pipeline{
        convert_items(b.steps, [](const PipelineStep& s) { return NativePipelineStep{s.label, s.description}; })};
}

NativeBlock native_rule(const Route& b, Depth)
{
    return block::Route{http_method_str(b.method), b.path,      b.auth,           b.returns,       b.body,
                        b.extras->handler,          b.content, b.extras->filter, b.extras->sort};
}

NativeBlock native_rule(const Schema& b, Depth) { return block::Schema{b.name, convert_items(b.fields)}; }

// The four keys the renderer reads are fields (the last line of a key wins, letter case counts);
// every other line is an extra "key=value".
NativeBlock native_rule(const Site& b, Depth)
{
    block::Site out;
    for (const StyleProperty& p : b.properties) {
        if (p.key == "name") out.name = p.value;
        else if (p.key == "description") out.description = p.value;
        else if (p.key == "accent") out.accent = p.value;
        else if (p.key == "font") out.font = p.value;
        else out.extras.push_back(p.key + "=" + p.value);
    }
    out.domain = b.domain;
    return out;
}

NativeBlock native_rule(const Smoke& b, Depth)
{
    return block::Smoke{b.script, convert_items(b.checks, [](const SmokeCheck& c) {
                            return NativeSmokeCheck{c.method, c.path, c.expected};
                        })};
}

NativeBlock native_rule(const Style& b, Depth) { return block::Style{properties_of(b.properties)}; }
NativeBlock native_rule(const Use& b, Depth) { return block::Use{convert_items(b.crates)}; }

NativeBlock native_rule(const Volumes& b, Depth)
{
    return block::Volumes{
        convert_items(b.entries, [](const VolumeEntry& v) { return NativeVolumeEntry{v.name, v.mount}; })};
}

} // namespace vorn_parse::render_native
