#pragma once
// The lookup by name and the search walk every gallery catalogue answers with, each over its own list:
// the block index and the profile index find and filter their entries by the same rule.
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit {

// The first entry whose name is exactly `block` (case-sensitive, untrimmed, without colons), or none.
const VornBlockEntry* catalogEntry(const QList<VornBlockEntry>& entries, QStringView block);
// The entries the gallery search finds for `query`, in the list's order.
QList<VornBlockEntry> catalogMatches(const QList<VornBlockEntry>& entries, QStringView query);

} // namespace VornDocKit
