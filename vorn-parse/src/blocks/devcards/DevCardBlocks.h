// Infrastructure and developer fact cards: facts about a database, an execution environment,
// smoke checks, volumes, logs, terminals, pipelines, captured output, API routes, the site,
// presentation overrides and the libraries an application uses. They record; they run nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vorn-parse/src/blocks/forms/FormBlocks.h"
#include "vorn-parse/src/types/Box.h"
#include "vorn-parse/src/types/Span.h"

namespace vorn_parse {

// One key/value row of a card.
struct StyleProperty {
    std::string key;
    std::string value;
    bool operator==(const StyleProperty&) const = default;
};

struct SmokeCheck {
    std::string method;  // as written
    std::string path;
    std::uint16_t expected = 0;
    bool operator==(const SmokeCheck&) const = default;
};

struct VolumeEntry {
    std::string name;
    std::string mount;
    bool operator==(const VolumeEntry&) const = default;
};

struct PipelineStep {
    std::string label;
    std::optional<std::string> description;
    bool operator==(const PipelineStep&) const = default;
};

struct CrateDep {
    std::string name;
    std::optional<std::string> version;
    std::vector<std::string> features;
    bool operator==(const CrateDep&) const = default;
};

struct InfraDatabase {
    std::optional<std::string> name;
    bool shared_auth = false;
    std::optional<std::uint32_t> volume_gb;
    std::vector<StyleProperty> properties;
    Span span;
    bool operator==(const InfraDatabase&) const = default;
};

struct Kernel {
    std::optional<std::string> lang;
    std::optional<std::string> env;
    std::optional<std::string> runtime;
    std::vector<std::string> packages;
    std::optional<std::string> sandbox;
    std::vector<StyleProperty> properties;
    Span span;
    bool operator==(const Kernel&) const = default;
};

struct LogStream {
    std::optional<std::string> source;
    std::optional<std::uint32_t> tail;
    Span span;
    bool operator==(const LogStream&) const = default;
};

struct Output {
    std::optional<std::string> for_id;  // attribute "for"
    std::optional<std::string> timestamp;
    std::optional<std::int32_t> exit;
    std::optional<std::string> format;
    std::string content;  // the body byte for byte
    Span span;
    bool operator==(const Output&) const = default;
};

struct Pipeline {
    std::vector<PipelineStep> steps;
    Span span;
    bool operator==(const Pipeline&) const = default;
};

// The handler and list options of a route, boxed so that every Block stays small.
struct RouteExtras {
    std::optional<std::string> handler;  // the code of the last closed fence of the body
    std::optional<std::string> filter;
    std::optional<std::string> sort;
    bool operator==(const RouteExtras&) const = default;
};

struct Route {
    HttpMethod method = HttpMethod::Get;
    std::string path;
    std::optional<std::string> auth;
    std::optional<std::string> returns;
    std::optional<std::string> body;
    std::string content;      // the other body lines
    Box<RouteExtras> extras;  // handler, filter, sort
    Span span;
    bool operator==(const Route&) const = default;
};

struct Site {
    std::optional<std::string> domain;
    std::vector<StyleProperty> properties;
    Span span;
    bool operator==(const Site&) const = default;
};

struct Smoke {
    std::optional<std::string> script;
    std::vector<SmokeCheck> checks;
    Span span;
    bool operator==(const Smoke&) const = default;
};

struct Style {
    std::vector<StyleProperty> properties;
    Span span;
    bool operator==(const Style&) const = default;
};

struct Terminal {
    std::optional<std::string> shell;
    std::optional<std::string> cwd;
    Span span;
    bool operator==(const Terminal&) const = default;
};

struct Use {
    std::vector<CrateDep> crates;
    Span span;
    bool operator==(const Use&) const = default;
};

struct Volumes {
    std::vector<VolumeEntry> entries;
    Span span;
    bool operator==(const Volumes&) const = default;
};

}  // namespace vorn_parse
