// Infrastructure manifest cards: what an application is and where it runs, how it is built,
// deployed and checked, its environment, shared libraries, domains and limits. They record what
// the author declared; nothing builds, deploys or probes anything from them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/blocks/devcards/DevCardBlocks.h"
#include "vorn-parse/src/types/Box.h"
#include "vorn-parse/src/types/Span.h"

namespace vorn_parse {

struct Block;

enum class AuthProvider : std::uint8_t { Email, Oauth, ApiKey, Token };
std::string_view word(AuthProvider);  // "email", "oauth", "api-key", "token"

struct EnvVar {
    std::string name;
    std::optional<std::string> description;
    bool required = false;
    bool operator==(const EnvVar&) const = default;
};

struct EnvEntry {
    std::string name;
    std::optional<std::string> default_value;
    bool operator==(const EnvEntry&) const = default;
};

struct DomainEntry {
    std::string domain;
    std::optional<std::string> description;
    bool operator==(const DomainEntry&) const = default;
};

struct CrateEntry {
    std::string name;
    std::optional<std::string> source;    // with its branch and extra qualifiers appended
    std::optional<std::string> features;  // as written, not split
    bool operator==(const CrateEntry&) const = default;
};

// Where an app runs, boxed so that every Block stays small.
struct AppHost {
    std::optional<std::string> binary;
    std::optional<std::string> region;
    std::optional<std::string> platform;
    std::optional<std::string> auth;
    bool operator==(const AppHost&) const = default;
};

struct App {
    std::string name;
    std::optional<std::uint32_t> port;
    Box<AppHost> host;  // binary, region, platform, auth
    std::string content;  // the body as written
    std::vector<Block> children;
    Span span;
};

struct AppDeploy {
    std::optional<std::string> region;
    std::optional<std::uint32_t> scale;
    std::optional<std::string> domain;
    std::optional<std::string> memory;  // a size as written
    std::vector<StyleProperty> properties;
    Span span;
    bool operator==(const AppDeploy&) const = default;
};

struct AppEnv {
    std::vector<EnvVar> vars;
    Span span;
    bool operator==(const AppEnv&) const = default;
};

struct Auth {
    AuthProvider provider = AuthProvider::Email;
    std::optional<std::string> session;
    std::vector<std::string> roles;
    std::optional<std::string> default_role;
    Span span;
    bool operator==(const Auth&) const = default;
};

struct Build {
    std::optional<std::string> base;
    std::optional<std::string> runtime;
    std::optional<std::string> edition;
    std::vector<StyleProperty> properties;
    Span span;
    bool operator==(const Build&) const = default;
};

struct Cicd {
    std::optional<std::string> provider;
    std::vector<StyleProperty> properties;
    Span span;
    bool operator==(const Cicd&) const = default;
};

struct Concurrency {
    std::optional<std::string> concurrency_type;  // attribute "type"
    std::optional<std::uint32_t> hard_limit;
    std::optional<std::uint32_t> soft_limit;
    bool force_https = false;
    Span span;
    bool operator==(const Concurrency&) const = default;
};

struct Crates {
    std::vector<CrateEntry> entries;
    Span span;
    bool operator==(const Crates&) const = default;
};

struct Css {
    std::string content;  // the body as written
    Span span;
    bool operator==(const Css&) const = default;
};

struct Deploy {
    std::optional<std::string> env;
    std::optional<std::string> app;
    std::optional<std::uint32_t> machines;
    std::optional<std::uint32_t> memory;
    std::optional<std::string> auto_stop;
    std::optional<std::uint32_t> min_machines;
    std::optional<std::string> strategy;
    std::vector<StyleProperty> properties;
    Span span;
    bool operator==(const Deploy&) const = default;
};

struct DeployUrls {
    std::vector<StyleProperty> entries;  // environment name, address as written
    Span span;
    bool operator==(const DeployUrls&) const = default;
};

struct Domains {
    std::vector<DomainEntry> entries;
    Span span;
    bool operator==(const Domains&) const = default;
};

struct Health {
    std::optional<std::string> path;
    std::optional<std::string> method;  // as written, in any case
    std::optional<std::string> grace;
    std::optional<std::string> interval;
    std::optional<std::string> timeout;
    Span span;
    bool operator==(const Health&) const = default;
};

struct InfraEnv {
    std::optional<std::string> tier;
    std::vector<EnvEntry> entries;
    Span span;
    bool operator==(const InfraEnv&) const = default;
};

}  // namespace vorn_parse
