#pragma once
// Schema validation: content that parses but is incomplete or inconsistent, reported with V-codes.
// Reads only the parsed document; never changes it and never fails.
#include "vorn-parse/src/types/Diagnostic.h"

#include <vector>

namespace vorn_parse {

struct Block;
struct VornDoc;

namespace lint {

// Front matter, then every top-level block, then the direct children of top-level apps, then
// duplicate page routes.
std::vector<Diagnostic> validate(const VornDoc& doc);
// Appends the findings of one block (its children are not looked at).
void validate_block(const Block& block, std::vector<Diagnostic>& out);

} // namespace lint
} // namespace vorn_parse
