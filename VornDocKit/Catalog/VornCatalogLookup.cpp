/*
 * Two linear walks over a caller's list, one by exact name and one by search query.
 */
#include "VornDocKit/Catalog/VornCatalogLookup.h"

namespace VornDocKit {

// The result points into `entries`, so it holds just as long as that list lives unmodified.
const VornBlockEntry* catalogEntry(const QList<VornBlockEntry>& entries, QStringView block)
{
    for (const VornBlockEntry& entry : entries)
        if (entry.block == block) return &entry;
    return nullptr;
}

QList<VornBlockEntry> catalogMatches(const QList<VornBlockEntry>& entries, QStringView query)
{
    QList<VornBlockEntry> found;
    for (const VornBlockEntry& entry : entries)
        if (entry.matches(query)) found.append(entry);
    return found;
}

} // namespace VornDocKit
