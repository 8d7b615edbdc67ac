#pragma once

#include <string>
#include <vector>

namespace RuruvavOzed {

// One of the house's known reference songs and the ways its name is written in file names.
struct ReferenceSongKey {
    std::string slug;                   // title words in lower case, apostrophes dropped, joined by "-"
    std::string title;                  // display title
    std::vector<std::string> aliases;   // normalized forms; the first is the normalized title

    bool operator==(const ReferenceSongKey&) const = default;
};

} // namespace RuruvavOzed
