/*
 * Sorts the top-level blocks of a document into site settings, pages and the rest. Both public
 * functions build the settings with the same helper, so they agree on the result: last_site_config
 * searches from the end and stops at the first hit, while extract_site goes forward and lets a
 * later Site replace an earlier one.
 */
#include "vorn-parse/src/render_html/SiteExtract.h"

namespace vorn_parse::render_html {
namespace {

SiteConfig site_config(const Site& site)
{
    SiteConfig config;
    config.domain = site.domain;
    for (const StyleProperty& p : site.properties) {
        config.properties.emplace_back(p.key, p.value);
        // Plain assignment in body order makes a repeated key end with its last value; properties
        // still holds every occurrence.
        if (p.key == "name") config.name = p.value;
        else if (p.key == "description") config.description = p.value;
        else if (p.key == "tagline") config.tagline = p.value;
        else if (p.key == "theme") config.theme = p.value;
        else if (p.key == "accent") config.accent = p.value;
        else if (p.key == "font") config.font = p.value;
    }
    return config;
}

} // namespace

std::optional<SiteConfig> last_site_config(const std::vector<Block>& blocks)
{
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        if (const auto* site = it->get_if<Site>()) return site_config(*site);
    return std::nullopt;
}

ExtractedSite extract_site(const std::vector<Block>& blocks)
{
    ExtractedSite out;
    for (const Block& block : blocks) {
        if (const auto* site = block.get_if<Site>()) out.site = site_config(*site);
        else if (const auto* page = block.get_if<Page>())
            out.pages.push_back({page->route, page->title, page->layout, page->sidebar, page->children});
        else out.others.push_back(block);
    }
    return out;
}

} // namespace vorn_parse::render_html
