#pragma once
// The embedded block registry: the TOML contract of every block kind, compiled into the library
// and read once per process on first use. The library itself reads only the kinds' names and
// attribute lists.
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vorn_parse::lint {

struct BlockSpecRow {
    std::vector<std::string> attributes;
};

using BlockNameSet = std::set<std::string, std::less<>>;

// The library's unrecoverable error: the embedded registry text does not load.
class RegistryLoadError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The `blocks` table of the registry, ordered by name. Throws RegistryLoadError when the given
// text does not load (never for the embedded text).
std::map<std::string, BlockSpecRow, std::less<>> load_blocks_spec(std::string_view toml_text);

// Process-wide values, each built at most once on first use and read-only afterwards.
const std::map<std::string, BlockSpecRow, std::less<>>& BLOCKS_SPEC();
const BlockNameSet& KNOWN_BLOCK_NAMES();
// Kinds whose registered attributes include "label": for them "label" is content, not metadata.
const BlockNameSet& LABEL_TYPED_BLOCK_NAMES();

// Derivations from a loaded table, shared by the process-wide sets and by tests.
BlockNameSet known_block_names(const std::map<std::string, BlockSpecRow, std::less<>>& spec);
BlockNameSet label_typed_block_names(const std::map<std::string, BlockSpecRow, std::less<>>& spec);

} // namespace vorn_parse::lint
