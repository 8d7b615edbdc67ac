/*
 * Turns TOML text into a map from block kind to its attribute names, then derives two sets of kind
 * names from that map. Asking for either process-wide set first loads the table through
 * BLOCKS_SPEC, so callers need no set-up order. The loader and the derivations work only on their
 * arguments, which lets them run on other registry text too.
 */
#include "vorn-parse/src/registry/BlockRegistry.h"

#include <toml++/toml.h>

namespace vorn_parse::lint {
namespace {

constexpr std::string_view kEmbeddedRegistry =
#include "vorn-parse/BlocksToml.inc"
    ;

} // namespace

std::map<std::string, BlockSpecRow, std::less<>> load_blocks_spec(std::string_view toml_text)
{
    toml::table doc;
    try {
        doc = toml::parse(toml_text, std::string_view("spec/blocks.toml"));
    } catch (const toml::parse_error& e) {
        throw RegistryLoadError(
            std::string("spec/blocks.toml is embedded at compile time and must parse as valid TOML — "
                        "covered by spec_compliance tests: ")
            + std::string(e.description()));
    }
    // as_table gives null both when the key is absent and when its value is not a table, so either
    // case ends in the same error.
    const toml::table* blocks = doc["blocks"].as_table();
    if (!blocks)
        throw RegistryLoadError("spec/blocks.toml is embedded at compile time and must parse as valid TOML — "
                                "covered by spec_compliance tests: missing field `blocks`");
    std::map<std::string, BlockSpecRow, std::less<>> spec;
    for (const auto& [name, row] : *blocks) {
        BlockSpecRow parsed;
        // Reading is lenient below the `blocks` table: a row that is not a table, or has no
        // `attributes` array, still registers its kind with an empty list, and array items that
        // are not strings are skipped. With attributes = ["label", 3] only "label" is kept.
        if (const toml::table* fields = row.as_table()) {
            if (const toml::array* attrs = (*fields)["attributes"].as_array()) {
                for (const auto& item : *attrs)
                    if (const auto* text = item.as_string()) parsed.attributes.push_back(text->get());
            }
        }
        spec.emplace(std::string(name.str()), std::move(parsed));
    }
    return spec;
}

BlockNameSet known_block_names(const std::map<std::string, BlockSpecRow, std::less<>>& spec)
{
    BlockNameSet names;
    for (const auto& [name, row] : spec) names.insert(name);
    return names;
}

BlockNameSet label_typed_block_names(const std::map<std::string, BlockSpecRow, std::less<>>& spec)
{
    BlockNameSet names;
    // A kind whose row lists type and label is added; one that lists only type is not.
    for (const auto& [name, row] : spec)
        for (const auto& attr : row.attributes)
            if (attr == "label") {
                names.insert(name);
                break;
            }
    return names;
}

const std::map<std::string, BlockSpecRow, std::less<>>& BLOCKS_SPEC()
{
    // Never destroyed, nor the name sets below: a parse still running on a pool's thread as the
    // process exits reads them after the exit handlers would have freed them.
    static const auto& spec = *new auto(load_blocks_spec(kEmbeddedRegistry));
    return spec;
}

const BlockNameSet& KNOWN_BLOCK_NAMES()
{
    static const BlockNameSet& names = *new BlockNameSet(known_block_names(BLOCKS_SPEC()));
    return names;
}

const BlockNameSet& LABEL_TYPED_BLOCK_NAMES()
{
    static const BlockNameSet& names = *new BlockNameSet(label_typed_block_names(BLOCKS_SPEC()));
    return names;
}

} // namespace vorn_parse::lint
