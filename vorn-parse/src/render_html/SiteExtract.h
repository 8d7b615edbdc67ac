#pragma once
// A site document's settings (its ::site block) and pages (its ::page blocks), read from the
// top-level blocks only.
#include "vorn-parse/src/types/Block.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn_parse::render_html {

struct SiteConfig {
    std::vector<std::pair<std::string, std::string>> properties; // body order
    std::optional<std::string> domain;
    // The last property with each of these exact keys.
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> tagline;
    std::optional<std::string> theme;
    std::optional<std::string> accent;
    std::optional<std::string> font;

    friend bool operator==(const SiteConfig&, const SiteConfig&) = default;
};

struct PageEntry {
    std::string route;
    std::optional<std::string> title;
    std::optional<std::string> layout; // "default", "hero", "cards" or "split"
    bool sidebar = false;
    std::vector<Block> children;
};

struct ExtractedSite {
    std::vector<PageEntry> pages;
    std::optional<SiteConfig> site; // the last ::site block's alone; nothing is merged
    std::vector<Block> others;
};

ExtractedSite extract_site(const std::vector<Block>& blocks);
// The configuration of the last top-level ::site block alone, without copying the other blocks.
std::optional<SiteConfig> last_site_config(const std::vector<Block>& blocks);

} // namespace vorn_parse::render_html
