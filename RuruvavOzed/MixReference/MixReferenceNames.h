#pragma once

#include "RuruvavOzed/MixReference/ReferenceSongKey.h"

#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

// The name reader of the reference side: every name typed by a person becomes upper-case word
// tokens, and names are matched against the house's known songs. Pure functions over fixed data.
namespace MixReferenceNames {

// Apostrophes dropped, a short extension cut, upper-cased, everything but letters, marks and
// numbers made a separator, words joined by single spaces.
std::string normalize(const std::string& name);
std::vector<std::string> tokens(const std::string& name);

// The known songs: none in this build until a house's rows are installed.
const std::vector<ReferenceSongKey>& songs();
// Installs the house's rows. Call it before any thread reads the table; it is not guarded.
void setSongs(std::vector<ReferenceSongKey> rows);

// The known song a name refers to: the longest alias found as a run of whole words, the earlier
// row (and alias) winning a tie.
std::optional<ReferenceSongKey> song(const std::string& name);
std::optional<ReferenceSongKey> song(const std::string& name, const std::vector<ReferenceSongKey>& table);

std::optional<ReferenceSongKey> key(const std::string& slug);

} // namespace MixReferenceNames
} // namespace RuruvavOzed
