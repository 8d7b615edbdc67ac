#pragma once
// The gallery's index of the kit's block kinds: every kind that has a gallery page, in catalogue order,
// with the lookup by markup name, the gallery search, the sections a search result falls into and the
// sentence that says how much of the markup's vocabulary the gallery covers. Document profiles have an
// index of their own (VornProfileCatalog); every entry here is a block.
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

// The block kinds the markup parser's registry declares; a constant of the gallery, not read from it.
inline constexpr int specBlockTotal = 131;

// Every kind's entry, in catalogue order: built on the first read (from any thread; a second reader
// waits for the build in progress) from each kind's own entry member, and never changed afterwards.
const QList<VornBlockEntry>& all();
// "122 of 131 components": how many entries the gallery holds against the registry's total.
QString progressSentence();
// The entry whose markup name is exactly `block` ("callout", not "::callout" nor "Callout"), or none.
const VornBlockEntry* entry(QStringView block);
// The entries the gallery search finds for `query`, in catalogue order; a blank query keeps them all.
QList<VornBlockEntry> filter(QStringView query);
// The sections `entries` fall into, each once, always in the order content, site, chrome.
QList<VornBlockTier> tiers(const QList<VornBlockEntry>& entries);

} // namespace VornDocKit::VornBlockCatalog
