#pragma once
// The analysis of a reference set: one song at a time into its analysis, a whole set (songs in
// parallel) into the document, and the house and role targets learned from all songs.

#include "RuruvavOzed/MixReference/HouseTargets.h"
#include "RuruvavOzed/MixReference/ReferenceSongAnalysis.h"
#include "RuruvavOzed/MixReference/StemSum.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct ReferenceManifest;
struct ReferenceSong;
struct MixReferenceDocument;

namespace MixReferenceAnalysis {

using Log = std::function<void(const std::string&)>;

// Reads, sums, hears, fits and measures one song. Throws MixReferenceError.
ReferenceSongAnalysis analyzeSong(const ReferenceSong& song, const ReferenceManifest& in, const Log& log);

// Every song of the manifest (or those whose slugs `only` names), at most `width` at once. `log`
// gets one line at a time, prefixed with the song's title. Throws the first failure recorded,
// after every song has run; never returns a partial document.
MixReferenceDocument analyze(const ReferenceManifest& manifest, const std::optional<std::vector<std::string>>& only,
                             int width, const Log& log);

HouseTargets house(const std::vector<ReferenceSongAnalysis>& of);
std::map<std::string, RoleTargets> roles(const std::vector<ReferenceSongAnalysis>& of);
std::optional<HouseRides> rides(const std::vector<ReferenceSongAnalysis>& of);

} // namespace MixReferenceAnalysis
} // namespace RuruvavOzed
