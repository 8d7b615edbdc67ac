// The grammars of the manifest family: app manifests and their deploy, build and runtime cards.
#pragma once

#include <span>
#include <string_view>

#include "vorn-parse/src/blocks/GrammarSupport.h"
#include "vorn-parse/src/blocks/manifest/ManifestBlocks.h"

namespace vorn_parse::blocks {

// The dispatch bindings of this family's kinds.
std::span<const GrammarBinding> manifest_grammars();

// Takes a context because the body is parsed into child blocks as well as stored. The default
// suits a direct call; code that already works inside a context has to pass it on, or the children
// are read with an empty one.
App parse_app(const AttrMap& attrs, std::string_view body, const Span& span, const ResolveContext& context = {});
AppDeploy parse_app_deploy(const AttrMap& attrs, std::string_view body, const Span& span);
AppEnv parse_app_env(const AttrMap& attrs, std::string_view body, const Span& span);
Auth parse_auth(const AttrMap& attrs, std::string_view body, const Span& span);
Build parse_build(const AttrMap& attrs, std::string_view body, const Span& span);
Cicd parse_cicd(const AttrMap& attrs, std::string_view body, const Span& span);
// Takes no body, and neither does parse_health: all their values come from attributes.
Concurrency parse_concurrency(const AttrMap& attrs, const Span& span);
// Reads the body alone, like the readers for css, deploy URLs and domains, so attributes on these
// blocks are not kept.
Crates parse_crates(std::string_view body, const Span& span);
Css parse_css(std::string_view body, const Span& span);
Deploy parse_deploy(const AttrMap& attrs, std::string_view body, const Span& span);
DeployUrls parse_deploy_urls(std::string_view body, const Span& span);
Domains parse_domains(std::string_view body, const Span& span);
InfraEnv parse_infra_env(const AttrMap& attrs, std::string_view body, const Span& span);
Health parse_health(const AttrMap& attrs, const Span& span);

}  // namespace vorn_parse::blocks
